#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace sorvelo {

// An open catalogue file: one SQLite connection of its own, under a name no
// other connection uses. The file is opened shared and read-write where its
// permissions allow (SQLite falls back to read-only on a write-protected file)
// and is never created; the open checks the whole file before it is used,
// so a damaged page never passes for a place. Nothing is read from the tables
// at open.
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

    // Whether the file has that MD5 digest, with nothing written to it since
    // (no write-ahead log beside it): for a reader that holds the places of
    // that very file already, compiled in. Throws as the open does when the
    // file is missing, unreadable or no database at all; a file that only
    // differs returns false.
    static bool StessoFile(const QString &percorso, const QByteArray &impronta);

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Checks that the file holds the catalogue's table, with a rowid (the
    // places are read in its order), the index of its names, and no place
    // without a name. Throws ErroreCatalogo: TabellaMancante, NonUnDatabase,
    // IndiceMancante, NomeNullo.
    void VerificaCatalogo(const QString &tabella, const QString &indice) const;

    // The file behind a catalogue connection, for the messages that name it.
    static QString PercorsoFile(const QString &nomeConnessione);
    // The name of this catalogue's own connection, for its readers.
    const QString &NomeConnessione() const { return nomeConnessione_; }

private:
    explicit Database(QString nomeConnessione);

    QString nomeConnessione_;
};

} // namespace sorvelo
