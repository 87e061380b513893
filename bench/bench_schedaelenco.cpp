// The list window's logic without the window, on a list given: SchedaElenco
// opens it, computes it on its thread (its progress and its end reach this
// thread through the event loop, as they reach the window), and saves the
// result where told. Timed from outside by bench/elenco/scheda.sh, beside
// "sorvelo-cf elenco --output" on the same list.
//
// usage: bench_schedaelenco LIST OUTPUT
// The catalogue is the Comuni.mdb beside this program, its places taken from
// the program's image as both programs take them (not read through SQLite).

#include "catalogo.h"
#include "immaginecomuni.h"
#include "schedaelenco.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    sorvelo::UsaImmagineComuni();
    QTextStream errori(stderr);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() != 3) {
        errori << "usage: bench_schedaelenco LIST OUTPUT\n";
        return 2;
    }
    sorvelo::Catalogo catalogo;
    if (const auto errore = catalogo.ApriComuni()) {
        errori << errore->MessaggioErrore() << '\n';
        return 2;
    }
    sorvelo::SchedaElenco scheda(catalogo.Elenco(), QDate::currentDate());
    if (!scheda.Apri(argomenti.at(1)) || !scheda.Elabora()) {
        errori << scheda.Errore() << '\n';
        return 1;
    }
    QObject::connect(&scheda, &sorvelo::SchedaElenco::Terminata, &app, &QCoreApplication::quit);
    app.exec();
    if (!scheda.Riuscita() || !scheda.Salva(argomenti.at(2))) {
        errori << scheda.Errore() << '\n';
        return 1;
    }
    errori << scheda.TestoRiepilogo().join(u'\n') << '\n';
    return 0;
}
