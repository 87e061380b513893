#pragma once

#include <QString>

namespace sorvelo {

// How the program alerts the user: the system beep and a modal message box
// with one OK button, no icon and the application title as caption. The
// windows implement it with Qt; tests implement it by recording the calls.
class Avvisi
{
public:
    virtual ~Avvisi();

    virtual void Beep() = 0;
    // Returns when the user has closed the message.
    virtual void Messaggio(const QString &testo) = 0;
};

} // namespace sorvelo
