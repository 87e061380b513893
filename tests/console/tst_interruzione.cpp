#include "rimozionesusegnale.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace sorvelo;

// A run of elenco interrupted by a signal: the earlier output stays as it was
// and no temporary file is left beside it.
class TestInterruzione : public QObject
{
    Q_OBJECT

private slots:
    void segnaleRimuoveIlTemporaneo_data();
    void segnaleRimuoveIlTemporaneo();
    void elencoInterrotto();
};

void TestInterruzione::segnaleRimuoveIlTemporaneo_data()
{
    QTest::addColumn<int>("segnale");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGPIPE") << SIGPIPE;
}

// A named temporary file, as QSaveFile writes where the file system has no
// unnamed ones: a child process guards it and receives the signal.
void TestInterruzione::segnaleRimuoveIlTemporaneo()
{
    QFETCH(int, segnale);
    QTemporaryDir cartella;
    const QString nome = cartella.filePath(QStringLiteral("uscita.csv.Ab12Cd"));
    QFile temporaneo(nome);
    QVERIFY(temporaneo.open(QIODevice::WriteOnly));

    const pid_t figlio = fork();
    QVERIFY(figlio >= 0);
    if (figlio == 0) {
        RimozioneSuSegnale rimozione;
        rimozione.Sorveglia(temporaneo);
        raise(segnale);
        _exit(0); // reached only if the signal did not end the process
    }
    int stato = 0;
    QCOMPARE(waitpid(figlio, &stato, 0), figlio);
    QVERIFY2(WIFSIGNALED(stato), "the process must end by the signal itself");
    QCOMPARE(WTERMSIG(stato), segnale);
    QVERIFY2(!QFile::exists(nome), qPrintable(nome));
}

// The real program on a list long enough to be still writing when SIGINT
// comes.
void TestInterruzione::elencoInterrotto()
{
    QTemporaryDir ingressi;
    QTemporaryDir uscite;
    const QString ingresso = ingressi.filePath(QStringLiteral("persone.csv"));
    const QString uscita = uscite.filePath(QStringLiteral("calcolate.csv"));
    {
        QFile file(ingresso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("cognome;nome;data_nascita;sesso;luogo;provincia\n");
        const QByteArray righe = QByteArray("Rossi;Mario;12/03/1985;M;Roma;RM\n").repeated(10000);
        for (int i = 0; i < 200; ++i)
            file.write(righe);
        QFile precedente(uscita);
        QVERIFY(precedente.open(QIODevice::WriteOnly));
        precedente.write("un'uscita precedente\n");
    }

    QProcess processo;
    processo.start(QStringLiteral(SORVELO_CF),
                   {QStringLiteral("elenco"), QStringLiteral("--output"), uscita, ingresso});
    QVERIFY(processo.waitForStarted());
    // It writes once a descriptor of its own points into the output's folder.
    const auto scrive = [&] {
        for (int d = 0; d < 64; ++d) {
            const QByteArray collegamento =
                QStringLiteral("/proc/%1/fd/%2").arg(processo.processId()).arg(d).toLocal8Bit();
            char destinazione[4096];
            const ssize_t n = readlink(collegamento.constData(), destinazione, sizeof destinazione);
            if (n > 0 &&
                QFile::decodeName(QByteArray(destinazione, n)).startsWith(uscite.path() + u'/'))
                return true;
        }
        return false;
    };
    QDeadlineTimer limite(20000);
    while (!scrive() && !processo.waitForFinished(1) && !limite.hasExpired()) {
    }
    QVERIFY2(processo.state() == QProcess::Running, processo.readAllStandardError());
    kill(pid_t(processo.processId()), SIGINT);
    QVERIFY(processo.waitForFinished());

    QCOMPARE(processo.exitStatus(), QProcess::CrashExit);
    QFile precedente(uscita);
    QVERIFY(precedente.open(QIODevice::ReadOnly));
    QCOMPARE(precedente.readAll(), QByteArray("un'uscita precedente\n"));
    QCOMPARE(QDir(uscite.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("calcolate.csv")});
}

QTEST_GUILESS_MAIN(TestInterruzione)
#include "tst_interruzione.moc"
