#include "costruttorecatalogo.h"

#include <QFile>
#include <QProcess>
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

    const QByteArray testa = "COMU_DESCR,COMU_PROV,COMU_COD\n";
    QTest::newRow("empty file") << QByteArray() << "line 1: the header must be";
    QTest::newRow("wrong header") << QByteArray("NOME,PROV,COD\nRoma,RM,H501\n")
                                  << "line 1: the header must be";
    QTest::newRow("two fields") << testa + "Roma,RM,H501\nRo,FE\n"
                                << "line 3: expected 3 fields, found 2";
    QTest::newRow("four fields") << testa + "Roma,RM,H501,X\n"
                                 << "line 2: expected 3 fields, found 4";
    QTest::newRow("blank line") << testa + "Roma,RM,H501\n\nRo,FE,H360\n"
                                << "line 3: expected 3 fields, found 1";
    QTest::newRow("empty name") << testa + ",RM,H501\n"
                                << "line 2: empty name";
    QTest::newRow("code of 3 characters") << testa + "Roma,RM,H50\n"
                                          << "line 2: the cadastral code \"H50\" is not 4";
    QTest::newRow("code of 5 characters") << testa + "Roma,RM,H5012\n"
                                          << "line 2: the cadastral code \"H5012\" is not 4";
    QTest::newRow("invalid UTF-8") << testa + "Agli\xe8,TO,A074\n"
                                   << "line 2: not valid UTF-8";
}

void TestCostruisciComuni::rifiuti()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, errore);

    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QFile::remove(catalogo);
    const Esito esito = Esegui(csv, catalogo);
    QVERIFY(esito.codice > 0);
    QVERIFY2(esito.errori.contains(errore), qPrintable(esito.errori));
    QVERIFY(!QFile::exists(catalogo));
    QVERIFY(!QFile::exists(catalogo + QStringLiteral(".nuovo")));
}

void TestCostruisciComuni::costruisce()
{
    const QString catalogo = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QFile::remove(catalogo);
    const Esito esito =
        Esegui("COMU_DESCR,COMU_PROV,COMU_COD\r\nRoma,RM,H501\r\nAgli\xc3\xa8,TO,A074", catalogo);
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QString());
    QVERIFY(QFile::exists(catalogo));
    QVERIFY(!QFile::exists(catalogo + QStringLiteral("-journal")));

    QList<sorvelo::RigaComune> righe;
    QString errore;
    QVERIFY(sorvelo::CostruttoreCatalogo::LeggiCsv(
        "COMU_DESCR,COMU_PROV,COMU_COD\r\nRoma,RM,H501\r\nAgli\xc3\xa8,TO,A074", righe, errore));
    QCOMPARE(righe.size(), 2);
    QCOMPARE(righe[1].descr, QString::fromUtf8("Agliè"));
}

QTEST_GUILESS_MAIN(TestCostruisciComuni)
#include "tst_costruisci_comuni.moc"
