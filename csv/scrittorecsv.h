#pragma once

#include "codifiche.h"

#include <QString>

#include <string>
#include <string_view>

class QIODevice;

namespace sorvelo {

// Appends a value to a record being built, quoted only when it must be: when
// it holds the separator, a quote, CR or LF.
void AggiungiValore(std::string &record, char separatore, std::string_view valore);

// Writes CSV records into a device through a large buffer, each value as
// AggiungiValore writes it. It is given UTF-8, and writes it in the encoding
// it was made with: Utf8 as it is; Utf8Bom, Utf16Le and Utf16Be after their
// byte-order mark, which opens the output; UTF-16 in the byte order named;
// Windows1252 by its table, the control characters U+0081, U+008D, U+008F,
// U+0090 and U+009D as the bytes the table leaves undefined (as LettoreCsv
// reads them), a character it does not hold as the letter it is made of when
// that one is held (Č as C), otherwise as '?'. Bytes that are not UTF-8 are
// passed over as they are in Utf8 and Utf8Bom, written as '?' in Windows1252
// and as U+FFFD in UTF-16. Sostituiti() counts the characters and bytes
// written otherwise than given.
//
// Line ends are written as given: a record read by LettoreCsv, written back
// with its grezza and fineRiga, is the input's line again, in its encoding.
class ScrittoreCsv
{
public:
    ScrittoreCsv(QIODevice &uscita, char separatore, Codifica codifica = Codifica::Utf8);

    // Text exactly as given (a record read from the input, a line end).
    void Grezzo(std::string_view testo);
    // The separator, then the value quoted where needed.
    void Campo(std::string_view valore);
    // The value alone, quoted where needed, for the first field of a record.
    void PrimoCampo(std::string_view valore);

    // Writes out what the buffer holds; false on a write failure (Errore()).
    // A character cut short at the end of what was given is written as one
    // that is not UTF-8.
    bool Svuota();
    QString Errore() const { return errore_; }
    qint64 Sostituiti() const { return sostituiti_; }

private:
    void forseSvuota();
    bool svuota(bool ultimo);
    // Writes the text whole, converted; false on a failure, kept in errore_.
    bool scrivi(std::string_view testo, bool ultimo);
    bool scriviByte(std::string_view byte);

    QIODevice &uscita_;
    char separatore_;
    Codifica codifica_;
    std::string buffer_;
    std::string convertiti_;
    std::string resto_; // a character cut short at the end of the last piece
    qint64 sostituiti_ = 0;
    QString errore_;
};

} // namespace sorvelo
