#pragma once

#include "casellatesto.h"

namespace sorvelo::test {

// A text box without a window: the state the type-ahead reads and writes.
class CasellaMemoria : public CasellaTesto
{
public:
    QString Testo() const override { return testo; }
    void ImpostaTesto(const QString &t) override
    {
        testo = t;
        selStart = 0;
        selLength = 0;
    }
    void ImpostaSelStart(int inizio) override
    {
        selStart = qMin(inizio, static_cast<int>(testo.size()));
        selLength = 0;
    }
    void ImpostaSelLength(int lunghezza) override
    {
        selLength = qMin(lunghezza, static_cast<int>(testo.size()) - selStart);
    }
    void ImpostaColore(ColoreInput c) override { colore = c; }
    void DaiFocus() override { ++focus; }

    QString testo;
    int selStart = 0;
    int selLength = 0;
    ColoreInput colore = ColoreInput::Predefinito; // as last set
    int focus = 0;
};

} // namespace sorvelo::test
