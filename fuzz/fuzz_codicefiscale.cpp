// CalcoloCodFis on any surname, name, date, sex and cadastral code.
//
// Input: five lines, surname, name, date (ISO "yyyy-mm-dd"; any other text
// picks a date from its characters, years far outside 100-9999 included), sex
// and cadastral code.

#include "codicefiscale.h"
#include "ingressofuzz.h"
#include "maiuscole.h"

using namespace sorvelo;

namespace {

bool lettera(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QDate data(const QString &campo)
{
    const QDate iso = QDate::fromString(campo, Qt::ISODate);
    if (iso.isValid())
        return iso;
    quint64 giorno = 0; // unsigned: wraps around on long texts
    for (const QChar c : campo)
        giorno = giorno * 31 + c.unicode();
    // Julian days from year -9999 to 9999 and a little beyond.
    return QDate::fromJulianDay(qint64(giorno % 5'500'000) - 1'930'000);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const QStringList c = fuzz::Campi(dati, dimensione, 5);
    const QDate nascita = data(c[2]);
    const QString codice = CalcoloCodFis(c[0], c[1], nascita, c[3], c[4]);
    const QString dettaglio = c.join(u'|') + QStringLiteral(" -> ") + codice;

    if (!nascita.isValid()) {
        VERIFICA(codice.isEmpty(), dettaglio);
        return 0;
    }
    VERIFICA(codice.size() == 12 + c[4].size(), dettaglio);
    for (int i = 0; i < 6; ++i)
        VERIFICA(lettera(codice[i]), dettaglio);
    VERIFICA(cifra(codice[6]) && cifra(codice[7]), dettaglio);
    VERIFICA(codice[8] == QLatin1Char("ABCDEHLMPRST"[nascita.month() - 1]), dettaglio);
    VERIFICA(cifra(codice[9]) && cifra(codice[10]), dettaglio);
    VERIFICA(codice.mid(11, c[4].size()) == c[4], dettaglio);
    VERIFICA(lettera(codice.back()), dettaglio);
    // The boxes' upper case changes no letter of the code.
    VERIFICA(CalcoloCodFis(MaiuscoloCampo(c[0]), MaiuscoloCampo(c[1]), nascita, c[3], c[4]) ==
                 codice,
             dettaglio);
    return 0;
}
