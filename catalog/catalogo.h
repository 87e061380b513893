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
// DB, the catalogue's places in memory (ElencoComuni) and the cursor COMUNI
// that walks them. The open checks the file; the places are read when the
// first question is asked, so that the window starts without reading them.
// The catalogue shipped with the program is recognised by its digest: its
// places are compiled in (ElencoComuni::ImpostaImmagine), and DB stays empty.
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
    // the window to show. aperto, where given, is that file opened and
    // checked already (CatalogoInUso), taken as DB.
    std::optional<ErroreCatalogo> ApriComuni(const QString &percorso = PercorsoPredefinito(),
                                             std::shared_ptr<Database> aperto = {});
    // Closes COMUNI, then DB; a member never opened is skipped.
    void ChiudiComuni();

    // The data date of the catalogue open (read at the open); invalid where
    // it records none or none is open.
    const QDate &DataDati() const { return dataDati_; }

    // The cursor COMUNI, and the places it walks, read first if they are not
    // yet. Throw ErroreCatalogo: CatalogoNonAperto when the catalogue is not
    // open, or what reading the places fails with (tried again at the next
    // call).
    Recordset &Comuni();
    const ElencoComuni &Elenco();

    // Questions asked of the places (see ElencoComuni); each throws as
    // Elenco() does.
    QList<Comune> ComuniPerCodice(const QString &codice);
    QList<Comune> ComuniPerNome(const QString &nome, const QDate &data);

    // Closed by ChiudiComuni, the cursor before the places it walks.
    std::shared_ptr<Database> DB;
    std::unique_ptr<Recordset> COMUNI;

private:
    std::optional<QString> percorso_; // the catalogue open, DB or not
    std::optional<ElencoComuni> elenco_;
    QDate dataDati_;
};

} // namespace sorvelo
