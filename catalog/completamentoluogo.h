#pragma once

#include "catalogo.h"
#include "coloreinput.h"
#include "comune.h"
#include "errorecatalogo.h"
#include "schemacatalogo.h"

#include <QDate>
#include <QString>

#include <optional>

namespace sorvelo {

class Orologio;

// What the type-ahead decided for one key event in the place box Text1. The
// window applies it in this order: Text1's text and selection, the warning,
// the boxes that show the chosen place (Text2 its province, Text3 its
// cadastral code), the focus, Text1's colour, the failure message.
struct DecisioneLuogo
{
    enum class Esito {
        Nessuno,     // nothing sought: an empty box, or a key that walks nowhere
        Completato,  // the text begins a name, or the walk reached one
        NonInElenco, // the text begins no name
        Fallito,     // a catalogue operation failed and the rest was abandoned
    };
    // Caret at inizio (beyond the end: the end), then lunghezza characters
    // selected from there (none when 0).
    struct Selezione
    {
        int inizio = 0;
        int lunghezza = 0;
        bool operator==(const Selezione &) const = default;
    };

    Esito esito = Esito::Nessuno;
    QString testo;                        // Text1's text after the event
    bool testoCambiato = false;           // whether it must be written
    std::optional<Selezione> selezione;   // none: Text1 keeps its own
    QString avviso;                       // when not empty: a beep, then this message
    bool luogoCambiato = false;           // Text2 and Text3 show luogo anew
    std::optional<Comune> luogo;          // the place chosen after the event, if any
    bool focus = false;                   // Text1 takes the focus
    std::optional<ColoreInput> colore;    // Text1's new colour, when it changes
    std::optional<ErroreCatalogo> errore; // its MessaggioCompletamento() is shown
};

// The place-of-birth type-ahead: the KeyUp (completion) and KeyDown (walk) of
// the place box Text1, on the catalogue's cursor COMUNI. It is given Text1's
// text and returns what to show; it keeps what the boxes do not tell: Tag
// (the typed text of the previous key event), the colour state of Text1, and
// the place chosen, whose cadastral code the calculation takes. The seek and
// the walk see the places valid on a reference date.
class CompletamentoLuogo
{
public:
    // The walk keys: PageDown and Down go forward, PageUp and Up back.
    enum class Cammino { Nessuno, Avanti, Indietro };

    // The reference date starts as the clock's today. lunghezzaMassima is the
    // most Text1 holds: a longer name is cut there.
    CompletamentoLuogo(Catalogo &catalogo, const Orologio &orologio,
                       qsizetype lunghezzaMassima = schema::LunghezzaMassimaNome);

    // Completes the typed text from the catalogue at a key release. The
    // release of a key that walks nowhere finding Text1's text as the
    // previous release left it does nothing. A failure abandons the
    // remaining steps.
    DecisioneLuogo KeyUp(const QString &text1, Cammino cammino = Cammino::Nessuno);
    // Walks the catalogue one row; failing steps are skipped in silence.
    DecisioneLuogo KeyDown(const QString &text1, Cammino cammino);

    // The typed text as it was at the previous key event; empty at first.
    const QString &Tag() const { return tag_; }
    // The colour state of Text1; it starts in the toolkit's default.
    ColoreInput Colore() const { return colore_; }
    // The place chosen by the last completion or walk; none at first and
    // after text that begins no name.
    const std::optional<Comune> &Luogo() const { return luogo_; }

    // The day as of which places are sought; an invalid date shows every
    // place. Today, as the clock given at construction said, until it is set.
    void ImpostaDataRiferimento(const QDate &data) { dataRiferimento_ = data; }
    const QDate &DataRiferimento() const { return dataRiferimento_; }

private:
    void ImpostaColore(ColoreInput colore, DecisioneLuogo &decisione);

    Catalogo &catalogo_;
    qsizetype lunghezzaMassima_;
    QString tag_;
    ColoreInput colore_ = ColoreInput::Predefinito;
    std::optional<Comune> luogo_;
    QDate dataRiferimento_;
    // Text1's text as the previous key release left it; none before the first.
    std::optional<QString> testoRilasciato_;
};

} // namespace sorvelo
