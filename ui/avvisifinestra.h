#pragma once

#include "avvisi.h"

namespace sorvelo {

// The alerts of one window: passed on unchanged, while counting the messages
// that are open, so that the window can refuse to start a command inside one
// of its own messages (a key typed while the box is still appearing would
// otherwise run in the box's event loop, over the window's half-done state).
class AvvisiFinestra : public Avvisi
{
public:
    explicit AvvisiFinestra(Avvisi &avvisi)
        : avvisi_(avvisi)
    {
    }

    void Beep() override { avvisi_.Beep(); }
    void Messaggio(const QString &testo) override
    {
        struct Aperto
        {
            int &conta;
            explicit Aperto(int &c)
                : conta(++c)
            {
            }
            ~Aperto() { --conta; }
        } aperto(aperti_);
        avvisi_.Messaggio(testo);
    }

    bool MessaggioAperto() const { return aperti_ > 0; }

private:
    Avvisi &avvisi_;
    int aperti_ = 0;
};

} // namespace sorvelo
