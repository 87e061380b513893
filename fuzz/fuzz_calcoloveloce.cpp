// The byte-level computation and date rule against CalcoloCodFis and
// RiconosciData (Italian settings) on any input.
//
// Input: four lines as bytes: surname, name, date text, and a last line whose
// first byte picks the sex (odd: female) and whose next four bytes are the
// place code (non-ASCII bytes become '0'). When the date rule declines, the
// date is drawn from the last line's bytes.

#include "calcoloveloce.h"
#include "codicefiscale.h"
#include "ingressofuzz.h"
#include "riconoscimentodata.h"

#include <string_view>

using namespace sorvelo;

namespace {

std::string_view riga(std::string_view &resto)
{
    const size_t a = resto.find('\n');
    const std::string_view r = resto.substr(0, a);
    resto = a == std::string_view::npos ? std::string_view() : resto.substr(a + 1);
    return r;
}

QString testo(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    std::string_view resto(reinterpret_cast<const char *>(dati), dimensione);
    const std::string_view cognome = riga(resto);
    const std::string_view nome = riga(resto);
    const std::string_view data = riga(resto);
    const std::string_view altro = resto;

    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    int anno = 0, mese = 0, giorno = 0;
    if (DataComune(data, anno, mese, giorno)) {
        const std::optional<QDate> attesa =
            RiconosciData(testo(data), QDate(9999, 12, 31), italiano);
        VERIFICA(attesa && *attesa == QDate(anno, mese, giorno),
                 testo(data) + QStringLiteral(" -> %1-%2-%3").arg(anno).arg(mese).arg(giorno));
    } else {
        unsigned valore = 0;
        for (const char c : altro)
            valore = valore * 31 + static_cast<unsigned char>(c);
        const QDate d = QDate(1800, 1, 1).addDays(qint64(valore % 100000));
        anno = d.year();
        mese = d.month();
        giorno = d.day();
    }

    const bool femmina = !altro.empty() && (static_cast<unsigned char>(altro[0]) & 1);
    char luogo[4] = {'0', '0', '0', '0'};
    for (size_t i = 1; i < altro.size() && i <= 4; ++i)
        if (static_cast<unsigned char>(altro[i]) < 0x80)
            luogo[i - 1] = altro[i];
    char codice[16];
    CodiceDaByte(cognome, nome, anno, mese, giorno, femmina, luogo, codice);
    const QString atteso = CalcoloCodFis(testo(cognome), testo(nome), QDate(anno, mese, giorno),
                                         femmina ? QStringLiteral("F") : QStringLiteral("M"),
                                         QString::fromLatin1(luogo, 4));
    VERIFICA(QString::fromLatin1(codice, 16) == atteso, testo(cognome) + u'|' + testo(nome) + u' ' +
                                                            QString::fromLatin1(codice, 16) +
                                                            QStringLiteral(" != ") + atteso);
    return 0;
}
