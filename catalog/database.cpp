#include "database.h"

#include "erroresql.h"
#include "recordset.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

namespace sorvelo {

namespace {

constexpr QByteArrayView IntestazioneSqlite("SQLite format 3\0", 16);
constexpr qint64 DimensioneIntestazione = 100;

// Tells the usual faults apart before SQLite sees the file: SQLite would take
// an empty file for an empty database and report most others as "cannot open".
void VerificaFile(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists())
        throw ErroreNumero(ErroreCatalogo::FileNonTrovato, percorso);
    if (info.isDir() || !info.isReadable())
        throw ErroreNumero(ErroreCatalogo::FileNonApribile, percorso);
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreNumero(ErroreCatalogo::FileNonApribile, percorso);
    if (file.size() < DimensioneIntestazione ||
        file.read(IntestazioneSqlite.size()) != IntestazioneSqlite)
        throw ErroreNumero(ErroreCatalogo::NonUnDatabase);
}

QString NuovoNomeConnessione()
{
    static quint64 contatore = 0;
    return QStringLiteral("sorvelo-comuni-%1").arg(++contatore);
}

} // namespace

Database::Database(QString nomeConnessione)
    : nomeConnessione_(std::move(nomeConnessione))
{
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(nomeConnessione_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nomeConnessione_);
}

std::unique_ptr<Database> Database::OpenDatabase(const QString &percorso)
{
    VerificaFile(percorso);

    const QString nome = NuovoNomeConnessione();
    std::unique_ptr<Database> database(new Database(nome));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    if (!db.isValid())
        throw ErroreNumero(ErroreCatalogo::MotoreNonDisponibile);

    // mode=rw: read-write where allowed, read-only on a write-protected file,
    // and an error rather than a new file when the file is gone.
    QUrl url = QUrl::fromLocalFile(QFileInfo(percorso).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open())
        throw ErroreDaSql(db.lastError(), percorso);

    // SQLite reads the file lazily: reading the schema now makes a damaged or
    // locked file fail here, at the open, as it should.
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")))
        throw ErroreDaSql(schema.lastError(), percorso);
    return database;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &tabella)
{
    {
        QSqlQuery query(QSqlDatabase::database(nomeConnessione_, false));
        query.prepare(QStringLiteral(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        query.addBindValue(tabella);
        if (!query.exec())
            throw ErroreDaSql(query.lastError());
        if (!query.next())
            throw ErroreNumero(ErroreCatalogo::TabellaMancante, tabella);
    }
    return std::make_unique<Recordset>(nomeConnessione_, tabella);
}

} // namespace sorvelo
