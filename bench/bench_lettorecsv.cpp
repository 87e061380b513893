// LettoreCsv on a list of a million persons held in memory, read as
// console/elenco.cpp reads it: the header alone, then blocks of 4096 whole
// lines through LeggiRighe, walked with RigheIntere and split with DividiCsv;
// and record by record through Leggi, as the archive's reader does.

#include "lettorecsv.h"

#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <array>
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

void LetturaRighe(benchmark::State &stato)
{
    QByteArray testo = Persone();
    std::string blocco;
    RigaCsv riga;
    std::string copie;
    for (auto _ : stato) {
        QBuffer ingresso(&testo);
        ingresso.open(QIODevice::ReadOnly);
        LettoreCsv lettore(ingresso);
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
BENCHMARK(LetturaRighe)->Unit(benchmark::kMillisecond);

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

} // namespace

BENCHMARK_MAIN();
