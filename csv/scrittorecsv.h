#pragma once

#include <QString>

#include <string>
#include <string_view>

class QIODevice;

namespace sorvelo {

// Appends a value to a record being built, quoted only when it must be: when
// it holds the separator, a quote, CR or LF.
void AggiungiValore(std::string &record, char separatore, std::string_view valore);

// Writes CSV records into a device through a large buffer, each value as
// AggiungiValore writes it.
class ScrittoreCsv
{
public:
    ScrittoreCsv(QIODevice &uscita, char separatore);

    // Bytes exactly as given (a record read from the input, a line end).
    void Grezzo(std::string_view testo);
    // The separator, then the value quoted where needed.
    void Campo(std::string_view valore);
    // The value alone, quoted where needed, for the first field of a record.
    void PrimoCampo(std::string_view valore);

    // Writes out what the buffer holds; false on a write failure (Errore()).
    bool Svuota();
    QString Errore() const { return errore_; }

private:
    void forseSvuota();
    // Writes the text whole; false on a failure, kept in errore_.
    bool scrivi(std::string_view testo);

    QIODevice &uscita_;
    char separatore_;
    std::string buffer_;
    QString errore_;
};

} // namespace sorvelo
