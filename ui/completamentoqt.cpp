/*
 * Turns the key events of one line edit into calls to the type-ahead logic and carries out the
 * decision each call returns. The event filter tracks which keys are down, the key code is reduced
 * to a direction, and the logic answers with a decision whose parts are applied in a fixed order.
 * No place is chosen here; this code only reads the box's text and writes results back.
 */
#include "completamentoqt.h"

#include "coloreinputqt.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace sorvelo {

namespace {

// Where a Qt key walks the catalogue.
CompletamentoLuogo::Cammino Cammino(int tastoQt)
{
    switch (tastoQt) {
    case Qt::Key_PageDown:
    case Qt::Key_Down:
        return CompletamentoLuogo::Cammino::Avanti;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
        return CompletamentoLuogo::Cammino::Indietro;
    default:
        return CompletamentoLuogo::Cammino::Nessuno;
    }
}

} // namespace

CompletamentoQt::CompletamentoQt(QLineEdit *Text1, QLineEdit *Text2, QLineEdit *Text3,
                                 Catalogo &catalogo, Avvisi &avvisi, const Orologio &orologio)
    : Text1(Text1)
    , Text2(Text2)
    , Text3(Text3)
    , avvisi_(avvisi)
    , completamento_(catalogo, orologio, Text1->maxLength())
{
    Text1->installEventFilter(this);
}

void CompletamentoQt::Text1_KeyDown(int tasto)
{
    Applica(completamento_.KeyDown(Text1->text(), Cammino(tasto)));
}

void CompletamentoQt::Text1_KeyUp(int tasto)
{
    Applica(completamento_.KeyUp(Text1->text(), Cammino(tasto)));
}

void CompletamentoQt::Applica(const DecisioneLuogo &decisione)
{
    if (decisione.testoCambiato)
        Text1->setText(decisione.testo);
    // Setting the text drops any selection, so this comes after it and is clamped to the new text.
    // With 4 characters, start 2 and length 10 select 2; start 9 becomes 4, leaving length 0 and
    // only a cursor move.
    if (decisione.selezione) {
        const int lunghezzaTesto = static_cast<int>(Text1->text().size());
        const int inizio = qBound(0, decisione.selezione->inizio, lunghezzaTesto);
        const int lunghezza = qMin(decisione.selezione->lunghezza, lunghezzaTesto - inizio);
        if (lunghezza > 0)
            Text1->setSelection(inizio, lunghezza);
        else
            Text1->setCursorPosition(inizio);
    }
    if (!decisione.avviso.isEmpty()) {
        avvisi_.Beep();
        avvisi_.Messaggio(decisione.avviso);
    }
    // A change to no place empties both boxes, so no earlier province or code stays beside the new
    // text.
    if (decisione.luogoCambiato) {
        Text2->setText(decisione.luogo ? decisione.luogo->provincia : QString());
        Text3->setText(decisione.luogo ? decisione.luogo->codice : QString());
    }
    if (decisione.focus)
        Text1->setFocus(Qt::OtherFocusReason);
    if (decisione.colore)
        ImpostaColoreInput(Text1, *decisione.colore);
    if (decisione.errore)
        avvisi_.Messaggio(decisione.errore->MessaggioCompletamento());
}

bool CompletamentoQt::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Text1) {
        if (evento->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent *>(evento)->key();
            // Auto-repeats add no second entry, so one final release clears the key.
            if (!tastiPremuti_.contains(tasto))
                tastiPremuti_.append(tasto);
            // Runs before the line edit handles the key, so KeyDown sees the text without it and
            // KeyUp the text with it.
            Text1_KeyDown(tasto);
        } else if (evento->type() == QEvent::KeyRelease) {
            const auto *rilascio = static_cast<QKeyEvent *>(evento);
            // Forgotten before KeyUp runs: a message it shows may bring back a
            // release of its own.
            if (!rilascio->isAutoRepeat() && tastiPremuti_.removeOne(rilascio->key()))
                Text1_KeyUp(rilascio->key());
        } else if (evento->type() == QEvent::FocusOut) {
            // Keys still down when the focus leaves are released elsewhere.
            tastiPremuti_.clear();
        }
    }
    // The line edit still gets every key and handles it its own way.
    return QObject::eventFilter(oggetto, evento);
}

} // namespace sorvelo
