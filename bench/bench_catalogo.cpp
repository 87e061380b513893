// The catalogue work of the type-ahead on the real catalogue (Comuni.mdb
// beside this program, 7 904 rows) and on a generated one of 1 000 000 rows:
// the opening, a key release (one seek, three field reads) and a walk key
// (one move, three field reads). Besides Google Benchmark's mean, each
// benchmark times every operation with steady_clock and reports the median
// and the 99th percentile in microseconds (counters p50_us and p99_us).

#include "catalogo.h"
#include "costruttorecatalogo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using sorvelo::Catalogo;

// Opens the catalogue; a benchmark cannot go on without it.
void Apri(Catalogo &catalogo, const QString &percorso)
{
    if (const auto errore = catalogo.ApriComuni(percorso)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore->Testo()));
        std::abort();
    }
}

constexpr int RigheGrandi = 1'000'000;

QString PercorsoReale()
{
    return Catalogo::PercorsoPredefinito();
}

// The real names with a number after them, so that the large catalogue has
// the same spread of prefixes, many times over. Built once per run.
QString PercorsoGrande()
{
    static QTemporaryDir cartella;
    static const QString percorso = [] {
        const QString file = cartella.filePath(QStringLiteral("Comuni.mdb"));
        QFile csv(QStringLiteral(SORVELO_COMUNI_CSV));
        QList<sorvelo::RigaComune> reali, righe;
        QString errore;
        if (!csv.open(QIODevice::ReadOnly) ||
            !sorvelo::CostruttoreCatalogo::LeggiCsv(csv.readAll(), reali, errore))
            std::abort();
        righe.reserve(RigheGrandi);
        for (int i = 0; i < RigheGrandi; ++i) {
            const sorvelo::RigaComune &r = reali[i % reali.size()];
            righe.append({r.descr + u' ' + QString::number(i / reali.size()), r.prov, r.cod});
        }
        if (!sorvelo::CostruttoreCatalogo::Scrivi(file, righe, errore))
            std::abort();
        return file;
    }();
    return percorso;
}

QString Percorso(const benchmark::State &state)
{
    return state.range(0) == 0 ? PercorsoReale() : PercorsoGrande();
}

// Keys as a user types them: the first one to six letters of names spread
// over the whole catalogue, in lower case.
std::vector<QString> Chiavi()
{
    QFile csv(QStringLiteral(SORVELO_COMUNI_CSV));
    QList<sorvelo::RigaComune> reali;
    QString errore;
    if (!csv.open(QIODevice::ReadOnly) ||
        !sorvelo::CostruttoreCatalogo::LeggiCsv(csv.readAll(), reali, errore))
        std::abort();
    std::vector<QString> chiavi;
    for (qsizetype i = 0; i < reali.size(); i += 37)
        chiavi.push_back(reali[i].descr.left(1 + i % 6).toLower());
    return chiavi;
}

class Tempi
{
public:
    explicit Tempi(std::size_t previsti) { campioni_.reserve(previsti); }
    template <typename F>
    void Misura(F &&operazione)
    {
        const auto inizio = std::chrono::steady_clock::now();
        operazione();
        campioni_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inizio)
                .count());
    }
    void Riporta(benchmark::State &state)
    {
        if (campioni_.empty())
            return;
        std::sort(campioni_.begin(), campioni_.end());
        const auto quantile = [&](double q) {
            return campioni_[std::min(campioni_.size() - 1,
                                      static_cast<std::size_t>(q * campioni_.size()))];
        };
        state.counters["p50_us"] = quantile(0.50);
        state.counters["p99_us"] = quantile(0.99);
    }

private:
    std::vector<double> campioni_;
};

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
