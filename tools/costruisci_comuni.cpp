// costruisci_comuni <archivio.csv> <Comuni.mdb>
// costruisci_comuni --elenco <archivio.csv> <comuni.csv>
// costruisci_comuni --da-elenco <comuni.csv> <Comuni.mdb>
// costruisci_comuni --immagine <Comuni.mdb> <immagine.inc>
//
// Builds the municipality catalogue from the Interior Ministry's archive of
// municipalities (ArchivioComuni) and says what it took from it. A malformed
// archive is refused with a message naming the line and a non-zero exit
// status, and no catalogue is written, so the build stops. With --elenco,
// writes the catalogue's rows as a CSV of the table's first columns instead
// (for the benchmarks: the Italian names only); with --da-elenco, builds a catalogue from such a
// CSV (the small catalogues of the tests), refusing a malformed one the same way. With
// --immagine, writes the image of a built catalogue that the console program
// compiles in.

#include "archiviocomuni.h"
#include "costruttorecatalogo.h"
#include "immaginecatalogo.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

// Reads and checks the archive; prints what was taken.
bool LeggiArchivio(const QString &percorso, sorvelo::ArchivioComuni &archivio, QString &errore)
{
    if (!archivio.Leggi(percorso)) {
        errore = archivio.Errore();
        return false;
    }
    const sorvelo::ArchivioComuni::Conteggi &c = archivio.Conteggio();
    const auto altri =
        std::count_if(archivio.Righe().begin(), archivio.Righe().end(),
                      [](const sorvelo::Comune &r) { return !r.altroNome.isEmpty(); });
    QTextStream(stdout) << percorso << ": data of "
                        << archivio.DataAggiornamento().toString(Qt::ISODate) << ", " << c.record
                        << " records (" << c.senzaCodice << " without a code left out, " << c.unite
                        << " joined to another), " << c.righe << " rows with " << c.stati
                        << " foreign states; " << altri << " of them with a second name (that of "
                        << c.altriNomiLunghi << " records left out, longer than the place box)\n";
    return true;
}

bool LeggiElenco(const QString &percorso, QList<sorvelo::RigaComune> &righe, QString &errore)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        errore = percorso + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (!sorvelo::CostruttoreCatalogo::LeggiCsv(file.readAll(), righe, errore)) {
        errore = percorso + QStringLiteral(": ") + errore;
        return false;
    }
    return true;
}

bool ScriviElenco(const QString &percorso, const QList<sorvelo::RigaComune> &righe, QString &errore)
{
    QByteArray csv;
    if (!sorvelo::CostruttoreCatalogo::ScriviCsv(righe, csv, errore))
        return false;
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        errore = percorso + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList argomenti = QCoreApplication::arguments();
    const QString opzione = argomenti.size() == 4 ? argomenti[1] : QString();
    QString errore;
    if (opzione == QStringLiteral("--immagine")) {
        if (!sorvelo::ScriviImmagineCatalogo(argomenti[2], argomenti[3], errore)) {
            err << errore << '\n';
            return 1;
        }
        return 0;
    }
    QList<sorvelo::RigaComune> righe;
    sorvelo::ArchivioComuni archivio;
    if (opzione == QStringLiteral("--elenco")) {
        if (!LeggiArchivio(argomenti[2], archivio, errore)) {
            err << errore << '\n';
            return 1;
        }
        // The CSV cannot mark a row as a second language's: the Italian
        // names only.
        QList<sorvelo::RigaComune> italiane =
            sorvelo::CostruttoreCatalogo::DaArchivio(archivio.Righe());
        italiane.removeIf([](const sorvelo::RigaComune &riga) { return riga.seconda; });
        if (!ScriviElenco(argomenti[3], italiane, errore)) {
            err << errore << '\n';
            return 1;
        }
        return 0;
    }
    if (argomenti.size() != 3 && opzione != QStringLiteral("--da-elenco")) {
        err << "usage: costruisci_comuni <archivio.csv> <Comuni.mdb>\n"
               "       costruisci_comuni --elenco <archivio.csv> <comuni.csv>\n"
               "       costruisci_comuni --da-elenco <comuni.csv> <Comuni.mdb>\n"
               "       costruisci_comuni --immagine <Comuni.mdb> <immagine.inc>\n";
        return 2;
    }
    const bool daElenco = !opzione.isEmpty();
    const QString &origine = argomenti[daElenco ? 2 : 1];
    const QString &catalogo = argomenti[daElenco ? 3 : 2];
    if (!(daElenco ? LeggiElenco(origine, righe, errore)
                   : LeggiArchivio(origine, archivio, errore))) {
        err << errore << '\n';
        return 1;
    }
    if (!daElenco) {
        if (!sorvelo::CostruttoreCatalogo::ScriviDaArchivio(catalogo, archivio, errore)) {
            err << catalogo << ": " << errore << '\n';
            return 1;
        }
        return 0;
    }
    sorvelo::CostruttoreCatalogo::Ordina(righe);
    if (!sorvelo::CostruttoreCatalogo::Scrivi(catalogo, righe, errore)) {
        err << catalogo << ": " << errore << '\n';
        return 1;
    }
    return 0;
}
