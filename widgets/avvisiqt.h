#pragma once

#include "avvisi.h"

class QWidget;

namespace sorvelo {

// The system beep and an application-modal message box with one OK button,
// no icon and the application title as caption.
class AvvisiQt : public Avvisi
{
public:
    void Beep() override;
    void Messaggio(const QString &testo) override;
};

} // namespace sorvelo
