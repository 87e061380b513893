#include "appinfo.h"
#include "catalogoinuso.h"
#include "database.h"
#include "elencocomuni.h"
#include "immaginecomuni.h"
#include "ingressostandard.h"
#include "orologio.h"
#include "programmacf.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

bool UscitaAperta()
{
#ifdef Q_OS_WIN
    return _get_osfhandle(_fileno(stdout)) != -1;
#else
    return fcntl(STDOUT_FILENO, F_GETFD) != -1;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // Asked first, before anything the program opens could take its number.
    const bool uscitaAperta = UscitaAperta();
    QCoreApplication app(argc, argv);
    // The window's name: both programs find the user's update of the
    // catalogue in the same data folder.
    QCoreApplication::setApplicationName(QString::fromUtf8(sorvelo::AppInfo::Titolo));

#ifdef Q_OS_WIN
    // Bytes as they are: no CRLF added to what the program writes or reads.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const bool terminale = _isatty(_fileno(stderr));
#else
    const bool terminale = isatty(fileno(stderr));
#endif

    sorvelo::IngressoStandard ingresso;
    QFile standardOutput;
    sorvelo::UscitaChiusa chiusa;
    QFile errori;
    if (uscitaAperta)
        standardOutput.open(stdout, QIODevice::WriteOnly);
    errori.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
#ifdef Q_OS_WIN
    // The program writes UTF-8: a console is handed text, which it shows
    // whatever its code page (850 on an Italian Windows would show "├╣" for
    // "ù"); a pipe or a file gets the UTF-8 bytes.
    sorvelo::ConsoleWindows consoleUscita(GetStdHandle(STD_OUTPUT_HANDLE));
    sorvelo::ConsoleWindows consoleErrori(GetStdHandle(STD_ERROR_HANDLE));
    QIODevice &uscita = !uscitaAperta             ? static_cast<QIODevice &>(chiusa)
                        : consoleUscita.Usabile() ? static_cast<QIODevice &>(consoleUscita)
                                                  : standardOutput;
    QIODevice &erroriUsati = consoleErrori.Usabile() ? static_cast<QIODevice &>(consoleErrori)
                                                     : static_cast<QIODevice &>(errori);
#else
    QIODevice &uscita = uscitaAperta ? static_cast<QIODevice &>(standardOutput) : chiusa;
    QIODevice &erroriUsati = errori;
#endif

    // The places of the catalogue built with the program are compiled in:
    // recognised by its digest, that file is not opened at all. Any other
    // file is opened, and checked in full, as the window does.
    sorvelo::UsaImmagineComuni();
    const sorvelo::Orologio orologio;
    sorvelo::AmbienteCf ambiente{
        .ingresso = ingresso,
        .uscita = uscita,
        .errori = erroriUsati,
        .orologio = orologio,
        .posti = sorvelo::PostiCatalogo::Predefiniti(),
        .caricaCatalogo = sorvelo::ElencoComuni::Carica,
        .terminale = terminale,
    };
    const int stato = sorvelo::EseguiCf(QCoreApplication::arguments().mid(1), ambiente);
    return stato;
}
