/*
 * Turns what motore reads in a code into an EsitoVerifica. The reading, letto, carries the state
 * from step to step: fields are copied out as far as its tests were passed, then CercaNascita
 * looks for the date of birth. Valido and Motivo are asked last, so that they take that search
 * into account.
 */
#include "verificacodice.h"

#include "motore.h"

#include <algorithm>

namespace sorvelo {

ValiditaLuoghi::~ValiditaLuoghi() = default;

EsitoVerifica VerificaCodFis(QStringView codice, const ValiditaLuoghi &luoghi, const QDate &oggi)
{
    using namespace motore;
    CodiceLetto letto = LeggiCodice(Vista(codice));
    EsitoVerifica esito;
    esito.omocodico = letto.omocodico;
    if (letto.Superato(Difetto::Controllo))
        esito.normalizzato = QString::fromLatin1(letto.Normale());
    if (letto.Superato(Difetto::Giorno)) {
        esito.sesso = QLatin1Char(letto.sesso);
        esito.codiceCatastale = QString::fromLatin1(letto.Luogo());
        const QList<PeriodoValidita> periodi = luoghi.Periodi(esito.codiceCatastale);
        // A place the catalogue does not hold gives an empty list, so the third argument keeps it
        // apart from a known place not valid on the day.
        CercaNascita(letto, DaData(oggi), !periodi.isEmpty(), [&periodi](const Giorno &g) {
            const QDate giorno = InData(g);
            return std::any_of(periodi.cbegin(), periodi.cend(),
                               [&giorno](const PeriodoValidita &p) { return p.Contiene(giorno); });
        });
    }
    esito.valido = letto.Valido();
    if (esito.valido) {
        esito.dataNascita = InData(letto.nascita);
        if (letto.DueSecoli())
            esito.altraDataNascita = InData(letto.altraNascita);
    }
    esito.motivo = Motivo(letto);
    return esito;
}

} // namespace sorvelo
