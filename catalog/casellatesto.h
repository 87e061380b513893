#pragma once

#include "coloreinput.h"

#include <QString>

namespace sorvelo {

// What the place-of-birth type-ahead needs of a text box: its text, its
// selection, its text colour and the focus. Lengths and positions count
// characters. Widgets implement it through an adapter; tests may implement it
// in memory.
class CasellaTesto
{
public:
    virtual ~CasellaTesto();

    virtual QString Testo() const = 0;
    virtual void ImpostaTesto(const QString &testo) = 0;
    // Places the caret and empties the selection; beyond the end means the end.
    virtual void ImpostaSelStart(int inizio) = 0;
    // Selects from the caret onwards; never called with a negative length.
    virtual void ImpostaSelLength(int lunghezza) = 0;
    virtual void ImpostaColore(ColoreInput colore) = 0;
    virtual void DaiFocus() = 0;
};

} // namespace sorvelo
