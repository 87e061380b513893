/*
 * Opens a catalogue in two stages: ApriComuni settles the source and its data date, and the first
 * question loads the places through Elenco(), which keeps them for later ones. The cursor and both
 * lookups go through Elenco(), so they share one list. References handed out by Elenco() and
 * Comuni() last until ChiudiComuni().
 */
#include "catalogo.h"

#include "schemacatalogo.h"

#include <QCoreApplication>
#include <QDir>

namespace sorvelo {

Catalogo::Catalogo() = default;

Catalogo::~Catalogo()
{
    ChiudiComuni();
}

QString Catalogo::PercorsoPredefinito()
{
    return QCoreApplication::applicationDirPath() + QDir::separator() +
           QStringLiteral("Comuni.mdb");
}

std::optional<ErroreCatalogo> Catalogo::ApriComuni(const QString &percorso,
                                                   std::shared_ptr<Database> aperto)
{
    try {
        // The shipped catalogue needs neither the database engine nor a check:
        // its places are compiled in.
        QDate dataDati = ElencoComuni::DataDatiImmagine();
        if (aperto) {
            DB = std::move(aperto);
            dataDati = ElencoComuni::LeggiDataDati(*DB);
        } else if (!ElencoComuni::InImmagine(percorso)) {
            DB = Database::OpenDatabase(percorso);
            DB->VerificaCatalogo(schema::Tabella, schema::IndiceNome);
            dataDati = ElencoComuni::LeggiDataDati(*DB);
        }
        // Set only after the steps that can throw: on a first open that fails, percorso_ stays
        // empty and Elenco() still refuses.
        percorso_ = percorso;
        dataDati_ = dataDati;
    } catch (const ErroreCatalogo &errore) {
        return errore;
    }
    return std::nullopt;
}

void Catalogo::ChiudiComuni()
{
    // The cursor was built on *elenco_, so it must go before the list.
    COMUNI.reset();
    elenco_.reset();
    DB.reset();
    percorso_.reset();
    dataDati_ = QDate();
}

const ElencoComuni &Catalogo::Elenco()
{
    if (!percorso_)
        throw ErroreNumero(ErroreCatalogo::CatalogoNonAperto);
    // Both branches finish reading before emplace, so a throw leaves elenco_ empty and the next
    // call reads again.
    if (!elenco_) {
        if (DB) {
            QList<Comune> comuni;
            ElencoComuni::Scorri(*DB, [&comuni](Comune &&c) { comuni.append(std::move(c)); });
            elenco_.emplace(std::move(comuni));
        } else {
            elenco_.emplace(ElencoComuni::Carica(*percorso_));
        }
    }
    return *elenco_;
}

Recordset &Catalogo::Comuni()
{
    const ElencoComuni &elenco = Elenco();
    // Built once, so successive calls share the same cursor.
    if (!COMUNI)
        COMUNI = std::make_unique<Recordset>(elenco);
    return *COMUNI;
}

QList<Comune> Catalogo::ComuniPerCodice(const QString &codice)
{
    return Elenco().PerCodice(codice);
}

QList<Comune> Catalogo::ComuniPerNome(const QString &nome, const QDate &data)
{
    return Elenco().PerNome(nome, data);
}

} // namespace sorvelo
