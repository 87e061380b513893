#pragma once

#include "avvisi.h"
#include "database.h"
#include "recordset.h"

#include <QString>

#include <memory>

namespace sorvelo {

// The municipality catalogue as the main window holds it: the open database
// DB and the cursor COMUNI on table Comuni along index COMU_DESCR. Both are
// empty until the open gets that far; a failed open is reported once and the
// members reached so far stay set.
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

    // Opens the catalogue; on failure shows "Errore n° <num> <descr>" through
    // avvisi (no beep) and returns normally.
    void ApriComuni(Avvisi &avvisi, const QString &percorso = PercorsoPredefinito());
    // Closes COMUNI, then DB; a member never opened is skipped.
    void ChiudiComuni();

    // Declared in this order so that the cursor is destroyed before its database.
    std::unique_ptr<Database> DB;
    std::unique_ptr<Recordset> COMUNI;
};

} // namespace sorvelo
