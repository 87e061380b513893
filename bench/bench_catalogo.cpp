// The catalogue work of the type-ahead: the opening, the first question (the
// places read into memory), a key release (the reference date, one seek,
// three field reads) and a walk key (the reference date, one move, three
// field reads), on four catalogues side by side:
//  - precedente: the catalogue as it was before the validity days, the 7 904
//    municipalities of 1 January 2020 without COMU_DAL and COMU_AL;
//  - storico: Comuni.mdb beside this program, every place since 1861 with its
//    validity days, sought as of a spread of birth dates; its places come
//    from the image compiled in, as in the programs;
//  - milione_precedente and milione_storico: the same two generated to
//    1 000 000 rows (the names with a number after them).
// The worst case of the date filter is measured too: a prefix whose first
// thousand rows in name order are not valid on the reference date. The whole
// key release of the type-ahead (CompletamentoLuogo::KeyUp) is timed on the
// real catalogue with names typed as the catalogue writes them and with
// accented names typed without their accents.
// Besides Google Benchmark's mean, each benchmark times every operation with
// steady_clock and reports the median and the 99th percentile in
// microseconds (counters p50_us and p99_us), and the same of the thread's CPU
// time (p50_cpu_us, p99_cpu_us).

#include "catalogo.h"
#include "chiavenome.h"
#include "completamentoluogo.h"
#include "comunibench.h"
#include "costruttorecatalogo.h"
#include "immaginecomuni.h"
#include "orologio.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using sorvelo::Catalogo;
using sorvelo::CostruttoreCatalogo;
using sorvelo::RigaComune;
using sorvelo::bench::Righe2020;
using sorvelo::bench::Tempi;

// Opens the catalogue; a benchmark cannot go on without it.
void Apri(Catalogo &catalogo, const QString &percorso)
{
    if (const auto errore = catalogo.ApriComuni(percorso)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore->Testo()));
        std::abort();
    }
}

enum Variante : int64_t { Precedente, Storico, MilionePrecedente, MilioneStorico };

// Each catalogue is built once per run, when first needed.
QString Percorso(int64_t variante)
{
    using sorvelo::bench::FileTemporaneo;
    using sorvelo::bench::RigheGrandiDa;
    using sorvelo::bench::Scrivi;
    using S = CostruttoreCatalogo::Struttura;
    switch (variante) {
    case Precedente: {
        static const QString p =
            Scrivi(FileTemporaneo("precedente.mdb"), Righe2020(), S::SenzaValidita);
        return p;
    }
    case Storico:
        return Catalogo::PercorsoPredefinito();
    case MilionePrecedente: {
        static const QString p = Scrivi(FileTemporaneo("milione_precedente.mdb"),
                                        RigheGrandiDa(Righe2020()), S::SenzaValidita);
        return p;
    }
    default:
        return sorvelo::bench::PercorsoGrande();
    }
}

// The same keys for every catalogue: those of the 2020 list.
std::vector<QString> Chiavi()
{
    return sorvelo::bench::Chiavi(Righe2020());
}

// Birth dates the keys are sought as of, in turn: today (an empty date box)
// and days across the catalogue's history.
const std::array<QDate, 5> &Date()
{
    static const std::array<QDate, 5> date{QDate::currentDate(), QDate(1985, 3, 3),
                                           QDate(1950, 7, 1), QDate(1925, 1, 1), QDate(2005, 5, 5)};
    return date;
}

void LeggiTreCampi(const sorvelo::Recordset &comuni)
{
    benchmark::DoNotOptimize(comuni.Campo(QStringLiteral("COMU_DESCR")));
    benchmark::DoNotOptimize(comuni.Campo(QStringLiteral("COMU_PROV")));
    benchmark::DoNotOptimize(comuni.Campo(QStringLiteral("COMU_COD")));
}

void BM_ApriComuni(benchmark::State &state)
{
    const QString percorso = Percorso(state.range(0));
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

// The first question: the places read into memory, from the file or the
// image, in the catalogue's order.
void BM_PrimaDomanda(benchmark::State &state)
{
    const QString percorso = Percorso(state.range(0));
    Tempi tempi(1000);
    for (auto _ : state) {
        Catalogo catalogo;
        Apri(catalogo, percorso);
        tempi.Misura([&] { benchmark::DoNotOptimize(&catalogo.Comuni()); });
        state.PauseTiming();
        catalogo.ChiudiComuni();
        state.ResumeTiming();
    }
    tempi.Riporta(state);
}

// The catalogue of the benchmark's variant, open with its places read, and
// the keys to seek in it.
struct CatalogoAperto
{
    explicit CatalogoAperto(const benchmark::State &state)
    {
        Apri(catalogo, Percorso(state.range(0)));
        catalogo.Comuni();
    }

    const std::vector<QString> chiavi = Chiavi();
    Catalogo catalogo;
};

// KeyUp's catalogue work: the reference date, one seek and the three fields
// of the row found.
void BM_KeyUpSeek(benchmark::State &state)
{
    CatalogoAperto aperto(state);
    const std::vector<QString> &chiavi = aperto.chiavi;
    sorvelo::Recordset &comuni = aperto.catalogo.Comuni();
    Tempi tempi(1 << 20);
    std::size_t i = 0;
    for (auto _ : state) {
        const QString &chiave = chiavi[i % chiavi.size()];
        const QDate &data = Date()[i++ % Date().size()];
        tempi.Misura([&] {
            comuni.ImpostaDataRiferimento(data);
            comuni.Seek(chiave);
            if (!comuni.NoMatch() && !comuni.Eof())
                LeggiTreCampi(comuni);
        });
    }
    tempi.Riporta(state);
}

// KeyDown's catalogue work: the reference date, one move and the three fields
// of the new row, walking forward from a spread of starting rows.
void BM_KeyDownMove(benchmark::State &state)
{
    CatalogoAperto aperto(state);
    const std::vector<QString> &chiavi = aperto.chiavi;
    sorvelo::Recordset &comuni = aperto.catalogo.Comuni();
    Tempi tempi(1 << 20);
    std::size_t i = 0;
    QDate data;
    for (auto _ : state) {
        if (i % 64 == 0 || comuni.Eof()) {
            state.PauseTiming();
            data = Date()[(i / 64) % Date().size()];
            comuni.ImpostaDataRiferimento(data);
            comuni.Seek(chiavi[(i / 64) % chiavi.size()]);
            state.ResumeTiming();
        }
        ++i;
        tempi.Misura([&] {
            comuni.ImpostaDataRiferimento(data);
            comuni.MoveNext();
            if (!comuni.Eof())
                LeggiTreCampi(comuni);
        });
    }
    tempi.Riporta(state);
}

// The worst case, as of today: seeking "aaa" (range(1) 0), walking down from
// "Aa" (1) and up from "Aaa 1000" (2), each passing over the thousand rows
// "Aaa 0000" ... "Aaa 0999" that ceased in 1900. On a catalogue of the
// earlier layout the same rows count as valid and nothing is passed over.
void BM_CasoPeggiore(benchmark::State &state)
{
    CatalogoAperto aperto(state);
    sorvelo::Recordset &comuni = aperto.catalogo.Comuni();
    const QDate oggi = QDate::currentDate();
    const QString inizio = state.range(1) == 2 ? QStringLiteral("Aaa 1000") : QStringLiteral("Aa");
    Tempi tempi(1 << 20);
    for (auto _ : state) {
        if (state.range(1) != 0) {
            state.PauseTiming();
            comuni.ImpostaDataRiferimento(oggi);
            comuni.Seek(inizio);
            state.ResumeTiming();
        }
        tempi.Misura([&] {
            comuni.ImpostaDataRiferimento(oggi);
            switch (state.range(1)) {
            case 0:
                comuni.Seek(QStringLiteral("aaa"));
                break;
            case 1:
                comuni.MoveNext();
                break;
            default:
                comuni.MovePrevious();
                break;
            }
            LeggiTreCampi(comuni);
        });
    }
    tempi.Riporta(state);
}

// The whole key release on the real catalogue: keys that begin a name as
// written (senza_accenti=0), and the beginnings of accented names up to
// their first accent, typed without it (senza_accenti=1).
void BM_KeyUpCompletamento(benchmark::State &state)
{
    Catalogo catalogo;
    Apri(catalogo, Percorso(Storico));
    std::vector<QString> chiavi;
    if (state.range(0) == 0) {
        chiavi = Chiavi();
    } else {
        for (const RigaComune &riga : Righe2020()) {
            for (qsizetype i = 0; i < riga.descr.size(); ++i) {
                if (riga.descr[i].unicode() >= 0x80) {
                    chiavi.push_back(sorvelo::ChiaveNome(riga.descr.left(i + 1)).toLower());
                    break;
                }
            }
        }
    }
    // The places are read once, before the runs.
    catalogo.Comuni();
    const sorvelo::Orologio orologio;
    Tempi tempi(1 << 20);
    std::size_t i = 0;
    for (auto _ : state) {
        const QString &chiave = chiavi[i++ % chiavi.size()];
        sorvelo::CompletamentoLuogo completamento(catalogo, orologio);
        tempi.Misura([&] { benchmark::DoNotOptimize(completamento.KeyUp(chiave)); });
    }
    tempi.Riporta(state);
}

void ArgomentiVarianti(benchmark::internal::Benchmark *b)
{
    b->ArgName("catalogo");
    for (int64_t v = Precedente; v <= MilioneStorico; ++v)
        b->Arg(v);
}

BENCHMARK(BM_ApriComuni)->Apply(ArgomentiVarianti)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrimaDomanda)->Apply(ArgomentiVarianti)->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK(BM_KeyUpSeek)->Apply(ArgomentiVarianti)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDownMove)->Apply(ArgomentiVarianti)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyUpCompletamento)
    ->ArgName("senza_accenti")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
// range(0): the million-row catalogues; range(1): seek, walk down, walk up.
BENCHMARK(BM_CasoPeggiore)
    ->ArgNames({"catalogo", "passo"})
    ->ArgsProduct({{MilionePrecedente, MilioneStorico}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    sorvelo::UsaImmagineComuni();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
