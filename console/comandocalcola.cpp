/*
 * Runs the command that computes one person's code from options. The arguments are split and
 * checked first, then the catalogue is loaded, and CalcolatorePersone gives either a code, written
 * to the output, or a reason, which Motivo reports.
 */
#include "comandi.h"

#include "calcolopersona.h"
#include "opzioni.h"
#include "orologio.h"
#include "programmacf.h"

namespace sorvelo {

int ComandoCalcola(const QStringList &parametri, AmbienteCf &ambiente)
{
    QString problema;
    const auto argomenti = DividiArgomenti(
        parametri,
        {"--cognome", "--nome", "--data", "--sesso", "--luogo", "--provincia", "--catalogo"}, {},
        problema);
    if (!argomenti)
        return Errore(ambiente, problema);
    if (!argomenti->posizionali.isEmpty())
        return Errore(ambiente,
                      QStringLiteral("argomento inatteso: %1").arg(argomenti->posizionali.first()));
    // Only presence is tested here; an empty name is left to Calcola, which answers "nome vuoto".
    // --provincia and --catalogo may be missing.
    for (const char *necessaria : {"--cognome", "--nome", "--data", "--sesso", "--luogo"})
        if (!argomenti->valori.contains(QLatin1String(necessaria)))
            return Errore(ambiente, QStringLiteral("manca l'opzione %1").arg(necessaria));

    int stato = 0;
    const std::optional<ElencoComuni> elenco = CaricaCatalogo(ambiente, *argomenti, stato);
    if (!elenco)
        return stato;
    // The calculator refers to the list without copying it, so elenco has to stay alive in this
    // function until the result is there.
    CalcolatorePersone calcolatore(*elenco, ambiente.orologio.Oggi());
    const auto &v = argomenti->valori;
    const EsitoPersona esito =
        calcolatore.Calcola({v.value("--cognome"), v.value("--nome"), v.value("--data"),
                             v.value("--sesso"), v.value("--luogo"), v.value("--provincia")});
    if (!esito.calcolato())
        return Motivo(ambiente, esito.motivo);
    Scrivi(ambiente.uscita, esito.codice + u'\n');
    return Riuscito;
}

} // namespace sorvelo
