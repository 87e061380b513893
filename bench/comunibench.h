#pragma once

// What the benchmarks of the type-ahead share: the rows of data/comuni.csv, a
// generated catalogue of a million rows, the keys a user types, and the
// timing of single operations.

#include "costruttorecatalogo.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace sorvelo::bench {

constexpr int RigheGrandi = 1'000'000;

// The rows of data/comuni.csv, read once per run.
inline const QList<RigaComune> &RigheCsv()
{
    static const QList<RigaComune> righe = [] {
        QFile csv(QStringLiteral(SORVELO_COMUNI_CSV));
        QList<RigaComune> lette;
        QString errore;
        if (!csv.open(QIODevice::ReadOnly) ||
            !CostruttoreCatalogo::LeggiCsv(csv.readAll(), lette, errore))
            std::abort();
        return lette;
    }();
    return righe;
}

// The real names with a number after them, so that the large catalogue has
// the same spread of prefixes, many times over. Built once per run.
inline QString PercorsoGrande()
{
    static QTemporaryDir cartella;
    static const QString percorso = [] {
        const QString file = cartella.filePath(QStringLiteral("Comuni.mdb"));
        const QList<RigaComune> &reali = RigheCsv();
        QList<RigaComune> righe;
        righe.reserve(RigheGrandi);
        for (int i = 0; i < RigheGrandi; ++i) {
            const RigaComune &r = reali[i % reali.size()];
            righe.append({r.descr + u' ' + QString::number(i / reali.size()), r.prov, r.cod});
        }
        QString errore;
        if (!CostruttoreCatalogo::Scrivi(file, righe, errore))
            std::abort();
        return file;
    }();
    return percorso;
}

// Keys as a user types them: the first one to six letters of names spread
// over the rows, in lower case.
inline std::vector<QString> Chiavi(const QList<RigaComune> &righe = RigheCsv())
{
    std::vector<QString> chiavi;
    for (qsizetype i = 0; i < righe.size(); i += 37)
        chiavi.push_back(righe[i].descr.left(1 + i % 6).toLower());
    return chiavi;
}

// Times each operation twice: elapsed (steady_clock) and the CPU time of
// this thread, which a machine shared with other work does not inflate.
class Tempi
{
public:
    explicit Tempi(std::size_t previsti)
    {
        campioni_.reserve(previsti);
        campioniCpu_.reserve(previsti);
    }
    template <typename F>
    void Misura(F &&operazione)
    {
        const double cpu = CpuMicrosecondi();
        const auto inizio = std::chrono::steady_clock::now();
        operazione();
        campioni_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inizio)
                .count());
        campioniCpu_.push_back(CpuMicrosecondi() - cpu);
    }
    void Riporta(benchmark::State &state)
    {
        if (campioni_.empty())
            return;
        Quantili(state, campioni_, "");
        Quantili(state, campioniCpu_, "cpu_");
    }

private:
    static double CpuMicrosecondi()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
    static void Quantili(benchmark::State &state, std::vector<double> &campioni,
                         const std::string &prefisso)
    {
        std::sort(campioni.begin(), campioni.end());
        const auto quantile = [&](double q) {
            return campioni[std::min(campioni.size() - 1,
                                     static_cast<std::size_t>(q * campioni.size()))];
        };
        state.counters["p50_" + prefisso + "us"] = quantile(0.50);
        state.counters["p99_" + prefisso + "us"] = quantile(0.99);
    }

    std::vector<double> campioni_, campioniCpu_;
};

} // namespace sorvelo::bench
