#pragma once

#include "coloreinput.h"

class QLineEdit;

namespace sorvelo {

// Gives the box the text colour of the state and records the state on the box
// itself, so that it is read back as set, never from a rendered colour.
void ImpostaColoreInput(QLineEdit *casella, ColoreInput colore);
// The recorded state; Predefinito for a box never set.
ColoreInput ColoreInputDi(const QLineEdit *casella);

} // namespace sorvelo
