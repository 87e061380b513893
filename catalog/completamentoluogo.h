#pragma once

#include "avvisi.h"
#include "casellatesto.h"
#include "catalogo.h"

#include <QDate>

#include <functional>

namespace sorvelo {

// The place-of-birth type-ahead: the KeyUp (completion) and KeyDown (walk)
// handlers of Text1, working on the catalogue's cursor COMUNI and on three
// boxes: Text1 (the typed place), Text2 (province) and Text3 (cadastral code).
// The seek and the walk see the places valid on a reference date, asked
// afresh at every key event.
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

    // Completes the typed text from the catalogue. Runs at every key release;
    // the key is not read. A failure ends it with "FasMsg: <num> <descr>".
    void KeyUp(int KeyCode, int Shift);
    // Walks the catalogue one row on PageDown/Down and PageUp/Up; other keys
    // do nothing. Failing steps are skipped in silence. The key is not changed.
    void KeyDown(int KeyCode, int Shift);

    // Replaces the reference date; an empty one restores the default, today
    // as Orologio gives it.
    void ImpostaDataRiferimento(FornitoreData fornitore);

private:
    void Cammina(int KeyCode);

    CasellaTesto &Text1;
    CasellaTesto &Text2;
    CasellaTesto &Text3;
    Catalogo &catalogo_;
    Avvisi &avvisi_;
    FornitoreData dataRiferimento_;
};

} // namespace sorvelo
