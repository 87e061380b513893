/*
 * Tests the builder of the catalogue of places from outside: sources are written into a temporary
 * folder, the builder runs as a separate process, and its exit code, standard error and output
 * files are checked. Esegui() writes the source and starts the build, Righe() reads the finished
 * SQLite file back, and Elenco() turns the last source into CSV again. The data-driven tests feed
 * broken sources and expect code 1 with a given message, while the others expect code 0 and exact
 * rows. Since the tests share one folder and fixed file names, each removes the old catalogue
 * before it builds.
 */
#include "costruttorecatalogo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Runs the catalogue builder as the build runs it: a malformed archive (or,
// for the tests' small catalogues, a malformed CSV of the table's columns)
// must stop the build with a message naming the line, and leave no catalogue
// behind.
class TestCostruisciComuni : public QObject
{
    Q_OBJECT

private slots:
    void rifiuti_data();
    void rifiuti();
    void costruisce();
    void archivioRifiutato_data();
    void archivioRifiutato();
    void costruisceDaArchivio();
    void secondiNomiEDataDati();
    void immagineRifiutata_data();
    void immagineRifiutata();

private:
    // What a run of the builder gave: its exit code and its standard error, decoded as UTF-8.
    struct Esito
    {
        // Stays -1 when the source could not be written or the builder did not start, finish in
        // time or exit normally. The tests expect 0 or 1, so such a run cannot pass for a success
        // or for a proper refusal.
        int codice = -1;
        QString errori;
    };
    // Writes the source into the test's folder and runs the builder on it:
    // with --da-elenco for a CSV of the table's columns, with no option for
    // an archive.
    Esito Esegui(const QByteArray &sorgente, const QString &catalogo,
                 const QString &opzione = QStringLiteral("--da-elenco"));
    QStringList Righe(const QString &catalogo);
    // The CSV that --elenco writes of the last source; empty if it fails.
    QByteArray Elenco();
    // Lives as long as the test object, so files outlast the test function that wrote them.
    // Elenco() relies on this to find the source of the last Esegui().
    QTemporaryDir cartella_;
};

TestCostruisciComuni::Esito TestCostruisciComuni::Esegui(const QByteArray &sorgente,
                                                         const QString &catalogo,
                                                         const QString &opzione)
{
    // The name is fixed: Elenco() reads the same file again, and the archive tests expect
    // "sorgente.csv" in the builder's messages.
    const QString percorso = cartella_.filePath(QStringLiteral("sorgente.csv"));
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(sorgente);
    // Closing flushes the data, so the builder, a separate process, sees the whole source.
    file.close();
    QStringList argomenti{percorso, catalogo};
    // The option must come before the two paths. With an empty option the command line is just
    // source and catalogue, the form for an archive.
    if (!opzione.isEmpty())
        argomenti.prepend(opzione);
    QProcess processo;
    processo.start(QStringLiteral(COSTRUISCI_COMUNI), argomenti);
    // False if the process could not start as well as if it ran past Qt's default limit of 30
    // seconds.
    if (!processo.waitForFinished())
        return {};
    // After a crash the exit code has no meaning, so it is replaced by -1.
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardError())};
}

// Depends on an earlier Esegui(), whose sorgente.csv it passes to --elenco. Another Esegui()
// overwrites that source, so the call must come before it.
QByteArray TestCostruisciComuni::Elenco()
{
    const QString elenco = cartella_.filePath(QStringLiteral("elenco.csv"));
    // Without this, a run that wrote nothing could be answered with the list of an earlier one.
    QFile::remove(elenco);
    QProcess processo;
    processo.start(
        QStringLiteral(COSTRUISCI_COMUNI),
        {QStringLiteral("--elenco"), cartella_.filePath(QStringLiteral("sorgente.csv")), elenco});
    QFile file(elenco);
    if (!processo.waitForFinished() || processo.exitCode() != 0 || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The catalogue's rows in rowid order, "name|code|first|last" with the days
// as SQL literals.
QStringList TestCostruisciComuni::Righe(const QString &catalogo)
{
    // Declared outside the block below, whose end destroys the query and the database handle. Qt
    // wants both gone before removeDatabase() drops the connection.
    QStringList righe;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "lettura");
        db.setDatabaseName(catalogo);
        if (!db.open())
            return {};
        // quote() tells a NULL day from an empty text: the first reads back as NULL, the second as
        // ''. A plain value would give an empty string for both.
        QSqlQuery query(QStringLiteral("SELECT COMU_DESCR, COMU_COD, quote(COMU_DAL), "
                                       "quote(COMU_AL) FROM Comuni ORDER BY rowid"),
                        db);
        while (query.next())
            righe << QStringList{query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toString()}
                         .join(u'|');
    }
    QSqlDatabase::removeDatabase("lettura");
    return righe;
}

void TestCostruisciComuni::rifiuti_data()
{
    // The column names and types must match the QFETCH lines of rifiuti(), which runs once for
    // each row added here.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("errore");

    const QByteArray testa = "COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL\n";
    QTest::newRow("empty file") << QByteArray() << "line 1: the header must be";
    QTest::newRow("header of the earlier three columns")
        << QByteArray("COMU_DESCR,COMU_PROV,COMU_COD\nRoma,RM,H501\n")
        << "line 1: the header must be";
    QTest::newRow("four fields") << testa + "Roma,RM,H501,,\nRo,FE,H360,\n"
                                 << "line 3: expected 5 fields, found 4";
    QTest::newRow("six fields") << testa + "Roma,RM,H501,,,X\n"
                                << "line 2: expected 5 fields, found 6";
    // A blank line is not skipped: it counts as a record with one empty field.
    QTest::newRow("blank line") << testa + "Roma,RM,H501,,\n\nRo,FE,H360,,\n"
                                << "line 3: expected 5 fields, found 1";
    QTest::newRow("empty name") << testa + ",RM,H501,,\n"
                                << "line 2: empty name";
    // One character over the limit; costruisce() has the accepted case of exactly 40.
    QTest::newRow("name of 41 characters")
        << testa + QByteArray(41, 'a') + ",AO,C592,,\n"
        << "line 2: the name \"" + QString(41, u'a') + "\" is longer than 40 characters";
    QTest::newRow("code of 3 characters") << testa + "Roma,RM,H50,,\n"
                                          << "line 2: the cadastral code \"H50\" is not 4";
    QTest::newRow("code of 5 characters") << testa + "Roma,RM,H5012,,\n"
                                          << "line 2: the cadastral code \"H5012\" is not 4";
    // The byte E8 is "è" in Latin-1. In UTF-8 it opens a three-byte sequence, which the comma
    // after it cannot continue.
    QTest::newRow("invalid UTF-8") << testa + "Agli\xe8,TO,A074,,\n"
                                   << "line 2: not valid UTF-8";
    QTest::newRow("first day not a date") << testa + "Roma,RM,H501,ieri,\n"
                                          << "line 2: \"ieri\" is not a yyyy-mm-dd date";
    QTest::newRow("last day in another format")
        << testa + "Alano di Piave,BL,A121,,22/01/2024\n"
        << "line 2: \"22/01/2024\" is not a yyyy-mm-dd date";
    // Well formed, but 2023 is not a leap year, so the check must look at the calendar and not
    // only at the pattern.
    QTest::newRow("a day that does not exist") << testa + "Roma,RM,H501,2023-02-29,\n"
                                               << "line 2: \"2023-02-29\" is not a yyyy-mm-dd date";
    QTest::newRow("date without leading zeros") << testa + "Roma,RM,H501,1884-9-11,\n"
                                                << "line 2: \"1884-9-11\" is not a yyyy-mm-dd date";
    QTest::newRow("last day before the first")
        << testa + "Abbadia Sopra Adda,CO,A002,1928-03-07,1863-02-23\n"
        << "line 2: valid until 1863-02-23, before its first day 1928-03-07";
}

void TestCostruisciComuni::rifiuti()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, errore);

    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    // The folder is shared by all the rows, and a catalogue left from before would fail the check
    // that nothing remains.
    QFile::remove(catalogo);
    const Esito esito = Esegui(csv, catalogo);
    QCOMPARE(esito.codice, 1);
    // Only a part of the message is compared, since some expected texts are just its beginning.
    QVERIFY2(esito.errori.contains(errore), qPrintable(esito.errori));
    // Nothing of the build left beside it.
    QCOMPARE(QDir(cartella_.path()).entryList({QStringLiteral("Comuni.mdb*")}, QDir::Files),
             QStringList());
}

void TestCostruisciComuni::costruisce()
{
    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QFile::remove(catalogo);
    // CRLF, no newline at the end, a name of exactly 40 characters, open
    // and closed validity.
    const QByteArray csv =
        "COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL\r\n"
        "Roma,RM,H501,1884-09-11,\r\n"
        "Challant S. Anselme e Challant S. Victor,AO,C592,1928-06-15,1946-09-28\r\n"
        "Agli\xc3\xa8,TO,A074,,";
    // The source starts with Roma and ends with Agliè; the rows expected below are in the opposite
    // order, so the builder must sort them and not keep the order of the file.
    const Esito esito = Esegui(csv, catalogo);
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QString());
    QVERIFY(QFile::exists(catalogo));
    // SQLite keeps its rollback journal under this name while it writes; none may remain beside a
    // finished catalogue.
    QVERIFY(!QFile::exists(catalogo + QStringLiteral("-journal")));

    // Empty days are stored as NULL, days as their text; the rows in the
    // catalogue's order.
    QCOMPARE(Righe(catalogo),
             (QStringList{
                 QString::fromUtf8("Agliè|A074|NULL|NULL"),
                 "Challant S. Anselme e Challant S. Victor|C592|'1928-06-15'|'1946-09-28'",
                 "Roma|H501|'1884-09-11'|NULL",
             }));
}

namespace {

// Starts with the UTF-8 byte order mark, EF BB BF, which the builder must accept before the first
// quoted column name.
const QByteArray IntestazioneArchivio =
    "\xEF\xBB\xBF\"ID\",\"DATAISTITUZIONE\",\"DATACESSAZIONE\",\"CODISTAT\",\"CODCATASTALE\","
    "\"DENOMINAZIONE_IT\",\"DENOMTRASLITTERATA\",\"ALTRADENOMINAZIONE\","
    "\"ALTRADENOMTRASLITTERATA\",\"ID_PROVINCIA\",\"IDPROVINCIAISTAT\",\"IDREGIONE\","
    "\"IDPREFETTURA\",\"STATO\",\"SIGLAPROVINCIA\",\"FONTE\",\"DATAULTIMOAGG\",\"COD_DENOM\"\n";

// Abano, then Abano Terme, as the archive of 2023 has them.
const QByteArray RecordArchivio =
    "12560,\"1866-11-19\",\"1924-11-13\",\"028001\",\"A001\",\"ABANO\",\"ABANO\",\"\",\"\",28,"
    "\"028\",\"05\",\"\",\"C\",\"PD\",\"\",\"2016-06-17\",\"028500\"\n"
    "1,\"1924-11-14\",\"9999-12-31\",\"028001\",\"A001\",\"ABANO TERME\",\"ABANO TERME\",\"\","
    "\"\",28,\"028\",\"05\",\"PD\",\"A\",\"PD\",\"\",\"2016-06-17\",\"\"\n";

} // namespace

void TestCostruisciComuni::archivioRifiutato_data()
{
    QTest::addColumn<QByteArray>("archivio");
    QTest::addColumn<QString>("errore");

    QTest::newRow("the catalogue's CSV given as the archive")
        << QByteArray("COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL\nRoma,RM,H501,,\n")
        << "sorgente.csv: riga 1: non è un archivio dei comuni";
    QTest::newRow("first day after the last")
        << IntestazioneArchivio + RecordArchivio +
               QByteArray(RecordArchivio).replace("\"1866-11-19\"", "\"1925-11-19\"")
        << "sorgente.csv: riga 4: il primo giorno 1925-11-19 viene dopo l'ultimo 1924-11-13";
    QTest::newRow("cut short") << IntestazioneArchivio + RecordArchivio.left(200)
                               << "sorgente.csv: riga 3: il record è troncato";
}

void TestCostruisciComuni::archivioRifiutato()
{
    QFETCH(QByteArray, archivio);
    QFETCH(QString, errore);

    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QFile::remove(catalogo);
    const Esito esito = Esegui(archivio, catalogo, QString());
    QCOMPARE(esito.codice, 1);
    QVERIFY2(esito.errori.contains(errore), qPrintable(esito.errori));
    // Nothing of the build left beside it.
    QCOMPARE(QDir(cartella_.path()).entryList({QStringLiteral("Comuni.mdb*")}, QDir::Files),
             QStringList());
}

// The archive's periods and the foreign states, an open day as NULL; the
// same rows through --elenco and --da-elenco.
void TestCostruisciComuni::costruisceDaArchivio()
{
    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QFile::remove(catalogo);
    const Esito esito = Esegui(IntestazioneArchivio + RecordArchivio, catalogo, QString());
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QString());
    // The capitals of the archive come out as "Abano Terme", and its last day 9999-12-31 as NULL.
    // The states checked further down are not in the two source records.
    const QStringList righe = Righe(catalogo);
    QCOMPARE(righe.mid(0, 2), (QStringList{"Abano|A001|'1866-11-19'|'1924-11-13'",
                                           "Abano Terme|A001|'1924-11-14'|NULL"}));
    QVERIFY(righe.contains("Francia|Z110|NULL|NULL"));
    QVERIFY(righe.contains("Cecoslovacchia|Z105|NULL|'1993-01-01'"));

    // Must be read before the next Esegui(), which replaces the archive in sorgente.csv with this
    // very CSV.
    const QByteArray csv = Elenco();
    QVERIFY2(csv.startsWith("COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL\n"
                            "Abano,PD,A001,1866-11-19,1924-11-13\n"
                            "Abano Terme,PD,A001,1924-11-14,\n"),
             csv.left(200).constData());
    const QString dalElenco = cartella_.filePath(QStringLiteral("DaElenco.mdb"));
    QCOMPARE(Esegui(csv, dalElenco).codice, 0);
    // Compares every row, foreign states included, so the trip through the CSV may lose no name,
    // code, day or position.
    QCOMPARE(Righe(dalElenco), righe);
}

// A place of two languages has a row of each name, the second one marked,
// each naming the other; the file records the archive's data date. The CSV
// of --elenco, which cannot mark a row, has the Italian names only.
void TestCostruisciComuni::secondiNomiEDataDati()
{
    // Updated on 2024-05-31, later than the 2016-06-17 of the two Abano records; that later day is
    // the one expected as DATA_DATI.
    const QByteArray bolzano =
        "3000,\"1927-01-12\",\"9999-12-31\",\"021008\",\"A952\",\"BOLZANO\",\"BOLZANO\","
        "\"BOZEN\",\"BOZEN\",21,\"021\",\"04\",\"BZ\",\"A\",\"BZ\",\"\",\"2024-05-31\",\"\"\n";
    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QFile::remove(catalogo);
    QCOMPARE(Esegui(IntestazioneArchivio + RecordArchivio + bolzano, catalogo, QString()).codice,
             0);
    QStringList righe;
    QString dataDati;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "lettura");
        db.setDatabaseName(catalogo);
        QVERIFY(db.open());
        QSqlQuery query(QStringLiteral("SELECT COMU_DESCR, COMU_ALTRO, COMU_SECONDA FROM Comuni "
                                       "WHERE COMU_COD = 'A952' ORDER BY rowid"),
                        db);
        while (query.next())
            righe << query.value(0).toString() + '|' + query.value(1).toString() + '|' +
                         query.value(2).toString();
        QSqlQuery data(QStringLiteral("SELECT VALORE FROM Informazioni WHERE CHIAVE = 'DATA_DATI'"),
                       db);
        if (data.next())
            dataDati = data.value(0).toString();
    }
    QSqlDatabase::removeDatabase("lettura");
    // The third part is COMU_SECONDA: empty for the Italian name, 1 for the second one.
    QCOMPARE(righe, (QStringList{"Bolzano|Bozen|", "Bozen|Bolzano|1"}));
    QCOMPARE(dataDati, QStringLiteral("2024-05-31"));

    const QByteArray csv = Elenco();
    // The newlines at both ends make this match a whole line, not a piece of a longer one.
    QVERIFY(csv.contains("\nBolzano,BZ,A952,1927-01-12,\n"));
    QVERIFY(!csv.contains("Bozen"));
}

void TestCostruisciComuni::immagineRifiutata_data()
{
    QTest::addColumn<QByteArray>("contenuto"); // of the catalogue file; empty: no places
    QTest::addColumn<QString>("errore");

    QTest::newRow("catalogue with no place") << QByteArray() << "the catalogue holds no place";
    // Only the file name is expected, not the reason that follows it.
    QTest::newRow("not a database") << QByteArray("COMU_DESCR\nRoma\n") << "Comuni.mdb: ";
}

// The image of a catalogue that cannot make one stops the build, and no
// source is left behind.
void TestCostruisciComuni::immagineRifiutata()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, errore);

    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    const QString immagine = cartella_.filePath(QStringLiteral("immagine.inc"));
    QFile::remove(catalogo);
    // Empty contents choose a real catalogue built from a header alone. That build must succeed
    // with code 0, so the refusal comes from the image step.
    if (contenuto.isEmpty()) {
        QCOMPARE(Esegui("COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL\n", catalogo).codice, 0);
    } else {
        QFile file(catalogo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
    }
    QProcess processo;
    processo.start(QStringLiteral(COSTRUISCI_COMUNI),
                   {QStringLiteral("--immagine"), catalogo, immagine});
    QVERIFY(processo.waitForFinished());
    QCOMPARE(processo.exitCode(), 1);
    const QString errori = QString::fromUtf8(processo.readAllStandardError());
    QVERIFY2(errori.contains(errore), qPrintable(errori));
    QVERIFY(!QFile::exists(immagine));
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCostruisciComuni)
#include "tst_costruisci_comuni.moc"
