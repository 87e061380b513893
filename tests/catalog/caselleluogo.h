#pragma once

#include "avvisi.h"
#include "catalogo.h"
#include "completamentoluogo.h"
#include "orologiofisso.h"

#include <QString>

namespace sorvelo::test {

// The place box Text1 and the boxes Text2 and Text3 without a window: each
// key runs the type-ahead and applies what it decided the way the window
// does, with the beep and the messages going to avvisi. Typing edits the text
// the way a one-line box does. Places are sought as of oggi, the fixed clock's
// day, until a reference date is set.
struct CaselleLuogo
{
    using Cammino = CompletamentoLuogo::Cammino;

    CaselleLuogo(Catalogo &catalogo, Avvisi &avvisi, const QDate &oggi = QDate(2026, 12, 15))
        : orologio(oggi)
        , completamento(catalogo, orologio)
        , avvisi(avvisi)
    {
    }

    void KeyUp(Cammino cammino = Cammino::Nessuno) { Applica(completamento.KeyUp(testo, cammino)); }
    void KeyDown(Cammino cammino = Cammino::Nessuno)
    {
        Applica(completamento.KeyDown(testo, cammino));
    }

    // Each character typed: its press, the box's edit (the character replaces
    // the selection), its release.
    void Digita(const QString &caratteri)
    {
        for (const QChar c : caratteri) {
            KeyDown();
            testo.replace(selStart, selLength, c);
            selStart += 1;
            selLength = 0;
            KeyUp();
        }
    }
    // Backspace: removes the selection, or the character before the caret.
    void Backspace()
    {
        KeyDown();
        if (selLength > 0) {
            testo.remove(selStart, selLength);
        } else if (selStart > 0) {
            testo.remove(selStart - 1, 1);
            --selStart;
        }
        selLength = 0;
        KeyUp();
    }
    // A walk key, press and release; a one-line box does nothing with it.
    void Cammina(Cammino cammino)
    {
        KeyDown(cammino);
        KeyUp(cammino);
    }

    void Applica(const DecisioneLuogo &decisione)
    {
        if (decisione.testoCambiato) {
            testo = decisione.testo;
            selStart = static_cast<int>(testo.size());
            selLength = 0;
        }
        if (decisione.selezione) {
            selStart = qBound(0, decisione.selezione->inizio, static_cast<int>(testo.size()));
            selLength = qMax(
                0, qMin(decisione.selezione->lunghezza, static_cast<int>(testo.size()) - selStart));
        }
        if (!decisione.avviso.isEmpty()) {
            avvisi.Beep();
            avvisi.Messaggio(decisione.avviso);
        }
        if (decisione.luogoCambiato) {
            text2 = decisione.luogo ? decisione.luogo->provincia : QString();
            text3 = decisione.luogo ? decisione.luogo->codice : QString();
        }
        if (decisione.focus)
            ++focus;
        if (decisione.colore)
            colore = *decisione.colore;
        if (decisione.errore)
            avvisi.Messaggio(decisione.errore->MessaggioCompletamento());
    }

    QString selezionato() const { return testo.mid(selStart, selLength); }

    QString testo; // Text1
    int selStart = 0;
    int selLength = 0;
    ColoreInput colore = ColoreInput::Predefinito; // as last set
    int focus = 0;
    QString text2;
    QString text3;
    OrologioFisso orologio;
    CompletamentoLuogo completamento;
    Avvisi &avvisi;
};

} // namespace sorvelo::test
