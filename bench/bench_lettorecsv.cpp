// LettoreCsv on a list of a million persons held in memory, read as
// console/elenco.cpp reads it: the header alone, then blocks of 4096 whole
// lines through LeggiRighe, walked with RigheIntere and split with DividiCsv;
// and record by record through Leggi, as the archive's reader does. The same
// list in each encoding, read with the options of a spreadsheet's file; the
// list's output written through ScrittoreCsv in each encoding. Runs of quotes
// through a pipe, and the peak memory of a line of a GiB.

#include "lettorecsv.h"
#include "scrittorecsv.h"

#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

using namespace sorvelo;

namespace {

constexpr int Righe = 1000000;

// Persons as bench/elenco/genera_persone.py writes them: a few accented
// names among plain ones, in UTF-8.
const QByteArray &Persone()
{
    static const QByteArray testo = [] {
        constexpr std::array Cognomi = {"Rossi", "Russo",   "Ferrari", "Esposito", "D'Amico",
                                        "Greco", "De Luca", "Bruno",   "Gallo",    "Conti"};
        constexpr std::array Nomi = {"Mario", "Luca",  "Niccolò",      "Anna",
                                     "Sara",  "Lucia", "Maria Grazia", "Giuseppe"};
        constexpr std::array Luoghi = {"Roma;RM",   "Milano;MI", "Cantù;CO",   "Forlì;FC",
                                       "Napoli;NA", "Torino;TO", "Francia;EE", "Paternò;CT"};
        QByteArray t = "cognome;nome;data_nascita;sesso;luogo;provincia\n";
        t.reserve(Righe * 56);
        quint32 caso = 1;
        const auto prossimo = [&caso](quint32 n) {
            caso = caso * 1664525u + 1013904223u;
            return (caso >> 8) % n;
        };
        char data[16];
        for (int i = 0; i < Righe; ++i) {
            std::snprintf(data, sizeof data, "%02u/%02u/%04u", prossimo(28) + 1, prossimo(12) + 1,
                          1930 + prossimo(90));
            t += Cognomi[prossimo(Cognomi.size())];
            t += ';';
            t += Nomi[prossimo(Nomi.size())];
            t += ';';
            t += data;
            t += prossimo(2) ? ";M;" : ";F;";
            t += Luoghi[prossimo(Luoghi.size())];
            t += '\n';
        }
        return t;
    }();
    return testo;
}

// The persons in an encoding, through ScrittoreCsv.
const QByteArray &PersoneIn(Codifica codifica)
{
    static std::array<std::optional<QByteArray>, 5> testi;
    std::optional<QByteArray> &testo = testi[size_t(codifica)];
    if (!testo) {
        testo.emplace();
        QBuffer uscita(&*testo);
        uscita.open(QIODevice::WriteOnly);
        ScrittoreCsv scrittore(uscita, ';', codifica);
        scrittore.Grezzo(std::string_view(Persone().constData(), size_t(Persone().size())));
        scrittore.Svuota();
    }
    return *testo;
}

// Without an encoding, the reading of old: the bytes as they are.
void LetturaRighe(benchmark::State &stato, std::optional<Codifica> codifica)
{
    QByteArray testo = codifica ? PersoneIn(*codifica) : Persone();
    const OpzioniCsv opzioni = codifica ? OpzioniCsv::FoglioDiCalcolo() : OpzioniCsv();
    std::string blocco;
    RigaCsv riga;
    std::string copie;
    for (auto _ : stato) {
        QBuffer ingresso(&testo);
        ingresso.open(QIODevice::ReadOnly);
        LettoreCsv lettore(ingresso, opzioni);
        lettore.Leggi(riga);
        size_t campi = 0;
        for (;;) {
            blocco.clear();
            if (lettore.LeggiRighe(blocco, 4096) > 0) {
                RigheIntere righe(blocco);
                while (righe.Prossima(riga)) {
                    DividiCsv(riga.grezza, lettore.Separatore(), riga, copie);
                    campi += riga.campi.size();
                }
            } else if (lettore.Leggi(riga)) {
                campi += riga.campi.size();
            } else {
                break;
            }
        }
        benchmark::DoNotOptimize(campi);
    }
    stato.SetBytesProcessed(stato.iterations() * testo.size());
}
BENCHMARK_CAPTURE(LetturaRighe, bytes_as_they_are, std::nullopt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LetturaRighe, utf8, Codifica::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LetturaRighe, windows1252, Codifica::Windows1252)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LetturaRighe, utf16le, Codifica::Utf16Le)->Unit(benchmark::kMillisecond);

void LetturaRecord(benchmark::State &stato)
{
    QByteArray testo = Persone();
    RigaCsv riga;
    for (auto _ : stato) {
        QBuffer ingresso(&testo);
        ingresso.open(QIODevice::ReadOnly);
        LettoreCsv lettore(ingresso);
        size_t campi = 0;
        while (lettore.Leggi(riga))
            campi += riga.campi.size();
        benchmark::DoNotOptimize(campi);
    }
    stato.SetBytesProcessed(stato.iterations() * testo.size());
}
BENCHMARK(LetturaRecord)->Unit(benchmark::kMillisecond);

// The list's output: each line as read, a code and an empty outcome, written
// in blocks as the pipeline writes them.
void Scrittura(benchmark::State &stato, Codifica codifica)
{
    std::string blocco;
    const QByteArray &persone = Persone();
    for (qsizetype inizio = 0; inizio < persone.size();) {
        const qsizetype fine = persone.indexOf('\n', inizio);
        blocco.append(persone.constData() + inizio, size_t(fine - inizio));
        blocco.append(";RSSMRA85C12H501J;\n");
        inizio = fine + 1;
    }
    QByteArray uscita;
    for (auto _ : stato) {
        uscita.clear();
        QBuffer dispositivo(&uscita);
        dispositivo.open(QIODevice::WriteOnly);
        ScrittoreCsv scrittore(dispositivo, ';', codifica);
        for (size_t i = 0; i < blocco.size(); i += 1 << 18)
            scrittore.Grezzo(std::string_view(blocco).substr(i, 1 << 18));
        scrittore.Svuota();
        benchmark::DoNotOptimize(uscita.constData());
    }
    stato.SetBytesProcessed(stato.iterations() * qint64(blocco.size()));
}
BENCHMARK_CAPTURE(Scrittura, utf8, Codifica::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scrittura, windows1252, Codifica::Windows1252)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scrittura, utf16le, Codifica::Utf16Le)->Unit(benchmark::kMillisecond);

// A buffer that returns at most 64 KiB a read, as a pipe does: where the look
// for a record's end started over at each read, a long record cost the square
// of its length.
class Tubo : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 readData(char *dati, qint64 massimo) override
    {
        return QBuffer::readData(dati, qMin<qint64>(massimo, 1 << 16));
    }
};

// 50 MB of quotes, with the options given.
void Virgolette(benchmark::State &stato, qsizetype lunghezza)
{
    QByteArray testo = "a;b\n" + QByteArray(50000000, '"') + "\nc;d\n";
    OpzioniCsv opzioni;
    opzioni.lunghezzaMassima = lunghezza;
    RigaCsv riga;
    for (auto _ : stato) {
        Tubo tubo(&testo);
        tubo.open(QIODevice::ReadOnly);
        LettoreCsv lettore(tubo, opzioni);
        qint64 record = 0;
        while (lettore.Leggi(riga))
            ++record;
        benchmark::DoNotOptimize(record);
    }
    stato.SetBytesProcessed(stato.iterations() * testo.size());
}
BENCHMARK_CAPTURE(Virgolette, limit_1MiB, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Virgolette, limit_64MiB, 64 << 20)->Unit(benchmark::kMillisecond);

// A device that makes up a line of a GiB, then a short one, without holding
// them.
class RigaEnorme : public QIODevice
{
public:
    RigaEnorme() { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char *dati, qint64 massimo) override
    {
        constexpr qint64 Lunga = qint64(1) << 30;
        static const QByteArray coda = "\nc;d\n";
        if (dato_ >= Lunga + coda.size())
            return 0;
        qint64 n = 0;
        if (dato_ < Lunga) {
            n = qMin(massimo, Lunga - dato_);
            std::memset(dati, 'x', size_t(n));
        } else {
            n = qMin(massimo, Lunga + coda.size() - dato_);
            std::memcpy(dati, coda.constData() + (dato_ - Lunga), size_t(n));
        }
        dato_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 dato_ = 0;
};

// The peak resident memory of the process after reading the line, in MB:
// that of the limit and the blocks, not of the line. The process's own peak,
// so run it alone: --benchmark_filter=RigaDiUnGiB.
void RigaDiUnGiB(benchmark::State &stato)
{
    RigaCsv riga;
    for (auto _ : stato) {
        RigaEnorme ingresso;
        LettoreCsv lettore(ingresso, OpzioniCsv::FoglioDiCalcolo());
        qint64 record = 0;
        while (lettore.Leggi(riga))
            ++record;
        benchmark::DoNotOptimize(record);
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    stato.counters["peak_MB"] = double(uso.ru_maxrss) / 1024;
    stato.SetBytesProcessed(stato.iterations() * (qint64(1) << 30));
}
BENCHMARK(RigaDiUnGiB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
