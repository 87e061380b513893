#include "database.h"

#include "erroresql.h"
#include "recordset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace sorvelo {

namespace {

constexpr QByteArrayView IntestazioneSqlite("SQLite format 3\0", 16);
constexpr qint64 DimensioneIntestazione = 100;
// Bytes 18 and 19 of the header, the versions needed to write and to read
// the file: 2 in write-ahead-log mode.
constexpr int PosizioneVersioneScrittura = 18;
constexpr int PosizioneVersioneLettura = 19;
constexpr char VersioneWal = 2;

// Tells the usual faults apart before SQLite sees the file: SQLite would take
// an empty file for an empty database and report most others as "cannot open".
// Returns whether the file is in write-ahead-log mode.
bool VerificaFile(const QString &percorso)
{
    const QFileInfo info(percorso);
    const QString nomeFile = QDir::toNativeSeparators(percorso);
    if (!info.exists())
        throw ErroreNumero(ErroreCatalogo::FileNonTrovato, nomeFile);
    if (info.isDir() || !info.isReadable())
        throw ErroreNumero(ErroreCatalogo::FileNonApribile, nomeFile);
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreNumero(ErroreCatalogo::FileNonApribile, nomeFile);
    const QByteArray intestazione = file.read(DimensioneIntestazione);
    if (intestazione.size() < DimensioneIntestazione ||
        !intestazione.startsWith(IntestazioneSqlite))
        throw ErroreNumero(ErroreCatalogo::NonUnDatabase);
    return intestazione.at(PosizioneVersioneScrittura) == VersioneWal ||
           intestazione.at(PosizioneVersioneLettura) == VersioneWal;
}

// The URI options of the open. A file in write-ahead-log mode is read with
// two files beside it (-wal, -shm), which only a connection that can write
// the file and its folder creates and, as the last to close, removes again:
// a user who cannot write would fail in a read-only folder, or leave them
// behind next to a read-only file. With no -wal file present every committed
// change is in the file itself, so such a user reads it as immutable: no
// lock and no file beside it. A writer that starts while the program runs is
// then not seen until the next start.
QString ModoApertura(const QString &percorso, bool wal)
{
    const QFileInfo info(percorso);
    const bool scrivibile = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    if (wal && !scrivibile && !QFileInfo::exists(percorso + QStringLiteral("-wal")))
        return QStringLiteral("mode=ro&immutable=1");
    // mode=rw: read-write where allowed, read-only on a write-protected file,
    // and an error rather than a new file when the file is gone.
    return QStringLiteral("mode=rw");
}

// Up to this size the open checks the file in full: the real catalogue is
// about 0.4 MB and is checked in a few milliseconds. The full check looks up
// every row in every index, a cost that grows faster than the file (seconds
// at a million rows); a larger file gets the quick check, which reads every
// page once but does not match the index against the table.
constexpr qint64 LimiteVerificaCompleta = 4 * 1024 * 1024;

// Checks that the file's pages, tables and indexes are sound and agree: a
// damaged page or an index entry that no longer matches its row would
// otherwise make the seek find the wrong row without a word. The check stops
// at the first fault.
void VerificaIntegrita(const QSqlDatabase &db, const QString &percorso)
{
    const bool completa = QFileInfo(percorso).size() <= LimiteVerificaCompleta;
    QSqlQuery verifica(db);
    verifica.setForwardOnly(true);
    if (!verifica.exec(completa ? QStringLiteral("PRAGMA integrity_check(1)")
                                : QStringLiteral("PRAGMA quick_check(1)")))
        throw ErroreDaSql(verifica.lastError(), percorso);
    const bool riga = verifica.next();
    if (!riga && verifica.lastError().isValid())
        throw ErroreDaSql(verifica.lastError(), percorso);
    if (!riga || verifica.value(0).toString() != QStringLiteral("ok"))
        throw ErroreNumero(ErroreCatalogo::NonUnDatabase);
}

QByteArray &ImprontaNota()
{
    static QByteArray impronta;
    return impronta;
}

// The MD5 digest of the file's bytes, read a block at a time; empty when the
// file cannot be read to the end. MD5 is enough to tell the catalogue known
// sound from any other file: no way is known to make a second file with the
// digest of a given one (its weakness is two files made together), and it is
// the cheapest digest both Qt and CMake take, a few milliseconds for the
// catalogue.
QByteArray Impronta(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash impronta(QCryptographicHash::Md5);
    if (!impronta.addData(&file) || !file.atEnd())
        return {};
    return impronta.result();
}

// Whether the file has that digest, with no write-ahead log beside it that
// could hold later changes. Never for an empty digest.
bool HaImpronta(const QString &percorso, const QByteArray &impronta)
{
    return !impronta.isEmpty() && !QFileInfo::exists(percorso + QStringLiteral("-wal")) &&
           Impronta(percorso) == impronta;
}

const QString DriverSqlite = QStringLiteral("QSQLITE");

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
    const bool wal = VerificaFile(percorso);
    // Messages name the file the way the system writes paths, as they do once
    // the catalogue is open.
    const QString nomeFile = QDir::toNativeSeparators(percorso);

    const QString nome = NuovoNomeConnessione();
    std::unique_ptr<Database> database(new Database(nome));
    QSqlDatabase db = QSqlDatabase::addDatabase(DriverSqlite, nome);
    if (!db.isValid())
        throw ErroreNumero(ErroreCatalogo::MotoreNonDisponibile);

    QUrl url = QUrl::fromLocalFile(QFileInfo(percorso).absoluteFilePath());
    url.setQuery(ModoApertura(percorso, wal));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(AttesaBloccoMs));
    if (!db.open())
        throw ErroreDaSql(db.lastError(), nomeFile);

    // SQLite reads the file lazily: reading the schema now makes a damaged or
    // locked file fail here, at the open, as it should.
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")))
        throw ErroreDaSql(schema.lastError(), nomeFile);
    schema.finish();
    // The digest is taken with the file open, so that it covers the file
    // the connection reads.
    if (!HaImpronta(percorso, ImprontaNota())) {
        VerificaIntegrita(db, nomeFile);
        // The check has read every page into this connection's cache, which
        // the seeks, a few pages each, do not need: give that memory back now,
        // while the window is still being built, rather than carry it for the
        // whole run.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA shrink_memory"));
    }
    return database;
}

void Database::ImpostaImprontaNota(QByteArray impronta)
{
    ImprontaNota() = std::move(impronta);
}

bool Database::StessoFile(const QString &percorso, const QByteArray &impronta)
{
    VerificaFile(percorso);
    return HaImpronta(percorso, impronta);
}

bool Database::FileNoto(const QString &percorso)
{
    if (!StessoFile(percorso, ImprontaNota()))
        return false;
    // Only the driver's description is read here, not the driver itself.
    if (!QSqlDatabase::isDriverAvailable(DriverSqlite))
        throw ErroreNumero(ErroreCatalogo::MotoreNonDisponibile);
    return true;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &tabella)
{
    {
        QSqlQuery query(QSqlDatabase::database(nomeConnessione_, false));
        query.prepare(QStringLiteral(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        query.addBindValue(tabella);
        if (!query.exec())
            throw ErroreDaSql(query.lastError(), PercorsoFile(nomeConnessione_));
        if (!query.next())
            throw ErroreNumero(ErroreCatalogo::TabellaMancante, tabella);
        // A table WITHOUT ROWID has none: the cursor, which orders equal
        // names by rowid, cannot walk it. Not a catalogue this program knows.
        QString nome = query.value(0).toString();
        QSqlQuery rowid(QSqlDatabase::database(nomeConnessione_, false));
        if (!rowid.prepare(QStringLiteral("SELECT rowid FROM \"%1\" LIMIT 0")
                               .arg(nome.replace(u'"', QStringLiteral("\"\""))))) {
            if (rowid.lastError().nativeErrorCode() == QStringLiteral("1")) // no such column
                throw ErroreNumero(ErroreCatalogo::NonUnDatabase);
            throw ErroreDaSql(rowid.lastError(), PercorsoFile(nomeConnessione_));
        }
    }
    return std::make_unique<Recordset>(nomeConnessione_, tabella);
}

QString Database::PercorsoFile(const QString &nomeConnessione)
{
    const QSqlDatabase db = QSqlDatabase::database(nomeConnessione, false);
    return QDir::toNativeSeparators(QUrl(db.databaseName()).toLocalFile());
}

} // namespace sorvelo
