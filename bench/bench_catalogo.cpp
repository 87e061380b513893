// The catalogue work of the type-ahead on the real catalogue (Comuni.mdb
// beside this program, 7 904 rows) and on a generated one of 1 000 000 rows:
// the opening, a key release (one seek, three field reads) and a walk key
// (one move, three field reads). Besides Google Benchmark's mean, each
// benchmark times every operation with steady_clock and reports the median
// and the 99th percentile in microseconds (counters p50_us and p99_us).

#include "catalogo.h"
#include "comunibench.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using sorvelo::Catalogo;
using sorvelo::bench::Chiavi;
using sorvelo::bench::PercorsoGrande;
using sorvelo::bench::Tempi;

// Opens the catalogue; a benchmark cannot go on without it.
void Apri(Catalogo &catalogo, const QString &percorso)
{
    if (const auto errore = catalogo.ApriComuni(percorso)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore->Testo()));
        std::abort();
    }
}

QString PercorsoReale()
{
    return Catalogo::PercorsoPredefinito();
}

QString Percorso(const benchmark::State &state)
{
    return state.range(0) == 0 ? PercorsoReale() : PercorsoGrande();
}

void LeggiTreCampi(const sorvelo::Recordset &comuni)
{
    benchmark::DoNotOptimize(comuni.Campo(QStringLiteral("COMU_DESCR")));
    benchmark::DoNotOptimize(comuni.Campo(QStringLiteral("COMU_PROV")));
    benchmark::DoNotOptimize(comuni.Campo(QStringLiteral("COMU_COD")));
}

void BM_ApriComuni(benchmark::State &state)
{
    const QString percorso = Percorso(state);
    Tempi tempi(1000);
    for (auto _ : state) {
        Catalogo catalogo;
        tempi.Misura([&] { Apri(catalogo, percorso); });
        state.PauseTiming();
        catalogo.ChiudiComuni();
        state.ResumeTiming();
    }
    tempi.Riporta(state);
}

// The catalogue of the benchmark's size, open, and the keys to seek in it.
struct CatalogoAperto
{
    explicit CatalogoAperto(const benchmark::State &state) { Apri(catalogo, Percorso(state)); }

    const std::vector<QString> chiavi = Chiavi();
    Catalogo catalogo;
};

// KeyUp's catalogue work: one seek and the three fields of the row found.
void BM_KeyUpSeek(benchmark::State &state)
{
    CatalogoAperto aperto(state);
    const std::vector<QString> &chiavi = aperto.chiavi;
    sorvelo::Recordset &comuni = *aperto.catalogo.COMUNI;
    Tempi tempi(1 << 20);
    std::size_t i = 0;
    for (auto _ : state) {
        const QString &chiave = chiavi[i++ % chiavi.size()];
        tempi.Misura([&] {
            comuni.Seek(chiave);
            if (!comuni.NoMatch() && !comuni.Eof())
                LeggiTreCampi(comuni);
        });
    }
    tempi.Riporta(state);
}

// KeyDown's catalogue work: one move and the three fields of the new row,
// walking forward from a spread of starting rows.
void BM_KeyDownMove(benchmark::State &state)
{
    CatalogoAperto aperto(state);
    const std::vector<QString> &chiavi = aperto.chiavi;
    sorvelo::Recordset &comuni = *aperto.catalogo.COMUNI;
    Tempi tempi(1 << 20);
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % 64 == 0 || comuni.Eof()) {
            state.PauseTiming();
            comuni.Seek(chiavi[(i / 64) % chiavi.size()]);
            state.ResumeTiming();
        }
        ++i;
        tempi.Misura([&] {
            comuni.MoveNext();
            if (!comuni.Eof())
                LeggiTreCampi(comuni);
        });
    }
    tempi.Riporta(state);
}

// range(0): 0 the real catalogue, 1 the generated one of a million rows.
BENCHMARK(BM_ApriComuni)->ArgName("milione")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyUpSeek)->ArgName("milione")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDownMove)->ArgName("milione")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
