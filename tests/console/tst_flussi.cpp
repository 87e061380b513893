#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The real sorvelo-cf and the streams it is given: every write checked (a full
// disk, a closed standard output), a line of a slow producer answered at once,
// and an output named by a descriptor written where it leads.
class TestFlussi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scritturaFallita_data();
    void scritturaFallita();
    void uscitaChiusaSenzaScrivervi();
    void rigaSubito_data();
    void rigaSubito();
    void uscitaSuDescrittore();
    void fileRiscritto();

private:
    struct Esito
    {
        int stato = -1;
        QByteArray uscita;
        QByteArray errori;
    };
    // Runs sorvelo-cf through the shell, whose redirections name the streams.
    Esito Esegui(const QString &argomentiERedirezioni, const QByteArray &ingresso = {});

    QTemporaryDir cartella_;
    QString persone_;
};

namespace {

const QByteArray Persone = "cognome;nome;data_nascita;sesso;luogo\n"
                           "Rossi;Mario;12/03/1985;M;Roma\n";
const QByteArray Calcolate = "cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
                             "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J;\n";

QByteArray Leggi(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(non leggibile)");
}

} // namespace

TestFlussi::Esito TestFlussi::Esegui(const QString &argomentiERedirezioni,
                                     const QByteArray &ingresso)
{
    QProcess processo;
    processo.setWorkingDirectory(cartella_.path());
    processo.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec '%1' %2").arg(QStringLiteral(SORVELO_CF), argomentiERedirezioni)});
    if (!processo.waitForStarted())
        return {};
    processo.write(ingresso);
    processo.closeWriteChannel();
    if (!processo.waitForFinished(60000))
        return {};
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardOutput(), processo.readAllStandardError()};
}

void TestFlussi::initTestCase()
{
    QVERIFY(cartella_.isValid());
    persone_ = cartella_.filePath(QStringLiteral("persone.csv"));
    QFile file(persone_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Persone);
}

void TestFlussi::scritturaFallita_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QString>("errore");

    const QString pieno = QStringLiteral(
        "sorvelo-cf: scrittura non riuscita sullo standard output: spazio esaurito sul "
        "dispositivo\n");
    const QString chiuso = QStringLiteral("lo standard output è chiuso\n");
    const QString calcola =
        QStringLiteral("calcola --cognome Rossi --nome Mario --data 12/03/1985 --sesso M "
                       "--luogo Roma");
    // Enough codes that the output is written in many blocks.
    const QByteArray codici = QByteArray("RSSMRA85C12H501J\n").repeated(200000);

    QTest::newRow("calcola, full disk") << calcola + " >/dev/full" << QByteArray() << pieno;
    QTest::newRow("verifica of one code, full disk")
        << "verifica RSSMRA85C12H501J >/dev/full" << QByteArray() << pieno;
    QTest::newRow("verifica of many codes, full disk") << "verifica >/dev/full" << codici << pieno;
    QTest::newRow("elenco of one row, full disk") << "elenco >/dev/full" << Persone << pieno;
    QTest::newRow("--help, full disk") << "--help >/dev/full" << QByteArray() << pieno;
    QTest::newRow("calcola, closed") << calcola + " >&-" << QByteArray() << chiuso;
    QTest::newRow("verifica, closed") << "verifica >&-" << codici << chiuso;
    QTest::newRow("elenco, closed") << "elenco >&-" << Persone << chiuso;
}

// A write that fails is an error, whatever its size: never a success with
// nothing, or half, written.
void TestFlussi::scritturaFallita()
{
    QFETCH(QString, comando);
    QFETCH(QByteArray, ingresso);
    QFETCH(QString, errore);
    const Esito e = Esegui(comando, ingresso);
    QCOMPARE(e.stato, 2);
    QVERIFY2(QString::fromUtf8(e.errori).endsWith(errore), e.errori.constData());
}

// A closed standard output is no fault for a run that writes elsewhere.
void TestFlussi::uscitaChiusaSenzaScrivervi()
{
    const Esito e = Esegui(QStringLiteral("elenco --output calcolate.csv persone.csv >&-"));
    QCOMPARE(e.stato, 0);
    QCOMPARE(Leggi(cartella_.filePath(QStringLiteral("calcolate.csv"))), Calcolate);
}

// A line from a producer that has not finished is answered before the next
// comes: the program's answer is read while its input is still open.
void TestFlussi::rigaSubito_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QByteArray>("scritto");
    QTest::addColumn<QByteArray>("atteso"); // what the answer ends with

    QTest::newRow("verifica") << "verifica" << QByteArray("RSSMRA85C12H501J\n")
                              << QByteArray("\tRoma\tRM\n");
    QTest::newRow("elenco") << "elenco" << Persone << QByteArray(";RSSMRA85C12H501J;\n");
}

void TestFlussi::rigaSubito()
{
    QFETCH(QString, comando);
    QFETCH(QByteArray, scritto);
    QFETCH(QByteArray, atteso);
    QProcess processo;
    processo.start(QStringLiteral(SORVELO_CF), {comando});
    QVERIFY(processo.waitForStarted());
    processo.write(scritto);
    QByteArray letto;
    while (!letto.endsWith(atteso) && processo.waitForReadyRead(30000))
        letto += processo.readAllStandardOutput();
    QVERIFY2(letto.endsWith(atteso), letto.constData());
    QCOMPARE(processo.state(), QProcess::Running);
    processo.closeWriteChannel();
    QVERIFY(processo.waitForFinished());
    QCOMPARE(processo.exitCode(), 0);
}

// --output /dev/stdout writes to what standard output leads to, here a file:
// no file renamed over it, nothing left beside it.
void TestFlussi::uscitaSuDescrittore()
{
    const QString uscita = cartella_.filePath(QStringLiteral("stdout.csv"));
    const Esito e = Esegui(QStringLiteral("elenco --output /dev/stdout persone.csv >stdout.csv"));
    QCOMPARE(e.stato, 0);
    QCOMPARE(Leggi(uscita), Calcolate);
    QVERIFY(QFileInfo(QStringLiteral("/dev/stdout")).isSymLink() ||
            !QFileInfo(QStringLiteral("/dev/stdout")).isFile());
}

// A file rewritten by --output keeps its mode; a second name it had keeps the
// earlier content, and the run says so.
void TestFlussi::fileRiscritto()
{
    const QString uscita = cartella_.filePath(QStringLiteral("riscritto.csv"));
    const QString altroNome = cartella_.filePath(QStringLiteral("altro-nome.csv"));
    QFile::remove(uscita);
    QFile::remove(altroNome);
    QVERIFY(QFile::copy(persone_, uscita));
    QVERIFY(QFile::setPermissions(uscita, QFile::ReadOwner | QFile::WriteOwner));

    Esito e = Esegui(QStringLiteral("elenco --output riscritto.csv persone.csv"));
    QCOMPARE(e.stato, 0);
    QCOMPARE(Leggi(uscita), Calcolate);
    struct stat modo;
    QCOMPARE(::stat(QFile::encodeName(uscita).constData(), &modo), 0);
    QCOMPARE(modo.st_mode & 0777, mode_t(0600));

    QVERIFY(::link(QFile::encodeName(uscita).constData(),
                   QFile::encodeName(altroNome).constData()) == 0);
    e = Esegui(QStringLiteral("elenco --output riscritto.csv persone.csv"));
    QCOMPARE(e.stato, 0);
    QVERIFY2(e.errori.contains("collegamenti fisici"), e.errori.constData());
    QCOMPARE(Leggi(altroNome), Calcolate);
    QCOMPARE(Leggi(uscita), Calcolate);
}

QTEST_GUILESS_MAIN(TestFlussi)
#include "tst_flussi.moc"
