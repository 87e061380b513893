/*
 * Presents the program's standard streams as unbuffered devices: one reads standard input
 * directly, one refuses every write and remembers it, and on Windows one turns UTF-8 into console
 * text. Each opens itself in its constructor, and a failure reaches the caller as -1 with an error
 * string.
 */
#include "ingressostandard.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <QString>

#include <io.h>
#include <windows.h>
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
        // A signal that arrives before any data interrupts the read though the input has not
        // failed, so the loop reads again.
        if (errno != EINTR) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return -1;
        }
    }
}

UscitaChiusa::UscitaChiusa()
{
    // It has to be open for writing: QIODevice::write refuses a closed device before reaching
    // writeData, and tentata_ would stay false.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    setErrorString(QStringLiteral("lo standard output è chiuso"));
}

qint64 UscitaChiusa::writeData(const char *, qint64)
{
    tentata_ = true;
    return -1;
}

#ifdef Q_OS_WIN
ConsoleWindows::ConsoleWindows(void *handle)
    : handle_(handle)
{
    DWORD modo = 0;
    usabile_ = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &modo);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ConsoleWindows::writeData(const char *dati, qint64 quanti)
{
    resto_.append(dati, qsizetype(quanti));
    // Up to the last whole character: a lead byte near the end whose
    // sequence is not complete yet stays for the next write.
    qsizetype intero = resto_.size();
    // An unfinished sequence has at most three bytes, so no more are looked at. If the bytes end
    // in E2 82, k = 2 finds E2, which opens a sequence of three; 3 > 2, so both stay in resto_.
    for (qsizetype k = 1; k <= 3 && k <= resto_.size(); ++k) {
        const auto c = static_cast<unsigned char>(resto_.at(resto_.size() - k));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const qsizetype lunghezza = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (lunghezza > k)
            intero = resto_.size() - k;
        break;
    }
    const QString testo = QString::fromUtf8(resto_.constData(), intero);
    resto_.remove(0, intero);
    const wchar_t *p = reinterpret_cast<const wchar_t *>(testo.utf16());
    qsizetype mancano = testo.size();
    while (mancano > 0) {
        DWORD scritti = 0;
        const DWORD parte = DWORD(qMin<qsizetype>(mancano, 1 << 14));
        if (!WriteConsoleW(handle_, p, parte, &scritti, nullptr) || scritti == 0) {
            setErrorString(QStringLiteral("scrittura sulla console non riuscita"));
            return -1;
        }
        p += scritti;
        mancano -= qsizetype(scritti);
    }
    // Bytes kept in resto_ count as written: Scrivi would take a smaller number for a failure.
    return quanti;
}
#endif

} // namespace sorvelo
