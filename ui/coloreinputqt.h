#pragma once

#include "coloreinput.h"

class QLineEdit;

namespace sorvelo {

// Gives the box the text colour of the state. The state itself is kept by
// whoever sets it, never read back from a rendered colour.
void ImpostaColoreInput(QLineEdit *casella, ColoreInput colore);

} // namespace sorvelo
