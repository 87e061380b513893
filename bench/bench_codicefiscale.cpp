#include "codicefiscale.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

struct Persona
{
    QString cognome, nome;
    QDate data;
    QString sesso, provincia;
};

// A realistic mix: short and compound surnames, names with few and many
// consonants, apostrophes and accents, both sexes, valid cadastral codes.
const std::array<Persona, 8> &persone()
{
    static const std::array<Persona, 8> elenco{{
        {"Rossi", "Mario", QDate(1985, 3, 12), "M", "H501"},
        {"De Luca", "Anna", QDate(1990, 1, 5), "F", "F205"},
        {"Bianchi", "Gianfranco", QDate(1970, 7, 1), "M", "L219"},
        {"D'Amico", QString::fromUtf8("Niccolò"), QDate(1962, 11, 30), "M", "F839"},
        {"Fo", "Ai", QDate(2005, 12, 31), "F", "A662"},
        {"Esposito", "Maria Grazia", QDate(1948, 4, 25), "F", "G273"},
        {"Dell'Acqua", "Francesco", QDate(2001, 9, 9), "M", "D612"},
        {"Russo", "Giuseppe", QDate(1977, 6, 2), "M", "C351"},
    }};
    return elenco;
}

void BM_CalcoloCodFis(benchmark::State &state)
{
    const auto &elenco = persone();
    std::size_t i = 0;
    for (auto _ : state) {
        const Persona &p = elenco[i++ % elenco.size()];
        benchmark::DoNotOptimize(
            sorvelo::CalcoloCodFis(p.cognome, p.nome, p.data, p.sesso, p.provincia));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcoloCodFis);

// The least any implementation does: one 16-character text out of five short
// ones.
void BM_Baseline(benchmark::State &state)
{
    const std::array<QString, 5> parti{"RSS", "MRA", "85C12", "H501", "J"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(parti.data());
        QString codice;
        codice.reserve(16);
        for (const QString &parte : parti)
            codice += parte;
        benchmark::DoNotOptimize(codice);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline);

} // namespace

BENCHMARK_MAIN();
