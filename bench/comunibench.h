#pragma once

// What the benchmarks of the type-ahead share: a generated catalogue of a
// million rows, the keys a user types, and the timing of single operations.

#include "costruttorecatalogo.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace sorvelo::bench {

constexpr int RigheGrandi = 1'000'000;

// The real names with a number after them, so that the large catalogue has
// the same spread of prefixes, many times over. Built once per run.
inline QString PercorsoGrande()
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

// Keys as a user types them: the first one to six letters of names spread
// over the whole catalogue, in lower case.
inline std::vector<QString> Chiavi()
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

// Times each operation with steady_clock and reports the median and the 99th
// percentile in microseconds (counters p50_us and p99_us).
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

} // namespace sorvelo::bench
