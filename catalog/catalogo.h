#pragma once

#include "database.h"
#include "errorecatalogo.h"
#include "recordset.h"

#include <QString>

#include <memory>
#include <optional>

namespace sorvelo {

// The municipality catalogue as the main window holds it: the open database
// DB and the cursor COMUNI on table Comuni along index COMU_DESCR. Both are
// empty until the open gets that far; after a failed open the members reached
// so far stay set.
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

    // Declared in this order so that the cursor is destroyed before its database.
    std::unique_ptr<Database> DB;
    std::unique_ptr<Recordset> COMUNI;
};

} // namespace sorvelo
