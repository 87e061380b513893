// From a key to the screen: the time from a key event delivered to a box of
// the main window to the end of the repaint that shows its result, on the
// offscreen platform. The place box Text1 runs the type-ahead (a seek in the
// catalogue, the completed name, the province and the cadastral code); the
// plain box is a line edit without type-ahead put in Text1's place, with its
// size, font and colours, while Text1 is hidden: the cost of a repaint grows
// with the box and depends on what lies under it. Both run on the real
// catalogue (milione:0) and on the generated one of a million rows
// (milione:1). Each keystroke (press, release, repaint) is one sample:
// counters p50_us and p99_us.

#include "avvisi.h"
#include "comunibench.h"
#include "form1.h"
#include "orologio.h"
#include "stampante.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using sorvelo::bench::Chiavi;
using sorvelo::bench::PercorsoGrande;
using sorvelo::bench::Tempi;

// Any message would mean the run did not measure what it says.
class AvvisiMuti : public sorvelo::Avvisi
{
public:
    void Beep() override {}
    void Messaggio(const QString &testo) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(testo));
        std::abort();
    }
};

// The main window, shown, on the catalogue of the benchmark's size.
struct Finestra
{
    explicit Finestra(const benchmark::State &state)
        : form(sorvelo::DipendenzeForm1{
              .avvisi = avvisi,
              .orologio = orologio,
              .percorsoCatalogo =
                  state.range(0) == 0 ? sorvelo::Catalogo::PercorsoPredefinito() : PercorsoGrande(),
              .termina = [] {}})
    {
        form.show();
        QApplication::processEvents();
    }

    QLineEdit *Text1() const { return form.findChild<QLineEdit *>(QStringLiteral("Text1")); }

    // A plain line edit in Text1's place, with its size, font and colours;
    // Text1 is hidden meanwhile.
    QLineEdit *CasellaSemplice()
    {
        QLineEdit *luogo = Text1();
        semplice = std::make_unique<QLineEdit>(&form);
        semplice->setGeometry(luogo->geometry());
        semplice->setFont(luogo->font());
        semplice->setPalette(luogo->palette());
        semplice->setMaxLength(luogo->maxLength());
        luogo->hide();
        semplice->show();
        QApplication::processEvents();
        return semplice.get();
    }

    AvvisiMuti avvisi;
    const sorvelo::Orologio orologio;
    sorvelo::Form1 form;
    std::unique_ptr<QLineEdit> semplice;
};

// One keystroke as the window system delivers it, then the repaint it causes.
void Tasto(QLineEdit *casella, QChar lettera)
{
    const int codice = lettera.toUpper().unicode();
    QKeyEvent premuto(QEvent::KeyPress, codice, Qt::NoModifier, QString(lettera));
    QApplication::sendEvent(casella, &premuto);
    QKeyEvent rilasciato(QEvent::KeyRelease, codice, Qt::NoModifier, QString(lettera));
    QApplication::sendEvent(casella, &rilasciato);
    // The boxes asked for an update; this paints them and flushes the window.
    QApplication::processEvents();
}

// Types the keys one letter at a time, starting each key
// on an empty box (not timed): in Text1 with its type-ahead, or in a plain
// box in its place.
void Digita(benchmark::State &state, bool completamento)
{
    Finestra finestra(state);
    QLineEdit *casella = completamento ? finestra.Text1() : finestra.CasellaSemplice();
    casella->setFocus();
    // Keys of places valid today: the date box stays empty.
    const std::vector<QString> chiavi = Chiavi(sorvelo::bench::RigheOggi());
    // A first pass, not timed, fills the font, glyph and catalogue caches, so
    // that whichever benchmark runs first pays no extra.
    for (std::size_t k = 0; k < 200; ++k) {
        casella->clear();
        for (const QChar lettera : chiavi[k % chiavi.size()])
            Tasto(casella, lettera);
    }
    Tempi tempi(1 << 16);
    std::size_t i = 0;
    qsizetype lettera = 0;
    for (auto _ : state) {
        const QString &chiave = chiavi[i % chiavi.size()];
        if (lettera == 0) {
            state.PauseTiming();
            casella->clear();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        tempi.Misura([&] { Tasto(casella, chiave[lettera]); });
        if (++lettera == chiave.size()) {
            lettera = 0;
            ++i;
        }
    }
    tempi.Riporta(state);
}

void BM_TastoLuogo(benchmark::State &state)
{
    Digita(state, true);
}

void BM_TastoCasellaSemplice(benchmark::State &state)
{
    Digita(state, false);
}

// range(0): 0 the real catalogue, 1 the generated one of a million rows.
BENCHMARK(BM_TastoLuogo)->ArgName("milione")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TastoCasellaSemplice)
    ->ArgName("milione")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Measured without a display, the same on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
