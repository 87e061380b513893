#pragma once

#include <QString>

#include <memory>

namespace sorvelo {

class Recordset;

// An open catalogue file: one SQLite connection of its own, under a name no
// other connection uses. The file is opened shared and read-write where its
// permissions allow (SQLite falls back to read-only on a write-protected file)
// and is never created; the open checks the whole file before it is used.
// Nothing is read from the tables at open.
//
// Every cursor opened from a Database must be destroyed before it.
class Database
{
public:
    // How long a read waits for another program's write lock on the file
    // before it fails: enough for a writer that is about to finish, short
    // enough that a key release never hangs the window.
    static constexpr int AttesaBloccoMs = 250;

    // Throws ErroreCatalogo: FileNonTrovato, FileNonApribile, NonUnDatabase
    // (also for a damaged file), MotoreNonDisponibile, or SQLite's result code.
    static std::unique_ptr<Database> OpenDatabase(const QString &percorso);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // A cursor on the table, with no current index yet. Throws
    // ErroreCatalogo::TabellaMancante when the table does not exist, and
    // NonUnDatabase when it has no rowid, which every cursor walks by.
    std::unique_ptr<Recordset> OpenRecordset(const QString &tabella);

    // The file behind a catalogue connection, for the messages that name it.
    static QString PercorsoFile(const QString &nomeConnessione);
    // The name of this catalogue's own connection, for the readers beside
    // the cursor.
    const QString &NomeConnessione() const { return nomeConnessione_; }

private:
    explicit Database(QString nomeConnessione);

    QString nomeConnessione_;
};

} // namespace sorvelo
