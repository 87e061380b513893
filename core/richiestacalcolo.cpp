/*
 * Turns the typed fields into a fiscal code or a refusal. Checks run in a fixed order and return
 * at the first failure; the date parsed midway then serves both the place check and the
 * computation.
 */
#include "richiestacalcolo.h"

#include "codicefiscale.h"
#include "maiuscole.h"
#include "riconoscimentodata.h"

namespace sorvelo {

namespace {

// A non-empty messaggio is what marks a refusal, so the text passed here must never be empty.
EsitoRichiesta rifiutata(const char *messaggio)
{
    EsitoRichiesta esito;
    esito.messaggio = QString::fromUtf8(messaggio);
    return esito;
}

} // namespace

EsitoRichiesta ElaboraRichiesta(const CampiRichiesta &campi, const QDate &oggi,
                                const QLocale &locale)
{
    if (campi.cognome.isEmpty())
        return rifiutata("Cognome non valido.");
    if (campi.nome.isEmpty())
        return rifiutata("Nome non valido.");
    const auto data = RiconosciData(campi.dataNascita, oggi, locale);
    if (!data)
        return rifiutata("Data di nascita non valida.");
    if (campi.luogoNascita.isEmpty())
        return rifiutata("Immettere il luogo di nascita.");
    // A place typed without a completion has no validity period to test, so it passes whatever the
    // date.
    if (campi.luogoScelto && !campi.luogoScelto->validita.Contiene(*data)) {
        EsitoRichiesta esito;
        esito.messaggio =
            QStringLiteral("%1 non è un luogo di nascita valido il %2.")
                .arg(campi.luogoScelto->nome, data->toString(QStringLiteral("dd/MM/yyyy")));
        esito.fuocoAlLuogo = true;
        return esito;
    }

    // From here messaggio stays empty, which is what accettata() reads as success.
    EsitoRichiesta esito;
    esito.cognome = MaiuscoloCampo(campi.cognome);
    esito.nome = MaiuscoloCampo(campi.nome);
    // Text3 trimmed is the cadastral code passed on.
    esito.codiceFiscale = CalcoloCodFis(esito.cognome, esito.nome, *data, campi.sesso,
                                        campi.codiceCatastale.trimmed());
    return esito;
}

} // namespace sorvelo
