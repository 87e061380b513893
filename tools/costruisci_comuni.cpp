// costruisci_comuni <comuni.csv> <Comuni.mdb>
// costruisci_comuni --immagine <Comuni.mdb> <immagine.inc>
//
// Builds the municipality catalogue from the CSV. A malformed CSV is refused
// with a message naming the line and a non-zero exit status, and no catalogue
// is written, so the build stops. With --immagine, writes the image of a
// built catalogue that the console program compiles in.

#include "costruttorecatalogo.h"
#include "immaginecatalogo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() == 4 && argomenti[1] == QStringLiteral("--immagine")) {
        QString errore;
        if (!sorvelo::ScriviImmagineCatalogo(argomenti[2], argomenti[3], errore)) {
            err << errore << '\n';
            return 1;
        }
        return 0;
    }
    if (argomenti.size() != 3) {
        err << "usage: costruisci_comuni <comuni.csv> <Comuni.mdb>\n"
               "       costruisci_comuni --immagine <Comuni.mdb> <immagine.inc>\n";
        return 2;
    }
    const QString &csv = argomenti[1];
    const QString &catalogo = argomenti[2];

    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly)) {
        err << csv << ": " << file.errorString() << '\n';
        return 1;
    }
    QList<sorvelo::RigaComune> righe;
    QString errore;
    if (!sorvelo::CostruttoreCatalogo::LeggiCsv(file.readAll(), righe, errore)) {
        err << csv << ": " << errore << '\n';
        return 1;
    }
    sorvelo::CostruttoreCatalogo::Ordina(righe);
    if (!sorvelo::CostruttoreCatalogo::Scrivi(catalogo, righe, errore)) {
        err << catalogo << ": " << errore << '\n';
        return 1;
    }
    return 0;
}
