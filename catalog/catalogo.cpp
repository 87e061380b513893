#include "catalogo.h"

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
        COMUNI = DB->OpenRecordset(QStringLiteral("Comuni"));
        COMUNI->ImpostaIndex(QStringLiteral("COMU_DESCR"));
    } catch (const ErroreCatalogo &errore) {
        return errore;
    }
    return std::nullopt;
}

void Catalogo::ChiudiComuni()
{
    COMUNI.reset();
    DB.reset();
}

} // namespace sorvelo
