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
    if (!m_errore.isEmpty()) {
        m_buffer.clear(); // what cannot be written is dropped, so memory stays flat
        return false;
    }
    const char *dati = m_buffer.data();
    qint64 resto = qint64(m_buffer.size());
    while (resto > 0) {
        const qint64 scritti = m_uscita.write(dati, resto);
        if (scritti <= 0) {
            m_errore = m_uscita.errorString();
            m_buffer.clear();
            return false;
        }
        dati += scritti;
        resto -= scritti;
    }
    m_buffer.clear();
    return true;
}

} // namespace sorvelo
