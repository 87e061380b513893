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
    // Each step stores what it opened before the next one runs, so a failure
    // leaves the members reached so far in place.
    try {
        DB = Database::OpenDatabase(percorso);
        COMUNI = DB->OpenRecordset(schema::Tabella);
        COMUNI->ImpostaIndex(schema::IndiceNome);
    } catch (const ErroreCatalogo &errore) {
        return errore;
    }
    return std::nullopt;
}

void Catalogo::ChiudiComuni()
{
    elenco_.reset();
    COMUNI.reset();
    DB.reset();
}

QList<Comune> Catalogo::ComuniPerCodice(const QString &codice)
{
    if (!DB)
        throw ErroreNumero(ErroreCatalogo::CatalogoNonAperto);
    return ElencoComuni::Leggi(*DB, codice);
}

const ElencoComuni &Catalogo::Elenco()
{
    if (!DB)
        throw ErroreNumero(ErroreCatalogo::CatalogoNonAperto);
    if (!elenco_)
        elenco_ = ElencoComuni(ElencoComuni::Leggi(*DB));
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
