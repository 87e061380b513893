#pragma once

#include "avvisi.h"

#include <QStringList>

#include <functional>

namespace sorvelo::test {

// Records every beep and message in one list, in order ("<beep>" for a beep),
// so that a test can check both what was shown and in which sequence.
class AvvisiRegistrati : public Avvisi
{
public:
    static inline const QString BeepSegno = QStringLiteral("<beep>");

    void Beep() override { eventi << BeepSegno; }
    void Messaggio(const QString &testo) override
    {
        eventi << testo;
        if (allApertura)
            allApertura(testo);
    }

    QStringList messaggi() const
    {
        QStringList soloTesti;
        for (const QString &e : eventi)
            if (e != BeepSegno)
                soloTesti << e;
        return soloTesti;
    }
    int beep() const { return static_cast<int>(eventi.count(BeepSegno)); }

    QStringList eventi;
    // Runs while a message is "open", to look at the window at that moment.
    std::function<void(const QString &)> allApertura;
};

} // namespace sorvelo::test
