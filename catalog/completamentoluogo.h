#pragma once

#include "avvisi.h"
#include "casellatesto.h"
#include "catalogo.h"
#include "coloreinput.h"

#include <QDate>
#include <QString>

#include <functional>

namespace sorvelo {

// The place-of-birth type-ahead: the KeyUp (completion) and KeyDown (walk)
// handlers of Text1, working on the catalogue's cursor COMUNI and on three
// boxes: Text1 (the typed place), Text2 (province) and Text3 (cadastral code).
// It keeps the two things the boxes cannot tell: Text1's Tag (the typed text
// of the previous key event) and the input-colour state of Text1. The seek and
// the walk see the places valid on a reference date, asked afresh at every key
// event.
class CompletamentoLuogo
{
public:
    // Gives the reference date; an invalid date shows every place.
    using FornitoreData = std::function<QDate()>;

    // Key codes of the walk.
    static constexpr int TastoPaginaSu = 33;
    static constexpr int TastoPaginaGiu = 34;
    static constexpr int TastoSu = 38;
    static constexpr int TastoGiu = 40;

    CompletamentoLuogo(CasellaTesto &Text1, CasellaTesto &Text2, CasellaTesto &Text3,
                       Catalogo &catalogo, Avvisi &avvisi);

    // Completes the typed text from the catalogue. Runs at every key release,
    // whatever the key. A failure ends it with "FasMsg: <num> <descr>".
    void KeyUp();
    // Walks the catalogue one row on PageDown/Down and PageUp/Up; other keys
    // do nothing. Failing steps are skipped in silence. The key is not changed.
    void KeyDown(int KeyCode);

    // The typed text as it was at the previous key event; empty at first.
    const QString &Tag() const { return tag_; }
    // The colour state of Text1; it starts in the toolkit's default.
    ColoreInput Colore() const { return colore_; }

    // Replaces the reference date; an empty one restores the default, today
    // as Orologio gives it.
    void ImpostaDataRiferimento(FornitoreData fornitore);

private:
    void Cammina(int KeyCode);
    void ImpostaColore(ColoreInput colore);

    CasellaTesto &Text1;
    CasellaTesto &Text2;
    CasellaTesto &Text3;
    Catalogo &catalogo_;
    Avvisi &avvisi_;
    QString tag_;
    ColoreInput colore_ = ColoreInput::Predefinito;
    FornitoreData dataRiferimento_;
};

} // namespace sorvelo
