#include "ingressostandard.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sorvelo {

IngressoStandard::IngressoStandard()
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 IngressoStandard::readData(char *dati, qint64 massimo)
{
    for (;;) {
#ifdef Q_OS_WIN
        const int letti = ::_read(0, dati, unsigned(qMin<qint64>(massimo, 1 << 30)));
#else
        const ssize_t letti = ::read(STDIN_FILENO, dati, size_t(massimo));
#endif
        if (letti >= 0)
            return letti;
        if (errno != EINTR) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return -1;
        }
    }
}

UscitaChiusa::UscitaChiusa()
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    setErrorString(QStringLiteral("lo standard output è chiuso"));
}

qint64 UscitaChiusa::writeData(const char *, qint64)
{
    tentata_ = true;
    return -1;
}

} // namespace sorvelo
