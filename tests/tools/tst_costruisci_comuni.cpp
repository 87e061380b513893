#include "costruttorecatalogo.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Runs the catalogue builder as the build runs it: a malformed CSV must stop
// the build with a message naming the line, and leave no catalogue behind.
class TestCostruisciComuni : public QObject
{
    Q_OBJECT

private slots:
    void rifiuti_data();
    void rifiuti();
    void costruisce();
    void immagineRifiutata_data();
    void immagineRifiutata();

private:
    struct Esito
    {
        int codice = -1;
        QString errori;
    };
    Esito Esegui(const QByteArray &csv, const QString &catalogo);
    QTemporaryDir cartella_;
};

TestCostruisciComuni::Esito TestCostruisciComuni::Esegui(const QByteArray &csv,
                                                         const QString &catalogo)
{
    const QString percorsoCsv = cartella_.filePath(QStringLiteral("comuni.csv"));
    QFile file(percorsoCsv);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(csv);
    file.close();
    QProcess processo;
    processo.start(QStringLiteral(COSTRUISCI_COMUNI), {percorsoCsv, catalogo});
    if (!processo.waitForFinished())
        return {};
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardError())};
}

void TestCostruisciComuni::rifiuti_data()
{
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
    QTest::newRow("blank line") << testa + "Roma,RM,H501,,\n\nRo,FE,H360,,\n"
                                << "line 3: expected 5 fields, found 1";
    QTest::newRow("empty name") << testa + ",RM,H501,,\n"
                                << "line 2: empty name";
    QTest::newRow("name of 41 characters")
        << testa + QByteArray(41, 'a') + ",AO,C592,,\n"
        << "line 2: the name \"" + QString(41, u'a') + "\" is longer than 40 characters";
    QTest::newRow("code of 3 characters") << testa + "Roma,RM,H50,,\n"
                                          << "line 2: the cadastral code \"H50\" is not 4";
    QTest::newRow("code of 5 characters") << testa + "Roma,RM,H5012,,\n"
                                          << "line 2: the cadastral code \"H5012\" is not 4";
    QTest::newRow("invalid UTF-8") << testa + "Agli\xe8,TO,A074,,\n"
                                   << "line 2: not valid UTF-8";
    QTest::newRow("first day not a date") << testa + "Roma,RM,H501,ieri,\n"
                                          << "line 2: \"ieri\" is not a yyyy-mm-dd date";
    QTest::newRow("last day in another format")
        << testa + "Alano di Piave,BL,A121,,22/01/2024\n"
        << "line 2: \"22/01/2024\" is not a yyyy-mm-dd date";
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
    QFile::remove(catalogo);
    const Esito esito = Esegui(csv, catalogo);
    QCOMPARE(esito.codice, 1);
    QVERIFY2(esito.errori.contains(errore), qPrintable(esito.errori));
    QVERIFY(!QFile::exists(catalogo));
    QVERIFY(!QFile::exists(catalogo + QStringLiteral(".nuovo")));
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
    const Esito esito = Esegui(csv, catalogo);
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QString());
    QVERIFY(QFile::exists(catalogo));
    QVERIFY(!QFile::exists(catalogo + QStringLiteral("-journal")));

    // Empty days are stored as NULL, days as their text; the rows in the
    // catalogue's order.
    QStringList righe;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "lettura");
        db.setDatabaseName(catalogo);
        QVERIFY(db.open());
        QSqlQuery query(QStringLiteral("SELECT COMU_DESCR, COMU_COD, quote(COMU_DAL), "
                                       "quote(COMU_AL) FROM Comuni ORDER BY rowid"),
                        db);
        while (query.next())
            righe << QStringList{query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toString()}
                         .join(u'|');
    }
    QSqlDatabase::removeDatabase("lettura");
    QCOMPARE(righe, (QStringList{
                        QString::fromUtf8("Agliè|A074|NULL|NULL"),
                        "Challant S. Anselme e Challant S. Victor|C592|'1928-06-15'|'1946-09-28'",
                        "Roma|H501|'1884-09-11'|NULL",
                    }));
}

void TestCostruisciComuni::immagineRifiutata_data()
{
    QTest::addColumn<QByteArray>("contenuto"); // of the catalogue file; empty: no places
    QTest::addColumn<QString>("errore");

    QTest::newRow("catalogue with no place") << QByteArray() << "the catalogue holds no place";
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

QTEST_GUILESS_MAIN(TestCostruisciComuni)
#include "tst_costruisci_comuni.moc"
