// VerificaCodFis on any text, against a catalogue where every cadastral code
// of a letter and three digits exists, valid over periods drawn from its
// digits.
//
// Input: one line, the code; or the code, a blank and today's date (ISO).
// A valid code must decode to what the computation writes: CalcoloCodFis on
// the decoded date, sex and place gives the normal form from position 7 on.

#include "codicefiscale.h"
#include "ingressofuzz.h"
#include "motore.h"
#include "verificacodice.h"

using namespace sorvelo;

namespace {

class LuoghiFuzz : public ValiditaLuoghi
{
public:
    QList<PeriodoValidita> Periodi(QStringView codice) const override
    {
        if (codice.size() != 4 || codice[0] < u'A' || codice[0] > u'Z')
            return {};
        const int numero = codice.mid(1).toInt();
        if (numero % 7 == 0)
            return {{{}, {}}};
        // One or two periods, open or closed, between 1861 and 2030.
        QList<PeriodoValidita> periodi{{QDate(1861 + numero % 100, 1, 1),
                                        numero % 3 ? QDate(1950 + numero % 80, 6, 30) : QDate()}};
        if (numero % 5 == 0)
            periodi.append({QDate(2000 + numero % 30, 3, 1), {}});
        return periodi;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const QStringList c = fuzz::Campi(dati, dimensione, 2);
    QDate oggi = QDate::fromString(c[1], Qt::ISODate);
    if (!oggi.isValid() || oggi.year() < 1900 || oggi.year() > 2200)
        oggi = QDate(2026, 12, 15);
    const LuoghiFuzz luoghi;
    const EsitoVerifica esito = VerificaCodFis(c[0], luoghi, oggi);
    const QString dettaglio =
        c.join(u'|') + QStringLiteral(" -> ") + esito.motivo + u' ' + esito.normalizzato;

    VERIFICA(esito.valido == esito.motivo.isEmpty(), dettaglio);
    if (!esito.valido)
        return 0;
    VERIFICA(esito.normalizzato.size() == 16, dettaglio);
    VERIFICA(esito.dataNascita.isValid() && esito.dataNascita <= oggi &&
                 esito.dataNascita >= oggi.addYears(-200),
             dettaglio);
    VERIFICA(esito.sesso == u'M' || esito.sesso == u'F', dettaglio);
    const auto validoIl = [&](const QDate &giorno) {
        bool valido = false;
        for (const PeriodoValidita &p : luoghi.Periodi(esito.codiceCatastale))
            valido = valido || p.Contiene(giorno);
        return valido;
    };
    VERIFICA(validoIl(esito.dataNascita), dettaglio);
    // An earlier day the code may mean: the same day of a year a century or
    // two before, not more than a life's years back, on which the place was
    // valid too.
    if (esito.altraDataNascita.isValid()) {
        const QDate &altra = esito.altraDataNascita;
        VERIFICA(altra < esito.dataNascita && altra >= oggi.addYears(-motore::AnniDiVita) &&
                     (esito.dataNascita.year() - altra.year()) % 100 == 0 &&
                     altra.month() == esito.dataNascita.month() &&
                     altra.day() == esito.dataNascita.day() && validoIl(altra),
                 dettaglio + u' ' + altra.toString(Qt::ISODate));
    }

    // The computation writes the same year, month, day and place; for a code
    // whose letters it would write too (surname and name of X only), the same
    // check letter.
    const QString calcolato = CalcoloCodFis(QString(), QString(), esito.dataNascita,
                                            QString(esito.sesso), esito.codiceCatastale);
    VERIFICA(calcolato.mid(6, 9) == esito.normalizzato.mid(6, 9), dettaglio + u' ' + calcolato);
    if (esito.normalizzato.startsWith(u"XXXXXX"))
        VERIFICA(calcolato == esito.normalizzato, dettaglio + u' ' + calcolato);

    // The normal form is valid, the same person, and no omocode.
    const EsitoVerifica normale = VerificaCodFis(esito.normalizzato, luoghi, oggi);
    VERIFICA(normale.valido && !normale.omocodico && normale.normalizzato == esito.normalizzato &&
                 normale.dataNascita == esito.dataNascita &&
                 normale.altraDataNascita == esito.altraDataNascita && normale.sesso == esito.sesso,
             dettaglio);
    return 0;
}
