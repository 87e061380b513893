#include "catalogo.h"

#include "errorecatalogo.h"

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

void Catalogo::ApriComuni(Avvisi &avvisi, const QString &percorso)
{
    // Each step stores what it opened before the next one runs, so a failure
    // leaves the members reached so far in place.
    try {
        DB = Database::OpenDatabase(percorso);
        COMUNI = DB->OpenRecordset(QStringLiteral("Comuni"));
        COMUNI->ImpostaIndex(QStringLiteral("COMU_DESCR"));
    } catch (const ErroreCatalogo &errore) {
        avvisi.Messaggio(QStringLiteral("Errore n° ") + errore.Testo());
    }
}

void Catalogo::ChiudiComuni()
{
    COMUNI.reset();
    DB.reset();
}

} // namespace sorvelo
