#include "rimozionesusegnale.h"

#include <QFileDevice>

#ifdef Q_OS_LINUX
#include <csignal>
#include <cstdio>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvelo {

#ifdef Q_OS_LINUX

namespace {

constexpr int Segnali[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Written and cleared only while the signals are held back, so the handler
// reads it only while it is stable.
char percorso[4096];
struct sigaction precedenti[std::size(Segnali)];
sigset_t mascheraPrecedente;

extern "C" void rimuoviEdEsci(int segnale)
{
    if (percorso[0] != '\0')
        unlink(percorso);
    signal(segnale, SIG_DFL);
    raise(segnale);
}

sigset_t insieme()
{
    sigset_t s;
    sigemptyset(&s);
    for (const int segnale : Segnali)
        sigaddset(&s, segnale);
    return s;
}

} // namespace

RimozioneSuSegnale::RimozioneSuSegnale()
{
    sigprocmask(SIG_SETMASK, nullptr, &mascheraPrecedente);
    Trattieni();
    struct sigaction azione = {};
    azione.sa_handler = rimuoviEdEsci;
    sigemptyset(&azione.sa_mask);
    for (size_t i = 0; i < std::size(Segnali); ++i) {
        sigaction(Segnali[i], nullptr, &precedenti[i]);
        // A signal ignored by whoever started the program (nohup, a job in
        // the background) stays ignored.
        if (precedenti[i].sa_handler != SIG_IGN)
            sigaction(Segnali[i], &azione, nullptr);
    }
}

void RimozioneSuSegnale::Sorveglia(const QFileDevice &temporaneo)
{
    // The device's descriptor names its file in /proc; QSaveFile does not
    // tell the temporary name otherwise. Where the file system allows it,
    // QSaveFile writes a file without a name (O_TMPFILE), which an
    // interruption cannot leave behind: the link then names no file of that
    // inode, and nothing is to be removed.
    char collegamento[64];
    std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", temporaneo.handle());
    const ssize_t n = readlink(collegamento, percorso, sizeof percorso - 1);
    percorso[n > 0 ? n : 0] = '\0';
    struct stat aperto, nominato;
    if (fstat(temporaneo.handle(), &aperto) != 0 || stat(percorso, &nominato) != 0 ||
        aperto.st_dev != nominato.st_dev || aperto.st_ino != nominato.st_ino)
        percorso[0] = '\0';
    sigprocmask(SIG_SETMASK, &mascheraPrecedente, nullptr);
}

RimozioneSuSegnale::~RimozioneSuSegnale()
{
    // Held back while the handlers change, so that none comes in between.
    const sigset_t s = insieme();
    sigprocmask(SIG_BLOCK, &s, nullptr);
    for (size_t i = 0; i < std::size(Segnali); ++i)
        sigaction(Segnali[i], &precedenti[i], nullptr);
    percorso[0] = '\0';
    sigprocmask(SIG_SETMASK, &mascheraPrecedente, nullptr);
}

void RimozioneSuSegnale::Trattieni()
{
    const sigset_t s = insieme();
    sigprocmask(SIG_BLOCK, &s, nullptr);
}

#else

RimozioneSuSegnale::RimozioneSuSegnale() = default;

RimozioneSuSegnale::~RimozioneSuSegnale() = default;

void RimozioneSuSegnale::Sorveglia(const QFileDevice &) {}

void RimozioneSuSegnale::Trattieni() {}

#endif

} // namespace sorvelo
