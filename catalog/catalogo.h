#pragma once

#include "comune.h"
#include "database.h"
#include "elencocomuni.h"
#include "errorecatalogo.h"
#include "recordset.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace sorvelo {

// The municipality catalogue as the main window holds it: the open database
// DB and the cursor COMUNI on table Comuni along index COMU_DESCR. Both are
// empty until the open gets that far; after a failed open the members reached
// so far stay set.
//
// The catalogue known sound (Database::FileNoto) is only recognised by the
// open: its connection is made when the first question is asked, so that the
// window starts without loading the database engine. Until then DB and COMUNI
// are empty; Comuni() and the questions below make the connection.
class Catalogo
{
public:
    Catalogo();
    ~Catalogo();
    Catalogo(const Catalogo &) = delete;
    Catalogo &operator=(const Catalogo &) = delete;

    // The executable's directory, the platform separator and "Comuni.mdb".
    // Needs a QCoreApplication.
    static QString PercorsoPredefinito();

    // Opens the catalogue; returns the failure that stopped it, if any, for
    // the window to show.
    std::optional<ErroreCatalogo> ApriComuni(const QString &percorso = PercorsoPredefinito());
    // Closes COMUNI, then DB; a member never opened is skipped.
    void ChiudiComuni();

    // The cursor COMUNI, connected first if the open left that for later.
    // Throws ErroreCatalogo: CatalogoNonAperto when there is no cursor, or
    // what the connection fails with (it is tried again at the next call).
    Recordset &Comuni();

    // The questions asked of the open catalogue beside the cursor's seek and
    // walk. Each throws ErroreCatalogo, CatalogoNonAperto when DB is empty.
    //
    // Every place with that cadastral code, of any period: an indexed query
    // (a scan in a file of the earlier layout, which has no index on it).
    QList<Comune> ComuniPerCodice(const QString &codice);
    // The places valid on that day whose name matches nome without regard to
    // case, accents or extra blanks (ChiaveNome); the first one whose name
    // begins so with prefisso. Both read the whole catalogue into memory the
    // first time either is asked, not before.
    QList<Comune> ComuniPerNome(const QString &nome, const QDate &data);
    std::optional<Comune> PrimoPerPrefisso(const QString &prefisso, const QDate &data);

    // Declared in this order so that the cursor is destroyed before its database.
    std::unique_ptr<Database> DB;
    std::unique_ptr<Recordset> COMUNI;

private:
    void Collega(const QString &percorso);
    void CollegaSeRimandato();
    Database &Db();
    const ElencoComuni &Elenco();

    std::optional<QString> rimandato_;
    std::optional<ElencoComuni> elenco_;
};

} // namespace sorvelo
