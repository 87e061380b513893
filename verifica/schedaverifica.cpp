#include "schedaverifica.h"

#include "catalogo.h"
#include "elencocomuni.h"
#include "motore.h"
#include "orologio.h"
#include "verificacodice.h"

#include <optional>

namespace sorvelo {

namespace {

// The catalogue as the verification asks it, read only once the code has
// been read as far as its place: a code that fails before needs none.
class DalCatalogo : public ValiditaLuoghi
{
public:
    explicit DalCatalogo(Catalogo &catalogo)
        : catalogo_(catalogo)
    {
    }

    QList<PeriodoValidita> Periodi(QStringView codiceCatastale) const override
    {
        return catalogo_.Elenco().Periodi(codiceCatastale);
    }

private:
    Catalogo &catalogo_;
};

// The province a foreign state has in the catalogue.
const QString SiglaEstero = QStringLiteral("EE");

QString NomeConProvincia(const Comune &comune)
{
    if (comune.provincia == SiglaEstero)
        return comune.NomeCompleto() + QStringLiteral(" (Stato estero)");
    return comune.NomeCompleto() + QStringLiteral(" (") + comune.provincia + u')';
}

// The first matching row wins, so the order of the list decides if periods overlap. The row is
// returned as a copy.
std::optional<Comune> ValidoIl(const QList<Comune> &comuni, const QDate &giorno)
{
    for (const Comune &comune : comuni)
        if (comune.ValidoIl(giorno))
            return comune;
    return std::nullopt;
}

// What became of the place of birth: the catalogue's row for today against
// the one for the day of birth, both under the same cadastral code.
QString LuogoOggi(const QList<Comune> &comuni, const Comune &allaNascita, const QDate &oggi)
{
    if (const std::optional<Comune> attuale = ValidoIl(comuni, oggi)) {
        // With the same name, only a new province is worth telling: a row MI at birth and MB today
        // gives "esiste ancora, in provincia di MB". A new name is shown with its province in any
        // case.
        if (attuale->nome == allaNascita.nome) {
            if (attuale->provincia == allaNascita.provincia)
                return QStringLiteral("esiste ancora");
            return QStringLiteral("esiste ancora, in provincia di ") + attuale->provincia;
        }
        return QStringLiteral("si chiama ") + NomeConProvincia(*attuale);
    }
    // Ceased: the last day on which any row of the code was valid.
    QDate ultimo;
    // Rows without an end date are skipped; of ends in 1927 and 1992, the one in 1992 is kept.
    for (const Comune &comune : comuni)
        if (comune.al.isValid() && (!ultimo.isValid() || comune.al > ultimo))
            ultimo = comune.al;
    // Without this, DataInLettere() would get an invalid date, whose month is 0, and index its
    // table at -1.
    if (!ultimo.isValid())
        return QStringLiteral("non esiste più");
    return QStringLiteral("non esiste più (valido fino al %1)").arg(DataInLettere(ultimo));
}

} // namespace

// The day must be valid: months run from 1 to 12 and the table from 0, so March, 3, reads mesi[2].
QString DataInLettere(const QDate &giorno)
{
    static const char *const mesi[] = {"gennaio",   "febbraio", "marzo",    "aprile",
                                       "maggio",    "giugno",   "luglio",   "agosto",
                                       "settembre", "ottobre",  "novembre", "dicembre"};
    return QStringLiteral("%1 %2 %3")
        .arg(giorno.day())
        .arg(QLatin1String(mesi[giorno.month() - 1]))
        .arg(giorno.year());
}

TestiVerifica SchedaVerifica::Esamina(QStringView scritto) const
{
    if (motore::Rifila(motore::Vista(scritto)).empty())
        return {};

    TestiVerifica testi;
    const QDate oggi = orologio_.Oggi();
    try {
        const EsitoVerifica esito = VerificaCodFis(scritto, DalCatalogo(catalogo_), oggi);
        if (!esito.valido) {
            testi.esito = QStringLiteral("Codice non valido: ") + esito.motivo;
            return testi;
        }
        const QList<Comune> comuni = catalogo_.ComuniPerCodice(esito.codiceCatastale);
        // The verification found a row valid on the day of birth: it is here.
        const std::optional<Comune> allaNascita = ValidoIl(comuni, esito.dataNascita);
        if (!allaNascita) {
            testi.esito = QStringLiteral("Codice non valido: luogo sconosciuto");
            return testi;
        }
        testi.valido = true;
        testi.esito = QStringLiteral("Codice valido");
        if (esito.omocodico)
            testi.formaNormale = esito.normalizzato;
        testi.sesso =
            esito.sesso == u'F' ? QStringLiteral("femminile") : QStringLiteral("maschile");
        testi.dataNascita = DataInLettere(esito.dataNascita);
        if (esito.altraDataNascita.isValid())
            testi.dataNascita += QStringLiteral(" o ") + DataInLettere(esito.altraDataNascita);
        testi.luogo = NomeConProvincia(*allaNascita);
        testi.oggi = LuogoOggi(comuni, *allaNascita, oggi);
        testi.daCopiare = esito.normalizzato;
    } catch (const ErroreCatalogo &errore) {
        testi = {};
        testi.esito =
            QStringLiteral("Impossibile verificare il codice: ") + errore.MessaggioErrore();
    }
    return testi;
}

} // namespace sorvelo
