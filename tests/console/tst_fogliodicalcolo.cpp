#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A list of persons as a real spreadsheet program saves it: LibreOffice Calc,
// headless, makes a workbook of it, then saves that as an Italian office
// does (Windows-1252 with ";", and Excel's "Testo Unicode", UTF-16 with tabs);
// the real sorvelo-cf computes each file and writes it back in its own form,
// which Calc then reads as the same cells with the two columns added; and the
// workbooks Calc saves, .xlsx and .ods, written back as workbooks.
class TestFoglioDiCalcolo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void salvatoDalFoglio_data();
    void salvatoDalFoglio();
    void cartella_data();
    void cartella();

private:
    // Runs Calc headless with a profile of its own and Italian settings;
    // Calc exits 0 even when it fails, so the caller checks the file made.
    bool Calc(const QStringList &argomenti);
    QString Percorso(const QString &nome) const { return cartella_.filePath(nome); }

    QTemporaryDir cartella_;
    QTemporaryDir profilo_;
};

namespace {

const QByteArray Persone = "cognome;nome;data_nascita;sesso;luogo\n"
                           "Rossi;Mario;12/03/1985;M;Roma\n"
                           "Bianchi;Gianfranco;01/07/1970;M;Cant\xC3\xB9\n"
                           "D\xE2\x80\x99"
                           "Amico;Anna;05/01/1990;F;Nard\xC3\xB2\n";
// The same in UTF-8 with the two columns, as Calc reads the result back.
const QByteArray Calcolate = "cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
                             "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J;\n"
                             "Bianchi;Gianfranco;01/07/1970;M;Cant\xC3\xB9;BNCGFR70L01B639L;\n"
                             "D\xE2\x80\x99"
                             "Amico;Anna;05/01/1990;F;Nard\xC3\xB2;DMCNNA90A45F842Z;\n";

// Calc's CSV filter: separator, quote, encoding (76 UTF-8, 1 Windows-1252,
// 65535 UTF-16), first line, then how cells are written.
QString Filtro(int separatore, int codifica)
{
    return QStringLiteral("Text - txt - csv (StarCalc):%1,34,%2,1,,0,false,true,true")
        .arg(separatore)
        .arg(codifica);
}

QByteArray Leggi(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool TestFoglioDiCalcolo::Calc(const QStringList &argomenti)
{
    QProcess calc;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    calc.setProcessEnvironment(ambiente);
    calc.setWorkingDirectory(cartella_.path());
    calc.start(QStringLiteral("soffice"),
               QStringList{QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(profilo_.path()).toString(),
                           QStringLiteral("--headless")} +
                   argomenti);
    return calc.waitForFinished(120000) && calc.exitStatus() == QProcess::NormalExit;
}

void TestFoglioDiCalcolo::initTestCase()
{
    QVERIFY(cartella_.isValid() && profilo_.isValid());
    QFile persone(Percorso(QStringLiteral("persone.csv")));
    QVERIFY(persone.open(QIODevice::WriteOnly));
    persone.write(Persone);
    persone.close();
    // The list opened in Calc (dates read as dates) and saved as a workbook.
    QVERIFY(
        Calc({QStringLiteral("--infilter=Text - txt - csv (StarCalc):59,34,76,1,,1040"),
              QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"),
              QStringLiteral("libro"), QStringLiteral("persone.csv")}));
    QVERIFY2(!Leggi(Percorso(QStringLiteral("libro/persone.xlsx"))).isEmpty(),
             "Calc wrote no workbook");
    QVERIFY(Calc({QStringLiteral("--infilter=Text - txt - csv (StarCalc):59,34,76,1,,1040"),
                  QStringLiteral("--convert-to"), QStringLiteral("ods"), QStringLiteral("--outdir"),
                  QStringLiteral("libro"), QStringLiteral("persone.csv")}));
    QVERIFY2(!Leggi(Percorso(QStringLiteral("libro/persone.ods"))).isEmpty(),
             "Calc wrote no workbook");
}

void TestFoglioDiCalcolo::salvatoDalFoglio_data()
{
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QString>("formato"); // Calc's format for --convert-to
    QTest::addColumn<int>("separatore");
    QTest::addColumn<int>("codifica");
    QTest::addColumn<QByteArray>("segno"); // bytes of "ù" in that encoding

    QTest::newRow("Windows-1252, semicolons") << "cp1252"
                                              << "csv" << 59 << 1 << QByteArray("\xF9");
    QTest::newRow("UTF-16 with tabs (Testo Unicode)")
        << "utf16"
        << "txt" << 9 << 65535 << QByteArray("\xF9\x00", 2);
}

void TestFoglioDiCalcolo::salvatoDalFoglio()
{
    QFETCH(QString, cartella);
    QFETCH(QString, formato);
    QFETCH(int, separatore);
    QFETCH(int, codifica);
    QFETCH(QByteArray, segno);
    QVERIFY(Calc({QStringLiteral("--convert-to"), formato + u':' + Filtro(separatore, codifica),
                  QStringLiteral("--outdir"), cartella, QStringLiteral("libro/persone.xlsx")}));
    const QString salvato = Percorso(cartella + QStringLiteral("/persone.") + formato);
    const QByteArray ingresso = Leggi(salvato);
    QVERIFY2(ingresso.contains(segno), "Calc did not save the list in that encoding");

    // sorvelo-cf reads it and writes it back in the same encoding.
    const QString risultato = Percorso(cartella + QStringLiteral("/codici.") + formato);
    QProcess cf;
    cf.start(QStringLiteral(SORVELO_CF),
             {QStringLiteral("elenco"), QStringLiteral("--output"), risultato, salvato});
    QVERIFY(cf.waitForFinished(60000));
    QCOMPARE(cf.exitCode(), 0);
    const QByteArray scritto = Leggi(risultato);
    QVERIFY2(scritto.contains(segno), scritto.toHex().constData());
    QCOMPARE(scritto.left(2) == "\xFF\xFE", ingresso.left(2) == "\xFF\xFE");

    // Calc reads the result as the input's cells and the two columns.
    QVERIFY(Calc({QStringLiteral("--infilter=Text - txt - csv (StarCalc):%1,34,%2,1,,1040")
                      .arg(separatore)
                      .arg(codifica),
                  QStringLiteral("--convert-to"), QStringLiteral("csv:") + Filtro(59, 76),
                  QStringLiteral("--outdir"), cartella + QStringLiteral("/riletto"), risultato}));
    QCOMPARE(Leggi(Percorso(cartella + QStringLiteral("/riletto/codici.csv"))), Calcolate);
}

void TestFoglioDiCalcolo::cartella_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("nome"); // the name the workbook is given

    QTest::newRow("xlsx") << "xlsx"
                          << "persone.xlsx";
    QTest::newRow("ods") << "ods"
                         << "persone.ods";
    // Told by its content: a workbook named as a CSV is read as a workbook.
    QTest::newRow("xlsx named .csv") << "xlsx"
                                     << "elenco.csv";
}

// A workbook Calc saved, computed by sorvelo-cf and written back as a
// workbook of the same kind, which Calc opens as the input's cells (dates
// still dates) and the two columns.
void TestFoglioDiCalcolo::cartella()
{
    QFETCH(QString, formato);
    QFETCH(QString, nome);
    const QString cartella = QStringLiteral("cartella-") + QTest::currentDataTag();
    QVERIFY(QDir(cartella_.path()).mkpath(cartella));
    const QString ingresso = Percorso(cartella + u'/' + nome);
    QVERIFY(QFile::copy(Percorso(QStringLiteral("libro/persone.") + formato), ingresso));
    const QString risultato = Percorso(cartella + QStringLiteral("/codici.") + formato);
    QProcess cf;
    cf.start(QStringLiteral(SORVELO_CF),
             {QStringLiteral("elenco"), QStringLiteral("--output"), risultato, ingresso});
    QVERIFY(cf.waitForFinished(60000));
    QVERIFY2(cf.exitCode() == 0, cf.readAllStandardError().constData());

    QVERIFY(Calc({QStringLiteral("--convert-to"), QStringLiteral("csv:") + Filtro(59, 76),
                  QStringLiteral("--outdir"), cartella + QStringLiteral("/riletto"), risultato}));
    QCOMPARE(Leggi(Percorso(cartella + QStringLiteral("/riletto/codici.csv"))), Calcolate);
}

QTEST_GUILESS_MAIN(TestFoglioDiCalcolo)
#include "tst_fogliodicalcolo.moc"
