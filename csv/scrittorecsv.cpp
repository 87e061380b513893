#include "scrittorecsv.h"

#include <QIODevice>

namespace sorvelo {

namespace {

constexpr size_t Blocco = 1 << 20;

} // namespace

void AggiungiValore(std::string &record, char separatore, std::string_view valore)
{
    bool virgolette = false;
    for (const char c : valore) {
        if (c == separatore || c == '"' || c == '\r' || c == '\n') {
            virgolette = true;
            break;
        }
    }
    if (!virgolette) {
        record.append(valore);
        return;
    }
    record.push_back('"');
    for (const char c : valore) {
        record.push_back(c);
        if (c == '"')
            record.push_back('"');
    }
    record.push_back('"');
}

ScrittoreCsv::ScrittoreCsv(QIODevice &uscita, char separatore)
    : uscita_(uscita)
    , separatore_(separatore)
{
    buffer_.reserve(Blocco + 4096);
}

void ScrittoreCsv::Grezzo(std::string_view testo)
{
    // A large piece, such as a whole block of records, is written as it is
    // after what the buffer holds: copying it first would pass over its bytes
    // once more and grow the buffer.
    if (testo.size() >= Blocco / 8) {
        if (Svuota())
            scrivi(testo);
        return;
    }
    buffer_.append(testo);
    forseSvuota();
}

void ScrittoreCsv::Campo(std::string_view valore)
{
    buffer_.push_back(separatore_);
    PrimoCampo(valore);
}

void ScrittoreCsv::PrimoCampo(std::string_view valore)
{
    AggiungiValore(buffer_, separatore_, valore);
    forseSvuota();
}

void ScrittoreCsv::forseSvuota()
{
    if (buffer_.size() >= Blocco)
        Svuota();
}

bool ScrittoreCsv::Svuota()
{
    // What cannot be written is dropped, so memory stays flat.
    const bool scritto = errore_.isEmpty() && scrivi(buffer_);
    buffer_.clear();
    return scritto;
}

bool ScrittoreCsv::scrivi(std::string_view testo)
{
    const char *dati = testo.data();
    qint64 resto = qint64(testo.size());
    while (resto > 0) {
        const qint64 scritti = uscita_.write(dati, resto);
        if (scritti <= 0) {
            errore_ = uscita_.errorString();
            return false;
        }
        dati += scritti;
        resto -= scritti;
    }
    return true;
}

} // namespace sorvelo
