#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace sorvelo {

class Recordset;

// An open catalogue file: one SQLite connection of its own, under a name no
// other connection uses. The file is opened shared and read-write where its
// permissions allow (SQLite falls back to read-only on a write-protected file)
// and is never created; the open checks the whole file before it is used,
// unless it is the catalogue known sound (ImpostaImprontaNota). Nothing is
// read from the tables at open.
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

    // The catalogue shipped with the program is checked in full when it is
    // built, and this is the MD5 digest of its bytes. A file with this
    // digest is that very file: it is opened without the full check, which
    // would cost more than all the rest of the window's start. Set once,
    // before the first open; empty (the default) checks every file.
    static void ImpostaImprontaNota(QByteArray impronta);
    // Whether the file is the catalogue known sound, with nothing written to
    // it since (no write-ahead log beside it), and the SQLite driver is there
    // to open it: such a file can be opened later, when it is first needed,
    // and the open cannot fail for the file. Throws as the open does when the
    // file is missing, unreadable or no database at all, or the driver is
    // missing; a file that only differs returns false, for the full open.
    static bool FileNoto(const QString &percorso);
    // Whether the file has that MD5 digest, with nothing written to it since
    // (no write-ahead log beside it), whether or not the driver is there: for
    // a reader that holds the places of that very file already. Throws as
    // FileNoto does for the file.
    static bool StessoFile(const QString &percorso, const QByteArray &impronta);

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
