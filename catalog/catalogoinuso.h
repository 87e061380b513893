#pragma once

#include "errorecatalogo.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace sorvelo {

class Avvisi;
class Database;

// Where the catalogue files are: the one shipped beside the program and the
// user's update, which "sorvelo-cf catalogo aggiorna" writes into the user's
// data folder.
struct PostiCatalogo
{
    QString fornito;       // the shipped Comuni.mdb
    QString aggiornamento; // the user's Comuni.mdb; empty where there is none to look for

    // Those of the running program: Comuni.mdb beside the executable, and
    // Comuni.mdb in the application's data folder (QStandardPaths::
    // AppDataLocation, the same for the window and sorvelo-cf: both set the
    // application name "Sorvelo"). Needs a QCoreApplication.
    static PostiCatalogo Predefiniti();
};

// The catalogue the programs use. The user's update, where there is one that
// opens, whose file is sound and whose data date is not older than the
// shipped catalogue's (a newer release of the program brings newer data);
// otherwise the shipped one. An update that is there but cannot be used is
// no reason to stop: the programs tell the user once and go on with the
// shipped catalogue.
struct CatalogoInUso
{
    enum class Origine {
        Fornito,       // the catalogue shipped with the program
        Aggiornamento, // the user's update
        Indicato,      // a file the user named (sorvelo-cf --catalogo)
    };

    QString percorso;
    Origine origine = Origine::Fornito;
    // The update in use, already opened and checked in the choice: whoever
    // reads the catalogue takes it instead of opening and checking the file
    // again. Null for the shipped catalogue.
    std::shared_ptr<Database> aperto{};

    // The update there is but that is not in use: why, where it is damaged
    // (to be told), and its data date, where it is only older than the
    // shipped catalogue (not told: a newer release is meant to win).
    std::optional<ErroreCatalogo> guasto{};
    QDate dataScartato{};

    // Chooses between the two files; the update is opened and checked.
    static CatalogoInUso Scegli(const PostiCatalogo &posti);
    // The same, for the windows: a damaged update is told of through
    // avvisi, once, before any window opens the catalogue.
    static CatalogoInUso Scegli(const PostiCatalogo &posti, Avvisi &avvisi);

    // The message about a damaged update; empty where there is none.
    QString Avviso(const PostiCatalogo &posti) const;
};

// The data date of the shipped catalogue: that of the places compiled in,
// where there are, or else the one the file records. Invalid where unknown
// or the file cannot be read.
QDate DataDatiFornito(const QString &fornito);

} // namespace sorvelo
