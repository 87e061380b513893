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

ScrittoreCsv::ScrittoreCsv(QIODevice &uscita, char separatore, Codifica codifica)
    : uscita_(uscita)
    , separatore_(separatore)
    , codifica_(codifica)
{
    buffer_.reserve(Blocco + 4096);
    // The mark is bytes of the output already, not UTF-8 to convert.
    const std::string_view bom = BomDi(codifica);
    if (codifica == Codifica::Utf8Bom)
        buffer_.append(bom);
    else
        convertiti_.append(bom);
}

void ScrittoreCsv::Grezzo(std::string_view testo)
{
    // A large piece, such as a whole block of records, is written as it is
    // after what the buffer holds: copying it first would pass over its bytes
    // once more and grow the buffer.
    if (testo.size() >= Blocco / 8) {
        if (svuota(false))
            scrivi(testo, false);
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
        svuota(false);
}

bool ScrittoreCsv::Svuota()
{
    return svuota(true);
}

bool ScrittoreCsv::svuota(bool ultimo)
{
    // What cannot be written is dropped, so memory stays flat.
    const bool scritto = errore_.isEmpty() && scrivi(buffer_, ultimo);
    buffer_.clear();
    return scritto;
}

bool ScrittoreCsv::scrivi(std::string_view testo, bool ultimo)
{
    if (codifica_ == Codifica::Utf8 || codifica_ == Codifica::Utf8Bom)
        return scriviByte(testo);
    // Converted a piece at a time, so that the converted text stays small
    // whatever the size of what is given; a character cut short at a piece's
    // end is kept for the next.
    constexpr size_t Pezzo = 1 << 16;
    do {
        std::string_view pezzo = testo.substr(0, Pezzo);
        testo.remove_prefix(pezzo.size());
        std::string unito;
        if (!resto_.empty()) {
            unito = resto_ + std::string(pezzo);
            pezzo = unito;
        }
        const bool fine = ultimo && testo.empty();
        const qsizetype presi =
            codifica_ == Codifica::Windows1252
                ? VersoWindows1252(pezzo, fine, convertiti_, sostituiti_)
                : VersoUtf16(pezzo, codifica_ == Codifica::Utf16Be, fine, convertiti_, sostituiti_);
        resto_.assign(pezzo.substr(size_t(presi)));
        if (!scriviByte(convertiti_))
            return false;
    } while (!testo.empty());
    return true;
}

// Writes bytes whole; the converted ones are then cleared.
bool ScrittoreCsv::scriviByte(std::string_view byte)
{
    const bool convertiti = byte.data() == convertiti_.data();
    const char *dati = byte.data();
    qint64 resto = qint64(byte.size());
    while (resto > 0) {
        const qint64 scritti = uscita_.write(dati, resto);
        if (scritti <= 0) {
            errore_ = uscita_.errorString();
            return false;
        }
        dati += scritti;
        resto -= scritti;
    }
    if (convertiti)
        convertiti_.clear();
    return true;
}

} // namespace sorvelo
