/*
 * Keeps the place catalogue's database and cursor, connecting late when the file is already known.
 * ApriComuni either connects at once or just stores the path in rimandato_, which Comuni() and
 * Db() act on before handing anything out. Name questions go through a list read once via Db() and
 * kept until ChiudiComuni.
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

std::optional<ErroreCatalogo> Catalogo::ApriComuni(const QString &percorso)
{
    try {
        if (Database::FileNoto(percorso)) {
            rimandato_ = percorso;
            // Success here means only recognised: a connection failure is thrown later, by
            // Comuni() or Db().
            return std::nullopt;
        }
        Collega(percorso);
    } catch (const ErroreCatalogo &errore) {
        return errore;
    }
    return std::nullopt;
}

// Each step stores what it opened before the next one runs, so a failure
// leaves the members reached so far in place.
void Catalogo::Collega(const QString &percorso)
{
    DB = Database::OpenDatabase(percorso);
    COMUNI = DB->OpenRecordset(schema::Tabella);
    COMUNI->ImpostaIndex(schema::IndiceNome);
}

void Catalogo::CollegaSeRimandato()
{
    if (!rimandato_)
        return;
    try {
        Collega(*rimandato_);
    } catch (const ErroreCatalogo &) {
        // The cursor goes before its database; rimandato_ keeps the path, so the next call retries
        // from scratch.
        COMUNI.reset();
        DB.reset();
        throw;
    }
    rimandato_.reset();
}

void Catalogo::ChiudiComuni()
{
    // Without this, a later Comuni() would reopen what was closed instead of throwing.
    rimandato_.reset();
    elenco_.reset();
    COMUNI.reset();
    DB.reset();
}

Recordset &Catalogo::Comuni()
{
    CollegaSeRimandato();
    if (!COMUNI)
        throw ErroreNumero(ErroreCatalogo::CatalogoNonAperto);
    return *COMUNI;
}

Database &Catalogo::Db()
{
    CollegaSeRimandato();
    // If a direct open failed at the table, DB is set and Db() still answers while Comuni()
    // throws.
    if (!DB)
        throw ErroreNumero(ErroreCatalogo::CatalogoNonAperto);
    return *DB;
}

QList<Comune> Catalogo::ComuniPerCodice(const QString &codice)
{
    return ElencoComuni::Leggi(Db(), codice);
}

const ElencoComuni &Catalogo::Elenco()
{
    if (!elenco_)
        elenco_ = ElencoComuni(ElencoComuni::Leggi(Db()));
    return *elenco_;
}

QList<Comune> Catalogo::ComuniPerNome(const QString &nome, const QDate &data)
{
    return Elenco().PerNome(nome, data);
}

std::optional<Comune> Catalogo::PrimoPerPrefisso(const QString &prefisso, const QDate &data)
{
    return Elenco().PrimoPerPrefisso(prefisso, data);
}

} // namespace sorvelo
