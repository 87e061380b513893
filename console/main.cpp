#include "appinfo.h"
#include "catalogoinuso.h"
#include "database.h"
#include "elencocomuni.h"
#include "immaginecomuni.h"
#include "orologio.h"
#include "programmacf.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name: both programs find the user's update of the
    // catalogue in the same data folder.
    QCoreApplication::setApplicationName(QString::fromUtf8(sorvelo::AppInfo::Titolo));

#ifdef Q_OS_WIN
    // Bytes as they are: no CRLF added to what the program writes or reads.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    const bool terminale = _isatty(_fileno(stderr));
#else
    const bool terminale = isatty(fileno(stderr));
#endif

    QFile ingresso;
    QFile uscita;
    QFile errori;
    ingresso.open(stdin, QIODevice::ReadOnly);
    uscita.open(stdout, QIODevice::WriteOnly);
    errori.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);

    // The places of the catalogue built with the program are compiled in:
    // recognised by its digest, that file is not opened at all. Any other
    // file is opened, and checked in full, as the window does.
    sorvelo::UsaImmagineComuni();
    const sorvelo::Orologio orologio;
    sorvelo::AmbienteCf ambiente{
        .ingresso = ingresso,
        .uscita = uscita,
        .errori = errori,
        .orologio = orologio,
        .posti = sorvelo::PostiCatalogo::Predefiniti(),
        .caricaCatalogo = sorvelo::ElencoComuni::Carica,
        .terminale = terminale,
    };
    const int stato = sorvelo::EseguiCf(QCoreApplication::arguments().mid(1), ambiente);
    uscita.flush();
    return stato;
}
