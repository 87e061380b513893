// The calculation request on any fields, under several locales.
//
// Input: seven lines: a line whose first character picks the locale, then
// surname, name, date, place, sex and cadastral code.

#include "codicefiscale.h"
#include "ingressofuzz.h"
#include "richiestacalcolo.h"
#include "riconoscimentodata.h"

using namespace sorvelo;

namespace {

// The message of the first test that fails, worked out field by field.
const QDate Oggi(2026, 12, 15);

QString primoRifiuto(const CampiRichiesta &campi, const QLocale &locale)
{
    if (campi.cognome.isEmpty())
        return QStringLiteral("Cognome non valido.");
    if (campi.nome.isEmpty())
        return QStringLiteral("Nome non valido.");
    if (!IsDate(campi.dataNascita, Oggi, locale))
        return QStringLiteral("Data di nascita non valida.");
    if (campi.luogoNascita.isEmpty())
        return QStringLiteral("Immettere il luogo di nascita.");
    return {};
}

bool traAeZ(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The box's upper case: same length, a-z become A-Z, and its letters A-Z are
// exactly the characters typed as a-z or A-Z.
bool maiuscoloFedele(const QString &digitato, const QString &maiuscolo)
{
    if (digitato.size() != maiuscolo.size())
        return false;
    for (qsizetype i = 0; i < digitato.size(); ++i) {
        const QChar d = digitato[i], m = maiuscolo[i];
        if (traAeZ(d) ? m != QChar(d.unicode() & ~0x20) : traAeZ(m))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const QStringList c = fuzz::Campi(dati, dimensione, 7);
    const QLocale locale(fuzz::NomeLocale(c[0]));
    const CampiRichiesta campi{c[1], c[2], c[3], c[4], c[5], c[6]};
    const EsitoRichiesta esito = ElaboraRichiesta(campi, Oggi, locale);
    const QString dettaglio = locale.name() + QStringLiteral(" [") + c.mid(1).join(u'|') +
                              QStringLiteral("] -> ") + esito.messaggio + QStringLiteral(" ") +
                              esito.cognome + QStringLiteral(" ") + esito.nome +
                              QStringLiteral(" ") + esito.codiceFiscale;

    // Only the first failing test is reported, and a refusal yields nothing else.
    VERIFICA(esito.messaggio == primoRifiuto(campi, locale), dettaglio);
    if (!esito.accettata()) {
        VERIFICA(esito.cognome.isEmpty() && esito.nome.isEmpty() && esito.codiceFiscale.isEmpty(),
                 dettaglio);
        return 0;
    }
    // An accepted request always has a date, and passes Text3 trimmed as the code.
    const std::optional<QDate> data = RiconosciData(campi.dataNascita, Oggi, locale);
    VERIFICA(data.has_value(), dettaglio);
    const QString provincia = campi.codiceCatastale.trimmed();
    VERIFICA(esito.codiceFiscale.size() == 12 + provincia.size(), dettaglio);
    VERIFICA(maiuscoloFedele(campi.cognome, esito.cognome), dettaglio);
    VERIFICA(maiuscoloFedele(campi.nome, esito.nome), dettaglio);
    // The code's letters come from the characters as typed.
    VERIFICA(esito.codiceFiscale ==
                 CalcoloCodFis(campi.cognome, campi.nome, *data, campi.sesso, provincia),
             dettaglio);
    return 0;
}
