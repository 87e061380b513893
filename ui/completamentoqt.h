#pragma once

#include "avvisi.h"
#include "casellatesto.h"
#include "catalogo.h"
#include "coloreinput.h"
#include "completamentoluogo.h"

#include <QList>
#include <QObject>

class QLineEdit;

namespace sorvelo {

// A line edit seen as a CasellaTesto.
class CasellaQt : public CasellaTesto
{
public:
    explicit CasellaQt(QLineEdit *casella);

    QString Testo() const override;
    void ImpostaTesto(const QString &testo) override;
    void ImpostaSelStart(int inizio) override;
    void ImpostaSelLength(int lunghezza) override;
    void ImpostaColore(ColoreInput colore) override;
    void DaiFocus() override;

private:
    QLineEdit *casella_;
};

// Runs the place-of-birth type-ahead on three line edits: an event filter on
// Text1 calls KeyDown at each key press (auto-repeats included) and KeyUp at
// each final key release of a key whose press Text1 received. The key events
// always go on to Text1.
//
// It refers to the line edits and to the catalogue, so its owner destroys it
// before either.
class CompletamentoQt : public QObject
{
    Q_OBJECT

public:
    CompletamentoQt(QLineEdit *Text1, QLineEdit *Text2, QLineEdit *Text3, Catalogo &catalogo,
                    Avvisi &avvisi);

    // The type-ahead's Tag and the colour state of Text1.
    const QString &Tag() const { return completamento_.Tag(); }
    ColoreInput Colore() const { return completamento_.Colore(); }

    // The day as of which places are sought, asked at every key.
    void ImpostaDataRiferimento(CompletamentoLuogo::FornitoreData fornitore)
    {
        completamento_.ImpostaDataRiferimento(std::move(fornitore));
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *text1_;
    // The keys pressed in Text1 and not yet released. A release of any other
    // key began elsewhere: typically the key that closed a message box, whose
    // release lands in Text1 once the box is gone.
    QList<int> tastiPremuti_;
    CasellaQt caselle_[3];
    CompletamentoLuogo completamento_;
};

} // namespace sorvelo
