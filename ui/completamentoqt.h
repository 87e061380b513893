#pragma once

#include "avvisi.h"
#include "catalogo.h"
#include "coloreinput.h"
#include "completamentoluogo.h"

#include <QList>
#include <QObject>

class QLineEdit;

namespace sorvelo {

class Orologio;

// Runs the place-of-birth type-ahead on three line edits: an event filter on
// Text1 calls Text1_KeyDown at each key press (auto-repeats included) and
// Text1_KeyUp at each final key release of a key whose press Text1 received,
// and applies what the type-ahead decided to Text1, Text2 (the province) and
// Text3 (the cadastral code), with its beep and messages. The key events
// always go on to Text1.
//
// It refers to the line edits and to the catalogue, so its owner destroys it
// before either.
class CompletamentoQt : public QObject
{
    Q_OBJECT

public:
    // Places are sought as of the clock's today until a date is set.
    CompletamentoQt(QLineEdit *Text1, QLineEdit *Text2, QLineEdit *Text3, Catalogo &catalogo,
                    Avvisi &avvisi, const Orologio &orologio);

    // The type-ahead's Tag, the colour state of Text1 and the place chosen.
    const QString &Tag() const { return completamento_.Tag(); }
    ColoreInput Colore() const { return completamento_.Colore(); }
    const std::optional<Comune> &Luogo() const { return completamento_.Luogo(); }

    // The day as of which places are sought.
    void ImpostaDataRiferimento(const QDate &data) { completamento_.ImpostaDataRiferimento(data); }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void Text1_KeyDown(int tasto);
    void Text1_KeyUp(int tasto);
    void Applica(const DecisioneLuogo &decisione);

    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *Text3;
    Avvisi &avvisi_;
    // The keys pressed in Text1 and not yet released. A release of any other
    // key began elsewhere: typically the key that closed a message box, whose
    // release lands in Text1 once the box is gone.
    QList<int> tastiPremuti_;
    CompletamentoLuogo completamento_;
};

} // namespace sorvelo
