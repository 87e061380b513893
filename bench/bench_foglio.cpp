// Reading and writing a workbook of persons, as the list engine will: the
// first sheet read whole, then written back with two columns set on every
// row and one row in twenty marked. The workbooks are LibreOffice's, made
// by bench/foglio/foglio.sh, which also times LibreOffice on them; their
// paths come in SORVELO_BENCH_XLSX and SORVELO_BENCH_ODS.
//
// The argument is the number of threads (0: as many as the machine has
// cores, at most 8). Times are elapsed (real) times: the work is spread over
// threads.

#include "foglio.h"
#include "scrittorefoglio.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

using namespace sorvelo;

namespace {

QByteArray Cartella(const char *variabile)
{
    QFile file(QString::fromLocal8Bit(qgetenv(variabile)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool Leggi(Foglio &foglio, QByteArray &dati)
{
    QBuffer file(&dati);
    file.open(QIODevice::ReadOnly);
    return foglio.Leggi(file);
}

void Lettura(benchmark::State &stato, const char *variabile)
{
    QByteArray dati = Cartella(variabile);
    if (dati.isEmpty()) {
        stato.SkipWithError("no workbook: run bench/foglio/foglio.sh");
        return;
    }
    qsizetype righe = 0;
    for (auto _ : stato) {
        Foglio foglio;
        foglio.lavoratori = int(stato.range(0));
        if (!Leggi(foglio, dati)) {
            stato.SkipWithError(qPrintable(foglio.Errore()));
            return;
        }
        righe = foglio.Righe();
        benchmark::DoNotOptimize(righe);
    }
    stato.counters["righe"] = double(righe);
    stato.SetItemsProcessed(stato.iterations() * righe);
}

void Scrittura(benchmark::State &stato, const char *variabile)
{
    QByteArray dati = Cartella(variabile);
    Foglio foglio;
    if (dati.isEmpty() || !Leggi(foglio, dati)) {
        stato.SkipWithError("no workbook: run bench/foglio/foglio.sh");
        return;
    }
    const int codice = foglio.Colonne(), esito = codice + 1;
    qsizetype byte = 0;
    for (auto _ : stato) {
        ScrittoreFoglio scrittore(foglio);
        scrittore.lavoratori = int(stato.range(0));
        scrittore.Imposta(0, codice, "codice_fiscale");
        scrittore.Imposta(0, esito, "esito");
        for (qsizetype r = 1; r < foglio.Righe(); ++r) {
            scrittore.Imposta(r, codice, "RSSMRA85C12H501Z");
            if (r % 20 == 0) {
                scrittore.Imposta(r, esito, "comune non trovato");
                scrittore.Evidenzia(r, Evidenza::Errore);
            }
        }
        const QByteArray scritto = scrittore.Contenuto();
        if (scritto.isEmpty()) {
            stato.SkipWithError(qPrintable(scrittore.Errore()));
            return;
        }
        byte = scritto.size();
    }
    stato.counters["byte"] = double(byte);
    stato.SetItemsProcessed(stato.iterations() * foglio.Righe());
}

} // namespace

BENCHMARK_CAPTURE(Lettura, xlsx, "SORVELO_BENCH_XLSX")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lettura, ods, "SORVELO_BENCH_ODS")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scrittura, xlsx, "SORVELO_BENCH_XLSX")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scrittura, ods, "SORVELO_BENCH_ODS")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
