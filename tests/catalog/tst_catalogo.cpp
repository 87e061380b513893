#include "avvisiregistrati.h"
#include "caselleluogo.h"
#include "cataloghiprova.h"
#include "catalogo.h"
#include "completamentoluogo.h"
#include "database.h"
#include "errorecatalogo.h"
#include "erroresql.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace sorvelo;
using sorvelo::CostruttoreCatalogo;
using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::CaselleLuogo;

// How a catalogue file is spoiled before the program opens it.
enum class Guasto {
    Nessuno,
    FileAssente,
    FileVuoto,
    FileDiTesto,
    SqliteTroncato,
    UnByteInMeno,
    IndiceNonCorrisponde,
    Cartella,
    SenzaPermessoLettura,
    SolaLettura,
    TabellaMancante,
    IndiceMancante,
    IndiceSuAltraColonna,
    IndiceSensibileMaiuscole,
    IndiceParziale,
    SenzaRowid,
    ProvinciaNulla,
    // The file itself is sound here; what differs is that Prepara returns a live second connection
    // that the test has to keep.
    ApertoDaAltraConnessione,
    StrutturaPrecedente,
    NomeNullo,
    DataNonUnaData,
    DataInesistente,
    DataSenzaTrattini,
};
// Lets a Guasto travel inside a QVariant, which is how addColumn and QFETCH pass values from a
// data slot to its test.
Q_DECLARE_METATYPE(Guasto)

class TestCatalogo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot named init before each test function and again before each data row, so
    // no row sees the files of the one before. The slots ending in _data supply the rows of the
    // test with the same name.
    void init();

    void seek_data();
    void seek();
    void percorreDuplicatiEFiniscePrimaEDopo();
    void seekFallitoBloccaLettureEMovimenti();
    void campiMancantiONulli();
    void aperturaSuPrimaRiga();
    void percorsoConCaratteriDaUri();

    void guasti_data();
    void guasti();

    void camminaSoloValide_data();
    void camminaSoloValide();
    void bloccoInScrittura();
    void walSenzaPermessoDiScrittura_data();
    void walSenzaPermessoDiScrittura();
    void catalogoNoto_data();
    void catalogoNoto();
    void descrizioniInItaliano();

private:
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> cartella_;
    // Only a path: nothing exists there until a test writes it.
    QString percorso_;
};

namespace {

// Reads the name of the current row. Without a current row this throws, and the tests pass it to
// NumeroErrore to check exactly that.
QString Descr(const Recordset &r)
{
    return r.Campo(QStringLiteral("COMU_DESCR"));
}

// Runs the operation and turns a thrown ErroreCatalogo into its number, so that a failure can be
// compared like a value. The result is 0 when nothing is thrown; an exception of another type
// passes through.
int NumeroErrore(const std::function<void()> &operazione)
{
    try {
        operazione();
    } catch (const ErroreCatalogo &errore) {
        return errore.numero;
    }
    return 0;
}

// Every entry of a folder with its size, modification time and content hash.
QStringList Istantanea(const QString &cartella)
{
    QStringList voci;
    // Hidden entries are listed too, so a file left behind under a hidden name would show. QDir
    // sorts by name by default, which gives two snapshots of the same folder the same order.
    const auto elenco =
        QDir(cartella).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : elenco) {
        QByteArray impronta;
        QFile file(info.filePath());
        // A folder, or a file that cannot be read, keeps an empty hash; its name, size and time
        // are still compared.
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            impronta = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        voci << QStringLiteral("%1 %2 %3 %4")
                    .arg(info.fileName())
                    .arg(info.size())
                    .arg(info.lastModified().toMSecsSinceEpoch())
                    .arg(QString::fromLatin1(impronta));
    }
    return voci;
}

// Keeps a second connection reading the file, holding SQLite's shared lock.
struct LetturaConcorrente
{
    // BEGIN alone takes no lock, since SQLite defers it to the first read. The SELECT takes the
    // shared lock, and the open transaction with its unfinished statement keeps it until the
    // destructor.
    explicit LetturaConcorrente(const QString &percorso)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        db.open();
        query = std::make_unique<QSqlQuery>(db);
        query->exec(QStringLiteral("BEGIN"));
        query->exec(QStringLiteral("SELECT * FROM Comuni"));
        query->next();
    }
    // The order matters: the SELECT is finished before COMMIT, and the query is destroyed before
    // its connection is removed, because Qt warns about a connection removed while queries still
    // use it. The false argument fetches the connection without reopening it.
    ~LetturaConcorrente()
    {
        query->finish();
        query->exec(QStringLiteral("COMMIT"));
        query.reset();
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }
    // The connection name is fixed, so one instance at a time: addDatabase replaces a connection
    // whose name is already taken.
    const QString nome = QStringLiteral("lettura-concorrente");
    std::unique_ptr<QSqlQuery> query;
};

// Holds SQLite's exclusive lock on the file from a second connection, as a
// writer does in the middle of its transaction.
struct ScritturaConcorrente
{
    // BEGIN EXCLUSIVE takes the lock at once, without waiting for a first write, so the file is
    // locked as soon as the constructor returns and no byte of it has changed.
    explicit ScritturaConcorrente(const QString &percorso)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        db.open();
        query = std::make_unique<QSqlQuery>(db);
        bloccato = query->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // Nothing was written under the lock, so the rollback merely releases it. The query goes
    // before the connection, as in LetturaConcorrente.
    ~ScritturaConcorrente()
    {
        query->exec(QStringLiteral("ROLLBACK"));
        query.reset();
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }
    const QString nome = QStringLiteral("scrittura-concorrente");
    std::unique_ptr<QSqlQuery> query;
    // Whether the lock was obtained. The tests check it first, since without the lock a catalogue
    // that fails to open would prove nothing about locking.
    bool bloccato = false;
};

// How long the catalogue's own connection waits for a lock, as SQLite has it.
int AttesaBloccoConnessione()
{
    // The catalogue's connection is not handed out, so it is found by the prefix of its name. The
    // first match that answers gives the wait in milliseconds; -1 means that none did, a value no
    // real wait has.
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        if (!nome.startsWith(QStringLiteral("sorvelo-comuni-")))
            continue;
        QSqlQuery query(QSqlDatabase::database(nome, false));
        if (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next())
            return query.value(0).toInt();
    }
    return -1;
}

#ifndef _WIN32
// Runs a session in a child process that, when run as root, first drops to
// the unprivileged user, so that file permissions hold for it as for any
// user; returns what the session wrote.
QString ComeUtenteComune(const std::function<QString()> &sessione)
{
    // tubo[0] is the reading end and tubo[1] the writing end. The pipe is the only way back for
    // the result, because after fork the child works on its own copy of the memory.
    int tubo[2];
    if (pipe(tubo) != 0)
        return QStringLiteral("pipe failed");
    const pid_t figlio = fork();
    if (figlio == 0) {
        close(tubo[0]);
        constexpr uid_t Nessuno = 65534;
        // The group is dropped before the user: once setuid has given up root, setgid would no
        // longer be permitted. A process that is not root skips both and runs the session
        // directly; if root cannot be dropped, the session does not run at all, because root would
        // pass every permission check.
        const QByteArray esito = geteuid() == 0 && (setgid(Nessuno) != 0 || setuid(Nessuno) != 0)
                                     ? QByteArray("cannot drop root")
                                     : sessione().toUtf8();
        const ssize_t scritti = write(tubo[1], esito.constData(), esito.size());
        // _exit leaves without running the exit handlers and static destructors copied from the
        // parent, which belong to the test program still running there. A short write ends with
        // status 1, so the parent does not take a cut result for a whole one.
        _exit(scritti == esito.size() ? 0 : 1);
    }
    // The parent has to close its own copy of the writing end: read returns 0 only when no writer
    // is left, and the loop below would otherwise wait forever.
    close(tubo[1]);
    QByteArray esito;
    char blocco[256];
    ssize_t letti = 0;
    // Reading until the end comes before waitpid. A child with more to write than the pipe holds
    // would block in write, and a parent already waiting for its exit would never empty the pipe.
    while ((letti = read(tubo[0], blocco, sizeof blocco)) > 0)
        esito.append(blocco, letti);
    close(tubo[0]);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    // A child that crashed or reported a short write yields a text that differs from the expected
    // result, so the comparison in the test fails and shows it.
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        return QStringLiteral("child failed: ") + QString::fromUtf8(esito);
    return QString::fromUtf8(esito);
}
#endif

// Where the first page of the name index begins in the file.
qsizetype InizioPaginaIndiceNome(const QString &percorso)
{
    // SQLite numbers its pages from 1, so page p begins at (p - 1) * page_size: with root page 3
    // and pages of 4096 bytes the result is 8192. Root page and page size come from one query, as
    // two columns of the same row.
    const QString nome = QStringLiteral("pagina-indice");
    qsizetype inizio = -1;
    {
        // The braces end the life of the connection object and the query before removeDatabase
        // below, which expects neither to be in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT (SELECT rootpage FROM sqlite_schema WHERE name = "
                                  "'COMU_DESCR'), page_size FROM pragma_page_size"));
        if (query.next())
            inizio = (query.value(0).toLongLong() - 1) * query.value(1).toLongLong();
    }
    QSqlDatabase::removeDatabase(nome);
    return inizio;
}

// Spoils the file at percorso; what it returns is kept alive for the test.
std::shared_ptr<void> Prepara(Guasto guasto, const QString &percorso)
{
    using sorvelo::test::CreaIndiceNome;
    using sorvelo::test::CreaTabella;
    using sorvelo::test::EseguiSql;
    using sorvelo::test::ScriviCatalogoProva;
    const QString tabella = CreaTabella(false);
    const QString righe =
        QStringLiteral("INSERT INTO Comuni VALUES ('Roma', 'RM', 'H501'), ('Ro', NULL, 'H360')");
    // A table the builder would refuse to write: names may be NULL, days any text.
    const QString tabellaLibera = CreaTabella(true, QStringLiteral("TEXT COLLATE NOCASE"));
    const QString indice = CreaIndiceNome();
    const QString righeDatate =
        QStringLiteral("INSERT INTO Comuni VALUES ('Roma', 'RM', 'H501', '1884-09-11', NULL), "
                       "('Ro', 'FE', 'H360', NULL, NULL)");
    // The row given comes after a sound first row and before the sound "Ro",
    // so the opening reads a sound row and the seek of "Ro" reads this one.
    const auto conRiga = [&](const QString &riga) {
        EseguiSql(percorso,
                  {tabellaLibera,
                   QStringLiteral("INSERT INTO Comuni VALUES ('Abano Terme', 'PD', 'A001', NULL, "
                                  "NULL)"),
                   QStringLiteral("INSERT INTO Comuni VALUES ") + riga, righeDatate, indice});
    };
    const QString righeComplete =
        QStringLiteral("INSERT INTO Comuni VALUES ('Roma', 'RM', 'H501'), ('Ro', 'FE', 'H360')");
    const QString tabellaBinaria = CreaTabella(false, QStringLiteral("TEXT NOT NULL"));
    switch (guasto) {
    case Guasto::StrutturaPrecedente:
        ScriviCatalogoProva(percorso, sorvelo::test::RigheProva(),
                            CostruttoreCatalogo::Struttura::SenzaValidita);
        break;
    case Guasto::NomeNullo:
        conRiga(QStringLiteral("(NULL, 'TO', 'A074', NULL, NULL)"));
        break;
    case Guasto::DataNonUnaData:
        conRiga(QStringLiteral("('Ro', 'FE', 'H360', 'ieri', NULL)"));
        break;
    case Guasto::DataInesistente:
        conRiga(QStringLiteral("('Ro', 'FE', 'H360', '2023-02-30', NULL)"));
        break;
    case Guasto::DataSenzaTrattini:
        conRiga(QStringLiteral("('Ro', 'FE', 'H360', NULL, '20991231')"));
        break;
    case Guasto::Nessuno:
        ScriviCatalogoProva(percorso);
        break;
    case Guasto::FileAssente:
        break;
    case Guasto::FileVuoto: {
        QFile file(percorso);
        file.open(QIODevice::WriteOnly);
        break;
    }
    case Guasto::FileDiTesto: {
        QFile file(percorso);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("COMU_DESCR,COMU_PROV,COMU_COD\nRoma,RM,H501\n").repeated(20));
        break;
    }
    case Guasto::SqliteTroncato: {
        ScriviCatalogoProva(percorso);
        QFile file(percorso);
        file.resize(file.size() / 2);
        break;
    }
    case Guasto::UnByteInMeno: {
        // The last page, here the index, is lost: the seek would read an
        // index that no longer matches the table.
        ScriviCatalogoProva(percorso);
        QFile file(percorso);
        file.resize(file.size() - 1);
        break;
    }
    case Guasto::IndiceNonCorrisponde: {
        // One letter of a name in the name index changes, the size stays:
        // reading notices nothing, the seek finds the row through a key it
        // does not hold, and only a full check of the file tells.
        ScriviCatalogoProva(percorso);
        const qsizetype inizio = InizioPaginaIndiceNome(percorso);
        QFile file(percorso);
        file.open(QIODevice::ReadWrite);
        const qsizetype posto = file.readAll().indexOf("Zungri", inizio);
        if (posto < 0)
            qFatal("no name to change in the index");
        file.seek(posto + 1);
        file.write("o");
        break;
    }
    case Guasto::Cartella:
        QDir().mkpath(percorso);
        break;
    case Guasto::SenzaPermessoLettura:
        ScriviCatalogoProva(percorso);
        QFile::setPermissions(percorso, QFileDevice::WriteOwner);
        break;
    case Guasto::SolaLettura:
        ScriviCatalogoProva(percorso);
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
        break;
    case Guasto::TabellaMancante:
        EseguiSql(percorso, {QStringLiteral("CREATE TABLE Province (SIGLA TEXT)")});
        break;
    case Guasto::IndiceMancante:
        EseguiSql(percorso, {tabella, righe});
        break;
    case Guasto::IndiceSuAltraColonna:
        EseguiSql(percorso, {tabella, righe, CreaIndiceNome(sorvelo::schema::ColonnaCodice)});
        break;
    case Guasto::IndiceSensibileMaiuscole:
        EseguiSql(percorso, {tabellaBinaria, righeComplete, indice});
        break;
    case Guasto::IndiceParziale:
        EseguiSql(percorso, {tabella, righeComplete,
                             CreaIndiceNome(sorvelo::schema::ColonnaNome,
                                            QStringLiteral(" WHERE COMU_PROV <> 'RM'"))});
        break;
    case Guasto::SenzaRowid:
        EseguiSql(percorso, {CreaTabella(false, QStringLiteral("TEXT PRIMARY KEY COLLATE NOCASE"),
                                         QStringLiteral(" WITHOUT ROWID")),
                             righeComplete, indice});
        break;
    case Guasto::ProvinciaNulla:
        EseguiSql(percorso, {tabella, righe, indice});
        break;
    case Guasto::ApertoDaAltraConnessione:
        ScriviCatalogoProva(percorso);
        return std::make_shared<LetturaConcorrente>(percorso);
    }
    return {};
}

} // namespace

void TestCatalogo::init()
{
    cartella_ = std::make_unique<QTemporaryDir>();
    QVERIFY(cartella_->isValid());
    // The extension is .mdb although the tests write SQLite there; SQLite goes by the content of a
    // file and not by its name.
    percorso_ = cartella_->filePath(QStringLiteral("Comuni.mdb"));
}

void TestCatalogo::seek_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("trovato"); // empty: NoMatch
    QTest::addColumn<QString>("provincia");

    QTest::newRow("exact name") << "Roma"
                                << "Roma"
                                << "RM";
    QTest::newRow("other letter case lands on the name") << "ROMA"
                                                         << "Roma"
                                                         << "RM";
    QTest::newRow("duplicate name: first by rowid") << "castro"
                                                    << "Castro"
                                                    << "BG";
    QTest::newRow("prefix: shortest name first") << "ro"
                                                 << "Ro"
                                                 << "FE";
    QTest::newRow("between names") << "Romb" << QString::fromUtf8("Rosà") << "VI";
    QTest::newRow("blank sorts before letters") << "castro d"
                                                << "Castro dei Volsci"
                                                << "FR";
    QTest::newRow("apostrophe") << "acquaviva d'"
                                << "Acquaviva d'Isernia"
                                << "IS";
    QTest::newRow("empty key: first row") << ""
                                          << "Abano Terme"
                                          << "PD";
    QTest::newRow("quote, percent, underscore, backslash are characters") << "Z%_'\\\" OR 1=1 --"
                                                                          << "Zungri"
                                                                          << "VV";
    QTest::newRow("after every name: NoMatch") << "Zz" << QString() << QString();
}

void TestCatalogo::seek()
{
    QFETCH(QString, chiave);
    QFETCH(QString, trovato);
    QFETCH(QString, provincia);

    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));

    Recordset &r = catalogo.Comuni();
    r.Seek(chiave);
    QCOMPARE(r.NoMatch(), trovato.isEmpty());
    if (!trovato.isEmpty()) {
        QCOMPARE(Descr(r), trovato);
        QCOMPARE(r.Campo(QStringLiteral("COMU_PROV")), provincia);
    }
}

void TestCatalogo::percorreDuplicatiEFiniscePrimaEDopo()
{
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    Recordset &r = catalogo.Comuni();
    const QStringList nomi = sorvelo::test::NomiInOrdine();

    r.Seek(nomi.first());
    QStringList avanti{Descr(r)};
    while (true) {
        r.MoveNext();
        if (r.Eof())
            break;
        avanti << Descr(r);
    }
    QCOMPARE(avanti, nomi);
    QVERIFY(!r.Bof());
    QCOMPARE(NumeroErrore([&] { Descr(r); }), int(ErroreCatalogo::NessunaRigaCorrente));

    // From past the end one step back is the last row; then all the way back.
    QStringList indietro;
    while (true) {
        r.MovePrevious();
        if (r.Bof())
            break;
        indietro.prepend(Descr(r));
    }
    QCOMPARE(indietro, nomi);
    QVERIFY(!r.Eof());
    QCOMPARE(NumeroErrore([&] { Descr(r); }), int(ErroreCatalogo::NessunaRigaCorrente));
    r.MoveNext();
    QCOMPARE(Descr(r), nomi.first());

    // The two "Castro" are two rows, each with its own province.
    r.Seek(QStringLiteral("Castro"));
    QCOMPARE(r.Campo(QStringLiteral("COMU_PROV")), QStringLiteral("BG"));
    r.MoveNext();
    QCOMPARE(r.Campo(QStringLiteral("COMU_PROV")), QStringLiteral("LE"));
    r.MovePrevious();
    QCOMPARE(r.Campo(QStringLiteral("COMU_PROV")), QStringLiteral("BG"));
}

void TestCatalogo::seekFallitoBloccaLettureEMovimenti()
{
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    Recordset &r = catalogo.Comuni();

    r.Seek(QStringLiteral("Zz"));
    QVERIFY(r.NoMatch());
    QCOMPARE(NumeroErrore([&] { Descr(r); }), int(ErroreCatalogo::NessunaRigaCorrente));
    QCOMPARE(NumeroErrore([&] { r.MoveNext(); }), int(ErroreCatalogo::NessunaRigaCorrente));
    QCOMPARE(NumeroErrore([&] { r.MovePrevious(); }), int(ErroreCatalogo::NessunaRigaCorrente));
    QVERIFY(r.NoMatch());

    // Only a seek clears NoMatch; a move past the end leaves it false.
    r.Seek(QStringLiteral("Zungri"));
    QVERIFY(!r.NoMatch());
    r.MoveNext();
    QVERIFY(r.Eof());
    QVERIFY(!r.NoMatch());
}

void TestCatalogo::campiMancantiONulli()
{
    // A column that holds no value fails when it is read; a column the table
    // lacks fails the reading of the places, which would take its name for
    // its value.
    QVERIFY(sorvelo::test::EseguiSql(
        percorso_,
        {QStringLiteral("CREATE TABLE Comuni (COMU_DESCR TEXT COLLATE NOCASE, COMU_PROV TEXT, "
                        "COMU_COD TEXT)"),
         sorvelo::test::CreaIndiceNome(),
         QStringLiteral("INSERT INTO Comuni VALUES ('Roma', NULL, 'H501')")}));
    {
        Catalogo catalogo;
        QVERIFY(!catalogo.ApriComuni(percorso_));
        Recordset &r = catalogo.Comuni();
        r.Seek(QStringLiteral("R"));
        QCOMPARE(r.Campo(QStringLiteral("comu_descr")), QStringLiteral("Roma"));
        QCOMPARE(NumeroErrore([&] { r.Campo(QStringLiteral("COMU_PROV")); }),
                 int(ErroreCatalogo::ValoreNullo));
        QCOMPARE(NumeroErrore([&] { r.Campo(QStringLiteral("COMU_DAL")); }),
                 int(ErroreCatalogo::CampoMancante));
    }
    QVERIFY(sorvelo::test::EseguiSql(percorso_, {QStringLiteral("DROP TABLE Comuni"),
                                                 QStringLiteral("CREATE TABLE Comuni (COMU_DESCR "
                                                                "TEXT COLLATE NOCASE, COMU_PROV "
                                                                "TEXT)"),
                                                 sorvelo::test::CreaIndiceNome()}));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    QCOMPARE(NumeroErrore([&] { catalogo.Comuni(); }), int(ErroreCatalogo::CampoMancante));
}

void TestCatalogo::aperturaSuPrimaRiga()
{
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    const Recordset &r = catalogo.Comuni();
    QVERIFY(!r.Bof() && !r.Eof() && !r.NoMatch());
    QCOMPARE(Descr(r), QStringLiteral("Abano Terme"));
    catalogo.ChiudiComuni();
    QVERIFY(!catalogo.DB && !catalogo.COMUNI);
    catalogo.ChiudiComuni(); // closing again skips both members
}

void TestCatalogo::percorsoConCaratteriDaUri()
{
    // The file is opened through a URI: these must reach SQLite as a path.
#ifdef Q_OS_WIN
    // No "?" in a Windows file name.
    const QString cartella = cartella_->filePath(QStringLiteral("a b#c d%20e&mode=rwc"));
#else
    const QString cartella = cartella_->filePath(QStringLiteral("a b#c?d%20e&mode=rwc"));
#endif
    QVERIFY(QDir().mkpath(cartella));
    const QString percorso = cartella + QStringLiteral("/Comuni.mdb");
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso));
    QCOMPARE(Descr(catalogo.Comuni()), QStringLiteral("Abano Terme"));
}

void TestCatalogo::guasti_data()
{
    using E = ErroreCatalogo;
    QTest::addColumn<Guasto>("guasto");
    QTest::addColumn<int>("erroreApertura"); // 0: opens without a message
    QTest::addColumn<bool>("dbAperto");
    QTest::addColumn<int>("erroreKeyUp"); // 0: the release completes "R" to "Ro"

    QTest::newRow("sound catalogue") << Guasto::Nessuno << 0 << true << 0;
    QTest::newRow("file absent") << Guasto::FileAssente << int(E::FileNonTrovato) << false
                                 << int(E::CatalogoNonAperto);
    QTest::newRow("empty file") << Guasto::FileVuoto << int(E::NonUnDatabase) << false
                                << int(E::CatalogoNonAperto);
    QTest::newRow("text file") << Guasto::FileDiTesto << int(E::NonUnDatabase) << false
                               << int(E::CatalogoNonAperto);
    QTest::newRow("truncated SQLite file")
        << Guasto::SqliteTroncato << int(E::NonUnDatabase) << false << int(E::CatalogoNonAperto);
    QTest::newRow("one byte short: index no longer matches the table")
        << Guasto::UnByteInMeno << int(E::NonUnDatabase) << false << int(E::CatalogoNonAperto);
    QTest::newRow("a name in the index no longer that of its row")
        << Guasto::IndiceNonCorrisponde << int(E::NonUnDatabase) << false
        << int(E::CatalogoNonAperto);
    QTest::newRow("folder") << Guasto::Cartella << int(E::FileNonApribile) << false
                            << int(E::CatalogoNonAperto);
    QTest::newRow("no read permission") << Guasto::SenzaPermessoLettura << int(E::FileNonApribile)
                                        << false << int(E::CatalogoNonAperto);
    QTest::newRow("write-protected file opens read-only") << Guasto::SolaLettura << 0 << true << 0;
    QTest::newRow("table missing")
        << Guasto::TabellaMancante << int(E::TabellaMancante) << true << int(E::CatalogoNonAperto);
    QTest::newRow("index missing")
        << Guasto::IndiceMancante << int(E::IndiceMancante) << true << int(E::CatalogoNonAperto);
    QTest::newRow("index on another column")
        << Guasto::IndiceSuAltraColonna << int(E::IndiceMancante) << true
        << int(E::CatalogoNonAperto);
    // The places are ordered in memory, whatever the index orders by.
    QTest::newRow("case-sensitive index") << Guasto::IndiceSensibileMaiuscole << 0 << true << 0;
    QTest::newRow("partial index") << Guasto::IndiceParziale << 0 << true << 0;
    QTest::newRow("table WITHOUT ROWID")
        << Guasto::SenzaRowid << int(E::NonUnDatabase) << true << int(E::CatalogoNonAperto);
    QTest::newRow("NULL province in the row found")
        << Guasto::ProvinciaNulla << 0 << true << int(E::ValoreNullo);
    QTest::newRow("held open by another connection")
        << Guasto::ApertoDaAltraConnessione << 0 << true << 0;
    QTest::newRow("earlier layout without validity days")
        << Guasto::StrutturaPrecedente << 0 << true << 0;
    QTest::newRow("a row without a name")
        << Guasto::NomeNullo << int(E::NomeNullo) << true << int(E::CatalogoNonAperto);
    // A row with a malformed day is never passed over as valid or not: reading
    // the places fails on it, at every release, and the walk keys skip it.
    QTest::newRow("a first day that is not a date")
        << Guasto::DataNonUnaData << 0 << true << int(E::DataNonValida);
    QTest::newRow("a first day that does not exist")
        << Guasto::DataInesistente << 0 << true << int(E::DataNonValida);
    QTest::newRow("a last day without dashes")
        << Guasto::DataSenzaTrattini << 0 << true << int(E::DataNonValida);
}

void TestCatalogo::guasti()
{
    QFETCH(Guasto, guasto);
    QFETCH(int, erroreApertura);
    QFETCH(bool, dbAperto);
    QFETCH(int, erroreKeyUp);

#ifdef Q_OS_WIN
    // Qt maps permissions on Windows to the read-only attribute alone: there
    // is no bit that makes a file unreadable.
    if (guasto == Guasto::SenzaPermessoLettura)
        QSKIP("a Windows file cannot be made unreadable through its permissions");
#else
    if (guasto == Guasto::SenzaPermessoLettura && geteuid() == 0)
        QSKIP("root reads every file whatever its permissions");
#endif
    const auto mantieni = Prepara(guasto, percorso_);
    const QStringList prima = Istantanea(cartella_->path());

    AvvisiRegistrati avvisi;
    {
        Catalogo catalogo;
        const auto errore = catalogo.ApriComuni(percorso_);
        QCOMPARE(errore ? errore->numero : 0, erroreApertura);
        QCOMPARE(bool(catalogo.DB), dbAperto);
        QVERIFY(!catalogo.COMUNI); // the places are read at the first question

        // The type-ahead stays usable: a release reports the failure, a walk
        // key skips it in silence.
        CaselleLuogo caselle(catalogo, avvisi);
        const CompletamentoLuogo &completamento = caselle.completamento;
        caselle.text2 = QStringLiteral("XX");
        caselle.text3 = QStringLiteral("X000");
        caselle.testo = QStringLiteral("R");
        caselle.KeyUp();
        if (erroreKeyUp == 0) {
            QCOMPARE(avvisi.eventi, QStringList());
            QCOMPARE(caselle.testo, QStringLiteral("Ro"));
            QCOMPARE(completamento.Tag(), QStringLiteral("R"));
            caselle.KeyDown(CaselleLuogo::Cammino::Avanti);
            QCOMPARE(caselle.testo, QStringLiteral("Roma"));
            QCOMPARE(caselle.text3, QStringLiteral("H501"));
        } else {
            QCOMPARE(avvisi.eventi.size(), 1);
            QVERIFY2(
                avvisi.eventi.first().startsWith(QStringLiteral("FasMsg: %1 ").arg(erroreKeyUp)),
                qPrintable(avvisi.eventi.first()));
            QCOMPARE(completamento.Tag(), QString()); // abandoned before Tag
            QCOMPARE(completamento.Colore(), ColoreInput::Predefinito);
            QCOMPARE(caselle.text2, QStringLiteral("XX"));
        }
        if (erroreKeyUp == ErroreCatalogo::ValoreNullo) {
            // The name was written before the province failed to read.
            QCOMPARE(caselle.testo, QStringLiteral("Ro"));
        } else if (erroreKeyUp != 0) {
            avvisi.eventi.clear();
            caselle.KeyDown(CaselleLuogo::Cammino::Avanti);
            QCOMPARE(avvisi.eventi, QStringList());
            QCOMPARE(caselle.testo, QStringLiteral("R"));
            QCOMPARE(caselle.selStart, 1);
            QCOMPARE(completamento.Colore(), ColoreInput::Nero);
            QCOMPARE(caselle.colore, ColoreInput::Nero);
            QCOMPARE(completamento.Tag(), QStringLiteral("R"));
            QCOMPARE(caselle.text3, QStringLiteral("X000"));
        }
        avvisi.eventi.clear();
        catalogo.ChiudiComuni();
    }
    QCOMPARE(avvisi.eventi, QStringList()); // closing shows nothing
    QCOMPARE(Istantanea(cartella_->path()), prima);
}

void TestCatalogo::camminaSoloValide_data()
{
    QTest::addColumn<QDate>("data");         // invalid: no reference date
    QTest::addColumn<QStringList>("valide"); // name and province, in catalogue order

    // Only one of the two "Castro" is expected on this day, while both appear in 1985: of two rows
    // with equal names, the walk has to skip just the one that is not valid.
    QTest::newRow("1900") << QDate(1900, 1, 1)
                          << QStringList{
                                 "Abbadia Alpina TO", "Abbadia Cerreto LO", "Abbadia Sopra Adda CO",
                                 "Alano di Piave BL", "Castro BG",          "Francia EE",
                                 "Zungri VV"};
    QTest::newRow("1985") << QDate(1985, 3, 3)
                          << QStringList{"Abbadia Cerreto LO", "Abbadia Lariana LC",
                                         "Alano di Piave BL",  "Castro LE",
                                         "Castro BG",          "Francia EE",
                                         "Zungri VV"};
    // Alano di Piave and Setteville are both expected, so validity includes the days at its ends:
    // a place still counts on its last day and already on its first.
    QTest::newRow("the day of the merger")
        << QDate(2024, 1, 22)
        << QStringList{"Abbadia Cerreto LO", "Abbadia Lariana LC", "Alano di Piave BL",
                       "Castro LE",          "Castro BG",          "Francia EE",
                       "Setteville BL",      "Zungri VV"};
    // An invalid QDate switches the filter off, and all ten rows appear, including places that
    // were never valid on the same day.
    QTest::newRow("no reference date: every row")
        << QDate() << QStringList{"Abbadia Alpina TO",  "Abbadia Cerreto LO",
                                  "Abbadia Lariana LC", "Abbadia Sopra Adda CO",
                                  "Alano di Piave BL",  "Castro LE",
                                  "Castro BG",          "Francia EE",
                                  "Setteville BL",      "Zungri VV"};
}

void TestCatalogo::camminaSoloValide()
{
    QFETCH(QDate, data);
    QFETCH(QStringList, valide);

    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_, sorvelo::test::RigheStoriche()));
    Catalogo catalogo;
    AvvisiRegistrati avvisi;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    Recordset &r = catalogo.Comuni();
    r.ImpostaDataRiferimento(data);
    const auto riga = [&] { return Descr(r) + u' ' + r.Campo(QStringLiteral("COMU_PROV")); };

    r.Seek(QStringLiteral(""));
    QStringList avanti{riga()};
    for (r.MoveNext(); !r.Eof(); r.MoveNext())
        avanti << riga();
    QCOMPARE(avanti, valide);

    // Back from past the end to before the first row, then forward again
    // from there: the first and last rows are the first and last valid ones.
    QStringList indietro;
    for (r.MovePrevious(); !r.Bof(); r.MovePrevious())
        indietro.prepend(riga());
    QCOMPARE(indietro, valide);
    r.MoveNext();
    QCOMPARE(riga(), valide.first());
}

void TestCatalogo::bloccoInScrittura()
{
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    // The whole message is compared, path included, with the separators of the platform.
    const QString nonApribile = QStringLiteral("%1 Impossibile aprire il file '%2'.")
                                    .arg(int(ErroreCatalogo::FileNonApribile))
                                    .arg(QDir::toNativeSeparators(percorso_));
    {
        // The catalogue is declared after the writer and so is destroyed before it: the lock
        // covers its whole life.
        ScritturaConcorrente scrittura(percorso_);
        QVERIFY(scrittura.bloccato);
        Catalogo catalogo;
        const auto errore = catalogo.ApriComuni(percorso_);
        QVERIFY(errore);
        QCOMPARE(errore->Testo(), nonApribile);
    }

    // Once the writer is done the catalogue opens, and its connection waits
    // for a later lock only briefly, not SQLite's default five seconds.
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    // Read back from the live connection, so it shows the value in force and not only the one
    // configured.
    QCOMPARE(AttesaBloccoConnessione(), Database::AttesaBloccoMs);

    AvvisiRegistrati avvisi;
    CaselleLuogo caselle(catalogo, avvisi);
    caselle.testo = QStringLiteral("R");
    {
        // A writer takes the lock while the window is open: the release
        // names the file it could not read.
        ScritturaConcorrente scrittura(percorso_);
        QVERIFY(scrittura.bloccato);
        caselle.KeyUp();
        QCOMPARE(avvisi.eventi, QStringList{QStringLiteral("FasMsg: ") + nonApribile});
    }
    avvisi.eventi.clear();
    // The same release is repeated once the lock is gone. The failed one left the text at "R" and
    // the catalogue open, so it now completes without reopening anything.
    caselle.KeyUp();
    QCOMPARE(avvisi.eventi, QStringList());
    QCOMPARE(caselle.testo, QStringLiteral("Ro"));
}

void TestCatalogo::walSenzaPermessoDiScrittura_data()
{
    // Permissions travel as int and become QFileDevice::Permissions again in the test.
    QTest::addColumn<int>("permessiFile");
    QTest::addColumn<int>("permessiCartella");

    const auto r = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto w = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const auto x = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // In WAL mode SQLite works with -wal and -shm files beside the database, and this folder does
    // not allow creating them. The execute bits stay, since without them the file inside could not
    // be reached.
    QTest::newRow("read-only folder") << int(r | w) << int(r | x);
    // Here the folder would allow new files, so the closing snapshot is what shows that none
    // remain.
    QTest::newRow("read-only file") << int(r) << int(r | w | x);
}

void TestCatalogo::walSenzaPermessoDiScrittura()
{
#ifdef Q_OS_WIN
    QSKIP("the session as another user needs fork()");
#else
    QFETCH(int, permessiFile);
    QFETCH(int, permessiCartella);

    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    QVERIFY(sorvelo::test::EseguiSql(percorso_, {QStringLiteral("PRAGMA journal_mode = WAL")}));
    QVERIFY(QFile::setPermissions(percorso_, QFileDevice::Permissions(permessiFile)));
    QVERIFY(QFile::setPermissions(cartella_->path(), QFileDevice::Permissions(permessiCartella)));
    const QStringList prima = Istantanea(cartella_->path());

    // A whole session of a user who may not write there: open, a key
    // release's seek and read, close.
    const QString esito = ComeUtenteComune([this] {
        Catalogo catalogo;
        if (const auto errore = catalogo.ApriComuni(percorso_))
            return errore->MessaggioErrore();
        try {
            Recordset &r = catalogo.Comuni();
            r.Seek(QStringLiteral("R"));
            return Descr(r);
        } catch (const ErroreCatalogo &errore) {
            return errore.MessaggioCompletamento();
        }
    });
    QFile::setPermissions(cartella_->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(esito, QStringLiteral("Ro"));
    QCOMPARE(Istantanea(cartella_->path()), prima); // no -wal or -shm left behind
#endif
}

// When the damage happens to a file whose digest is the one of the places
// compiled in.
enum class Danno { Nessuno, PrimaDellApertura, DopoLApertura };
Q_DECLARE_METATYPE(Danno)

namespace {

// The places compiled in for the test: those of the test catalogue, as a
// program holds those of the catalogue built with it.
void ScorriProva(const std::function<void(Comune &&)> &ricevi)
{
    QList<RigaComune> righe = test::RigheProva();
    CostruttoreCatalogo::Ordina(righe);
    for (const RigaComune &r : righe)
        ricevi({r.descr, r.prov, r.cod, {}, {}});
}

} // namespace

void TestCatalogo::catalogoNoto_data()
{
    QTest::addColumn<Danno>("danno");
    QTest::addColumn<int>("erroreApertura");
    QTest::addColumn<int>("erroreKeyUp"); // 0: the release completes "R" to "Ro"

    using E = ErroreCatalogo;
    QTest::newRow("the known file: the places compiled in") << Danno::Nessuno << 0 << 0;
    QTest::newRow("damaged before the open: checked in full")
        << Danno::PrimaDellApertura << int(E::NonUnDatabase) << int(E::CatalogoNonAperto);
    QTest::newRow("damaged after the open: checked in full at the first question")
        << Danno::DopoLApertura << 0 << int(E::NonUnDatabase);
}

// The places compiled in stand for the file only while it is the one they
// were taken from: any other file, or the same file changed later, is read
// and checked.
void TestCatalogo::catalogoNoto()
{
    QFETCH(Danno, danno);
    QFETCH(int, erroreApertura);
    QFETCH(int, erroreKeyUp);

    test::ScriviCatalogoProva(percorso_);
    QFile file(percorso_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    ElencoComuni::ImpostaImmagine(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5),
                                  ScorriProva);
    file.close();
    const std::shared_ptr<void> azzera(nullptr,
                                       [](void *) { ElencoComuni::ImpostaImmagine({}, nullptr); });
    if (danno == Danno::PrimaDellApertura)
        Prepara(Guasto::IndiceNonCorrisponde, percorso_);

    AvvisiRegistrati avvisi;
    Catalogo catalogo;
    const auto errore = catalogo.ApriComuni(percorso_);
    QCOMPARE(errore ? errore->numero : 0, erroreApertura);
    QVERIFY(!catalogo.DB); // the known file is not opened
    if (danno == Danno::DopoLApertura)
        Prepara(Guasto::IndiceNonCorrisponde, percorso_);

    CaselleLuogo caselle(catalogo, avvisi);
    caselle.testo = QStringLiteral("R");
    caselle.KeyUp();
    if (erroreKeyUp == 0) {
        QCOMPARE(avvisi.eventi, QStringList());
        QCOMPARE(caselle.testo, QStringLiteral("Ro"));
        QVERIFY(!catalogo.DB && catalogo.COMUNI);
        return;
    }
    // A failed reading is tried again at the next release, with the same result.
    for (const QString &testo : {QStringLiteral("R"), QStringLiteral("Ri")}) {
        if (testo != caselle.testo) {
            caselle.testo = testo;
            caselle.KeyUp();
        }
        QCOMPARE(avvisi.eventi.size(), 1);
        QVERIFY2(avvisi.eventi.first().startsWith(QStringLiteral("FasMsg: %1 ").arg(erroreKeyUp)),
                 qPrintable(avvisi.eventi.first()));
        avvisi.eventi.clear();
    }
}

void TestCatalogo::descrizioniInItaliano()
{
    // SQLite's result codes, a few extended ones, and Qt's own failures
    // (no code): each reaches the user in Italian, never in SQLite's words.
    QStringList codici{QString(), QStringLiteral("1544"), QStringLiteral("266"),
                       QStringLiteral("2067"), QStringLiteral("999")};
    // The primary codes run from 1 to 28. An extended code carries its primary code in the low
    // byte, as 266 = 256 + 10.
    for (int codice = 1; codice <= 28; ++codice)
        codici << QString::number(codice);
    // The same English text is passed as both the driver's and the database's message, so it is
    // noticed whichever of the two finds its way into the description.
    const QString inglese = QStringLiteral("attempt to write a readonly database");
    for (const QString &codice : codici) {
        const QSqlError errore(inglese, inglese, QSqlError::StatementError, codice);
        const ErroreCatalogo catalogo = ErroreDaSql(errore, percorso_);
        QVERIFY2(!catalogo.descrizione.isEmpty() && !catalogo.descrizione.contains(inglese),
                 qPrintable(codice + u' ' + catalogo.Testo()));
    }
}

// Runs the slots under a QCoreApplication, without a display: the boxes of CaselleLuogo are plain
// data. The moc file is included after it because a class with Q_OBJECT declared in a .cpp needs
// its generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestCatalogo)
#include "tst_catalogo.moc"
