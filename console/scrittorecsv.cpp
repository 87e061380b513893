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
    : m_uscita(uscita)
    , m_separatore(separatore)
{
    m_buffer.reserve(Blocco + 4096);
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
    m_buffer.append(testo);
    forseSvuota();
}

void ScrittoreCsv::Campo(std::string_view valore)
{
    m_buffer.push_back(m_separatore);
    PrimoCampo(valore);
}

void ScrittoreCsv::PrimoCampo(std::string_view valore)
{
    AggiungiValore(m_buffer, m_separatore, valore);
    forseSvuota();
}

void ScrittoreCsv::forseSvuota()
{
    if (m_buffer.size() >= Blocco)
        Svuota();
}

bool ScrittoreCsv::Svuota()
{
    // What cannot be written is dropped, so memory stays flat.
    const bool scritto = m_errore.isEmpty() && scrivi(m_buffer);
    m_buffer.clear();
    return scritto;
}

bool ScrittoreCsv::scrivi(std::string_view testo)
{
    const char *dati = testo.data();
    qint64 resto = qint64(testo.size());
    while (resto > 0) {
        const qint64 scritti = m_uscita.write(dati, resto);
        if (scritti <= 0) {
            m_errore = m_uscita.errorString();
            return false;
        }
        dati += scritti;
        resto -= scritti;
    }
    return true;
}

} // namespace sorvelo
