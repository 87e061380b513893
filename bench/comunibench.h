#pragma once

// What the benchmarks of the type-ahead share: the rows of the real
// catalogue, a generated catalogue of a million rows, the keys a user types,
// and the timing of single operations.

#include "archiviocomuni.h"
#include "costruttorecatalogo.h"

#include <QDate>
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

// The rows of the real catalogue, from the archive of municipalities the build
// makes it of, read once per run.
inline const QList<RigaComune> &RigheCatalogo()
{
    static const QList<RigaComune> righe = [] {
        ArchivioComuni archivio;
        if (!archivio.Leggi(QStringLiteral(SORVELO_ARCHIVIO_COMUNI)))
            std::abort();
        return CostruttoreCatalogo::DaArchivio(archivio.Righe());
    }();
    return righe;
}

// Whether a row is valid on a day written yyyy-MM-dd.
inline bool ValidaIl(const RigaComune &r, const QString &giorno)
{
    return (r.dal.isEmpty() || r.dal <= giorno) && (r.al.isEmpty() || r.al >= giorno);
}

// The municipalities of 1 January 2020, without their validity days: the
// catalogue as it was before the validity days.
inline const QList<RigaComune> &Righe2020()
{
    static const QList<RigaComune> righe = [] {
        QList<RigaComune> scelte;
        for (const RigaComune &r : RigheCatalogo()) {
            if (!r.cod.startsWith(u'Z') && ValidaIl(r, QStringLiteral("2020-01-01")))
                scelte.append({r.descr, r.prov, r.cod});
        }
        return scelte;
    }();
    return righe;
}

// The places of today, with their validity days: those the type-ahead
// offers when no birth date is typed.
inline const QList<RigaComune> &RigheOggi()
{
    static const QList<RigaComune> righe = [] {
        const QString oggi = QDate::currentDate().toString(Qt::ISODate);
        QList<RigaComune> scelte;
        for (const RigaComune &r : RigheCatalogo()) {
            if (ValidaIl(r, oggi))
                scelte.append(r);
        }
        return scelte;
    }();
    return righe;
}

// The rows of the worst case of the date filter: "Aa" valid, then "Aaa 0000"
// ... "Aaa 0999", ceased in 1900, then "Aaa 1000" valid. Seeking "aaa", and
// walking from "Aa" to "Aaa 1000" or back, passes over a thousand rows not
// valid today.
constexpr int RighePeggiori = 1000;
inline QList<RigaComune> RigheCasoPeggiore()
{
    QList<RigaComune> righe{{QStringLiteral("Aa"), QStringLiteral("XX"), QStringLiteral("X000")}};
    for (int i = 0; i <= RighePeggiori; ++i) {
        const bool valida = i == RighePeggiori;
        righe.append({QStringLiteral("Aaa %1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("XX"),
                      QStringLiteral("X%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                      valida ? QString() : QStringLiteral("1864-01-01"),
                      valida ? QString() : QStringLiteral("1900-12-31")});
    }
    return righe;
}

// The real names (of 2020 or of every time) with a number after them, so
// that the large catalogues have the same spread of prefixes, many times
// over, and the rows of the worst case first. Each copy of a name takes the
// validity days of another real place, 1 009 rows further on: the places not
// valid on a day are then spread along the names as in the real catalogue
// (where at most 8 follow one another), instead of a ceased place's hundred
// copies standing in a row.
inline QList<RigaComune> RigheGrandiDa(const QList<RigaComune> &reali)
{
    QList<RigaComune> righe = RigheCasoPeggiore();
    righe.reserve(RigheGrandi);
    const qsizetype n = reali.size();
    for (qsizetype i = 0; righe.size() < RigheGrandi; ++i) {
        const RigaComune &r = reali[i % n];
        const RigaComune &date = reali[(i % n + (i / n) * 1009) % n];
        righe.append({r.descr + u' ' + QString::number(i / n), r.prov, r.cod, date.dal, date.al});
    }
    return righe;
}

// Writes a catalogue; a benchmark cannot go on without it.
inline QString Scrivi(const QString &file, const QList<RigaComune> &righe,
                      CostruttoreCatalogo::Struttura struttura)
{
    QString errore;
    if (!CostruttoreCatalogo::Scrivi(file, righe, errore, struttura))
        std::abort();
    return file;
}

// A folder for the generated catalogues, removed at the end of the run.
inline QString FileTemporaneo(const char *nome)
{
    static QTemporaryDir cartella;
    return cartella.filePath(QString::fromLatin1(nome));
}

// The million-row catalogue of every place since 1861, with validity days.
// Built once per run, when first needed.
inline QString PercorsoGrande()
{
    static const QString percorso =
        Scrivi(FileTemporaneo("milione_storico.mdb"), RigheGrandiDa(RigheCatalogo()),
               CostruttoreCatalogo::Struttura::ConValidita);
    return percorso;
}

// Keys as a user types them: the first one to six letters of names spread
// over the rows, in lower case.
inline std::vector<QString> Chiavi(const QList<RigaComune> &righe = RigheCatalogo())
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
