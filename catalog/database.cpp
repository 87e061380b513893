#include "database.h"

#include "erroresql.h"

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
    // Only a file can be a catalogue: a pipe or a device is refused before
    // it is opened, which for a pipe would wait for a writer.
    if (!info.isFile() || !info.isReadable())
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
    VerificaIntegrita(db, nomeFile);
    // The check has read every page into this connection's cache, which the
    // places, read once, do not need: give that memory back now rather than
    // carry it for the whole run.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA shrink_memory"));
    return database;
}

bool Database::StessoFile(const QString &percorso, const QByteArray &impronta)
{
    VerificaFile(percorso);
    return HaImpronta(percorso, impronta);
}

void Database::VerificaCatalogo(const QString &tabella, const QString &indice) const
{
    const QSqlDatabase db = QSqlDatabase::database(nomeConnessione_, false);
    const QString percorso = PercorsoFile(nomeConnessione_);
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    query.addBindValue(tabella);
    if (!query.exec())
        throw ErroreDaSql(query.lastError(), percorso);
    if (!query.next())
        throw ErroreNumero(ErroreCatalogo::TabellaMancante, tabella);
    // A table WITHOUT ROWID has none: the places are read in the order of the
    // file, which is its rowid order. Not a catalogue this program knows.
    QString nome = query.value(0).toString();
    QSqlQuery rowid(db);
    if (!rowid.prepare(QStringLiteral("SELECT rowid FROM \"%1\" LIMIT 0")
                           .arg(nome.replace(u'"', QStringLiteral("\"\""))))) {
        if (rowid.lastError().nativeErrorCode() == QStringLiteral("1")) // no such column
            throw ErroreNumero(ErroreCatalogo::NonUnDatabase);
        throw ErroreDaSql(rowid.lastError(), percorso);
    }
    // The index of the names, under its name and on the column of that name,
    // as the catalogue's layout has it.
    QSqlQuery elenco(db);
    elenco.prepare(QStringLiteral(
        "SELECT 1 FROM pragma_index_list(:t) AS il JOIN pragma_index_xinfo(il.name) AS ii "
        "WHERE il.name = :indice COLLATE NOCASE AND ii.seqno = 0 "
        "AND ii.name = :colonna COLLATE NOCASE"));
    elenco.bindValue(QStringLiteral(":t"), tabella);
    elenco.bindValue(QStringLiteral(":indice"), indice);
    elenco.bindValue(QStringLiteral(":colonna"), indice);
    if (!elenco.exec())
        throw ErroreDaSql(elenco.lastError(), percorso);
    if (!elenco.next())
        throw ErroreNumero(ErroreCatalogo::IndiceMancante, indice);
    // A place without a name could never be sought nor shown: refused at the
    // open, which costs one probe of that index.
    QSqlQuery nomi(db);
    nomi.setForwardOnly(true);
    if (!nomi.exec(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" IS NULL LIMIT 1")
                       .arg(nome, QString(indice).replace(u'"', QStringLiteral("\"\"")))))
        throw ErroreDaSql(nomi.lastError(), percorso);
    if (nomi.next())
        throw ErroreNumero(ErroreCatalogo::NomeNullo, indice);
}

QString Database::PercorsoFile(const QString &nomeConnessione)
{
    const QSqlDatabase db = QSqlDatabase::database(nomeConnessione, false);
    return QDir::toNativeSeparators(QUrl(db.databaseName()).toLocalFile());
}

} // namespace sorvelo
