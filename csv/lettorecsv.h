#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace sorvelo {

// One record of a CSV file as LettoreCsv hands it over. The views point into
// the reader's buffers and stay valid until its next Leggi.
struct RigaCsv
{
    std::string_view grezza;             // the bytes as read, without the line end
    std::string_view fineRiga;           // "\n", "\r\n", or empty at the end of the input
    std::vector<std::string_view> campi; // the values, quotes removed
    bool virgoletteAperte = false;       // a quoted value ran to the end of the input
    qint64 riga = 0;                     // the line the record starts on, from 1
};

// Reads a CSV file (RFC 4180) record by record, in UTF-8 bytes as they are:
// values in double quotes may hold separators, quotes written twice and line
// breaks. Lines end with LF or CRLF; empty lines are skipped; a byte-order
// mark at the start is dropped and remembered. The separator is ';' when the
// first record has one outside quotes, ',' otherwise.
//
// It reads large blocks and scans them with memchr; a value is copied only
// when it holds a doubled quote, so memory stays that of the longest record.
// Lenient where the RFC says nothing: a quote inside an unquoted value is
// taken as it is, and text after a closing quote is added to the value.
class LettoreCsv
{
public:
    // blocco: the bytes read at a time, and the buffer's first size.
    explicit LettoreCsv(QIODevice &ingresso, qsizetype blocco = 1 << 18);

    // The next record; false at the end of the input or when reading failed
    // (Errore() then says why).
    bool Leggi(RigaCsv &riga);
    // The same, without splitting the record into values: riga.campi is left
    // empty, for DividiCsv to fill later, in another thread if need be.
    bool LeggiRecord(RigaCsv &riga);
    // Up to righe whole lines, each with its LF, appended to testo as they
    // are, when they hold no quote: a record is then a line (less a final
    // CR), and the lines can be divided into records elsewhere. Returns how
    // many lines it took: 0 when the next record is not such a line (it holds
    // a quote, ends the input without a line end, or is the header).
    qsizetype LeggiRighe(std::string &testo, qsizetype righe);

    bool Bom() const { return bom_; }
    char Separatore() const { return separatore_; }
    QString Errore() const { return errore_; }

private:
    bool riempi();
    qsizetype fineRecord(qsizetype da, bool &aperte) const;

    QIODevice &ingresso_;
    std::vector<char> buffer_;
    qsizetype inizio_ = 0; // first byte not yet handed over
    qsizetype fine_ = 0;   // end of the bytes read
    bool finito_ = false;  // the input has no more bytes
    bool primo_ = true;
    bool bom_ = false;
    char separatore_ = ',';
    qint64 riga_ = 1;
    std::string copie_; // values with doubled quotes, without them
    QString errore_;
};

// Walks the whole lines that LeggiRighe handed over, record by record as
// LettoreCsv gives them: a line less its LF and a final CR, empty lines
// skipped. Sets grezza and fineRiga, and riga to 0 (the line is not known,
// and only a record with an open quote, never among these, needs it); the
// values are for DividiCsv.
class RigheIntere
{
public:
    explicit RigheIntere(std::string_view testo)
        : resto_(testo)
    {
    }

    bool Prossima(RigaCsv &riga);

private:
    std::string_view resto_;
};

// Splits a record into riga.campi as LettoreCsv does. Values that hold a
// doubled quote are copied, without it, into copie, which the views then point
// into: they stay valid until copie is next used.
void DividiCsv(std::string_view record, char separatore, RigaCsv &riga, std::string &copie);

} // namespace sorvelo
