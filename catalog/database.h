#pragma once

#include <QString>

#include <memory>

namespace sorvelo {

class Recordset;

// An open catalogue file: one SQLite connection of its own, under a name no
// other connection uses. The file is opened shared and read-write where its
// permissions allow (SQLite falls back to read-only on a write-protected file)
// and is never created. Nothing is read from the tables at open.
//
// Every cursor opened from a Database must be destroyed before it.
class Database
{
public:
    // Throws ErroreCatalogo: FileNonTrovato, FileNonApribile, NonUnDatabase,
    // MotoreNonDisponibile, or SQLite's result code.
    static std::unique_ptr<Database> OpenDatabase(const QString &percorso);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // A cursor on the table, with no current index yet. Throws
    // ErroreCatalogo::TabellaMancante when the table does not exist.
    std::unique_ptr<Recordset> OpenRecordset(const QString &tabella);

private:
    explicit Database(QString nomeConnessione);

    QString nomeConnessione_;
};

} // namespace sorvelo
