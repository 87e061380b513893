/*
 * Runs a private CUPS scheduler and drives it through the command-line tools. Avvia checks the
 * rights and programs needed, writes the folders and settings, points CUPS_SERVER at the private
 * socket and polls until the scheduler answers. The queue methods need that done first, and
 * AggiungiCoda must come before those that name the queue. They go through Esegui, which returns
 * an empty text on success and a reason otherwise. AttendiPdf picks the printed files up from
 * CartellaPdf, and the destructor stops the scheduler.
 */
#include "cupsprivato.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvelo::test {

namespace {

const QString PpdCupsPdf = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString BackendCupsPdf = QStringLiteral("/usr/lib/cups/backend/cups-pdf");

// Looks in the system folders first, because cupsd and the administration tools may lie in sbin
// folders that a user's PATH lacks, then falls back on PATH. The result is empty when neither has
// the program.
QString Trova(const QString &nome)
{
    const QString trovato = QStandardPaths::findExecutable(
        nome, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"),
               QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")});
    return trovato.isEmpty() ? QStandardPaths::findExecutable(nome) : trovato;
}

bool Scrivi(const QString &percorso, const QString &testo)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() returns a count of bytes, so the comparison is with the length in UTF-8, not in
    // characters; a short write counts as a failure.
    return file.write(testo.toUtf8()) == testo.toUtf8().size();
}

} // namespace

// The process id keeps the queues of simultaneous runs apart and lets Avvia recognise leftover
// settings: process 1234 uses the queue SorveloProva1234.
CupsPrivato::CupsPrivato()
    : cartella_(QDir::tempPath() + QStringLiteral("/sorvelo-cups-XXXXXX"))
    , coda_(QStringLiteral("SorveloProva%1").arg(QCoreApplication::applicationPid()))
{
}

CupsPrivato::~CupsPrivato()
{
    // The scheduler gets SIGTERM and 10 s to end in order before it is killed. The temporary
    // folder goes only after this body, when cartella_ is destroyed, so cupsd is no longer working
    // in it.
    if (scheduler_.state() != QProcess::NotRunning) {
        scheduler_.terminate();
        if (!scheduler_.waitForFinished(10000)) {
            scheduler_.kill();
            scheduler_.waitForFinished(5000);
        }
    }
    // This file lies outside the temporary folder, so nothing else here would remove it at the end
    // of the run.
    if (!confCupsPdf_.isEmpty())
        QFile::remove(confCupsPdf_);
}

QString CupsPrivato::CartellaPdf() const
{
    return cartella_.filePath(QStringLiteral("pdf"));
}

QString CupsPrivato::Avvia()
{
    // The requirements are checked before any file is written or process started, so a missing one
    // leaves nothing to undo.
    if (::geteuid() != 0)
        return QStringLiteral("the CUPS scheduler and the cups-pdf backend need root");
    cupsd_ = Trova(QStringLiteral("cupsd"));
    if (cupsd_.isEmpty())
        return QStringLiteral("cupsd is not installed (Debian package cups)");
    for (const char *strumento : {"lpadmin", "lpstat", "cupsenable", "cupsdisable"}) {
        if (Trova(QString::fromLatin1(strumento)).isEmpty())
            return QStringLiteral("%1 is not installed (Debian package cups-client)")
                .arg(QString::fromLatin1(strumento));
    }
    if (!QFileInfo::exists(BackendCupsPdf) || !QFileInfo::exists(PpdCupsPdf))
        return QStringLiteral("cups-pdf is not installed (Debian package printer-driver-cups-pdf)");
    if (!cartella_.isValid())
        return QStringLiteral("no temporary folder: ") + cartella_.errorString();

    // The filters run as the unprivileged user lp: they must reach the spool
    // and write temporary files.
    const QString radice = cartella_.path();
    ::chmod(QFile::encodeName(radice).constData(), 0755);
    // QTemporaryDir gives access to its owner alone, hence the chmod calls, which the umask does
    // not trim as it does the mode of a new folder. After the loop tmp gets 01777: everyone may
    // write there, but the sticky bit lets users delete only their own files.
    for (const char *sotto : {"etc", "spool", "tmp", "cache", "state", "pdf"}) {
        const QString percorso = cartella_.filePath(QString::fromLatin1(sotto));
        if (!QDir().mkpath(percorso))
            return QStringLiteral("cannot create ") + percorso;
        ::chmod(QFile::encodeName(percorso).constData(), 0755);
    }
    ::chmod(QFile::encodeName(cartella_.filePath(QStringLiteral("tmp"))).constData(), 01777);

    // Left behind by a run of this test that was killed: its process is gone.
    const QDir etc(QStringLiteral("/etc/cups"));
    for (const QString &vecchio :
         etc.entryList({QStringLiteral("cups-pdf-SorveloProva*.conf")}, QDir::Files)) {
        // From cups-pdf-SorveloProva1234.conf the first section leaves 1234.conf and the second
        // 1234.
        const QString pid = vecchio.section(QStringLiteral("SorveloProva"), 1).section(u'.', 0, 0);
        // An id still present in /proc may belong to another run in progress, so its file stays.
        if (!QFileInfo::exists(QStringLiteral("/proc/") + pid))
            QFile::remove(etc.filePath(vecchio));
    }

    // cups-pdf reads the settings of the queue named in its device URI from
    // this fixed place; the only setting is where the PDF files go.
    confCupsPdf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(coda_);
    if (!Scrivi(confCupsPdf_, QStringLiteral("Out %1\n").arg(CartellaPdf()))) {
        const QString errore = QStringLiteral("cannot write ") + confCupsPdf_;
        // Cleared so that the destructor does not try to remove a file that could not be written.
        confCupsPdf_.clear();
        return errore;
    }

    const QString presa = cartella_.filePath(QStringLiteral("cups.sock"));
    const QString confCupsd = cartella_.filePath(QStringLiteral("etc/cupsd.conf"));
    const QString confFile = cartella_.filePath(QStringLiteral("etc/cups-files.conf"));
    // Location and policy allow every operation without a password, so the administration tools
    // need not ask for one. With abort-job a job that fails is dropped; it neither stays in the
    // queue for a retry nor stops the queue, which would keep LavoriInCoda true.
    const bool scritti =
        Scrivi(confCupsd,
               QStringLiteral("LogLevel warn\n"
                              "Listen %1\n"
                              "Browsing No\n"
                              "WebInterface No\n"
                              "ErrorPolicy abort-job\n"
                              "DefaultAuthType None\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n"
                              "  JobPrivateAccess default\n  JobPrivateValues default\n"
                              "  SubscriptionPrivateAccess default\n"
                              "  SubscriptionPrivateValues default\n"
                              "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                              "</Policy>\n")
                   .arg(presa)) &&
        Scrivi(confFile, QStringLiteral("ServerRoot %1/etc\n"
                                        "RequestRoot %1/spool\n"
                                        "TempDir %1/tmp\n"
                                        "CacheDir %1/cache\n"
                                        "StateDir %1/state\n"
                                        "ErrorLog %1/error_log\n"
                                        "AccessLog %1/access_log\n"
                                        "PageLog %1/page_log\n"
                                        "SystemGroup root\n")
                             .arg(radice));
    if (!scritti)
        return QStringLiteral("cannot write the scheduler's configuration in ") + radice;

    // Every CUPS client of this process and of its children talks to this
    // scheduler only; a printer chosen through the environment would win
    // over the scheduler's default.
    qputenv("CUPS_SERVER", QFile::encodeName(presa));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");

    // In the foreground, so that this process owns it and stops it by its PID.
    scheduler_.setProgram(cupsd_);
    // Both configuration files are named, because cupsd would otherwise take its default ones.
    scheduler_.setArguments(
        {QStringLiteral("-f"), QStringLiteral("-c"), confCupsd, QStringLiteral("-s"), confFile});
    // Should this test die without stopping it, the scheduler stops too.
    scheduler_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    scheduler_.setStandardOutputFile(cartella_.filePath(QStringLiteral("cupsd.log")));
    scheduler_.start();
    if (!scheduler_.waitForStarted(10000))
        return QStringLiteral("cupsd could not be started: ") + scheduler_.errorString();

    // A started process may not have opened its socket yet, so lpstat is asked again until it
    // reports a running scheduler. Its errors are ignored here, being normal during start-up.
    QDeadlineTimer scadenza(30000);
    while (!scadenza.hasExpired()) {
        QString stato;
        Esegui(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &stato);
        if (stato.startsWith(QStringLiteral("scheduler is running")))
            return {};
        // Also the pause between two questions: returns early if cupsd ends.
        if (scheduler_.waitForFinished(100) || scheduler_.state() == QProcess::NotRunning) {
            // waitForFinished is also false for a process that had already ended, which is why the
            // state is tested as well.
            QFile log(cartella_.filePath(QStringLiteral("cupsd.log")));
            log.open(QIODevice::ReadOnly);
            return QStringLiteral("cupsd stopped at once: ") + QString::fromUtf8(log.readAll()) +
                   Registro();
        }
    }
    return QStringLiteral("cupsd did not answer within 30 s");
}

// When uscita is given it receives the standard output even if the command exits with an error; it
// is left untouched if the command did not start or did not finish.
QString CupsPrivato::Esegui(const QString &programma, const QStringList &argomenti, QString *uscita)
{
    QProcess processo;
    processo.start(Trova(programma), argomenti);
    if (!processo.waitForStarted(10000))
        return programma + QStringLiteral(" could not be started");
    if (!processo.waitForFinished(30000)) {
        processo.kill();
        processo.waitForFinished(5000);
        return programma + QStringLiteral(" did not finish within 30 s");
    }
    if (uscita)
        *uscita = QString::fromUtf8(processo.readAllStandardOutput());
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(programma, argomenti.join(u' '),
                 QString::fromUtf8(processo.readAllStandardError()));
    return {};
}

QString CupsPrivato::AggiungiCoda()
{
    // cups-pdf finds its settings by the queue name at the end of the device URI, so that name
    // must match the file Avvia wrote. -E has to follow -p: there it enables the queue and makes
    // it accept jobs, while before it would ask for encryption.
    return Esegui(QStringLiteral("lpadmin"),
                  {QStringLiteral("-p"), coda_, QStringLiteral("-v"),
                   QStringLiteral("cups-pdf:/") + coda_, QStringLiteral("-E"), QStringLiteral("-P"),
                   PpdCupsPdf, QStringLiteral("-o"), QStringLiteral("printer-is-shared=false")});
}

QString CupsPrivato::RendiPredefinita()
{
    // As root this sets the scheduler's default, not a personal one.
    return Esegui(QStringLiteral("lpadmin"), {QStringLiteral("-d"), coda_});
}

QString CupsPrivato::SospendiCoda()
{
    // A disabled queue still accepts jobs and holds them, so LavoriInCoda stays true until
    // RiprendiCoda lets them print.
    return Esegui(QStringLiteral("cupsdisable"), {coda_});
}

QString CupsPrivato::RiprendiCoda()
{
    return Esegui(QStringLiteral("cupsenable"), {coda_});
}

bool CupsPrivato::LavoriInCoda()
{
    QString lavori;
    Esegui(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &lavori);
    // lpstat -o prints a line for each unfinished job and nothing for an empty queue.
    return !lavori.trimmed().isEmpty();
}

QString CupsPrivato::AttendiPdf(int millisecondi)
{
    // The test comes before the deadline check, so even a time of 0 looks once.
    QDeadlineTimer scadenza(millisecondi);
    do {
        if (!LavoriInCoda()) {
            // cups-pdf creates the file empty and fills it; once the job has
            // left the queue the file is complete.
            const QFileInfoList pdf =
                QDir(CartellaPdf())
                    .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
            // QDir::Time sorts the newest first, so with several PDF files the latest is returned.
            if (!pdf.isEmpty() && pdf.first().size() > 0)
                return pdf.first().filePath();
        }
        QThread::msleep(100);
    } while (!scadenza.hasExpired());
    return {};
}

QString CupsPrivato::Registro() const
{
    QFile registro(cartella_.filePath(QStringLiteral("error_log")));
    // Before the scheduler has written its log there is no file, and the result is just empty.
    if (!registro.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(registro.readAll());
}

} // namespace sorvelo::test
