#pragma once

#include "coloreinput.h"

class QLineEdit;

namespace sorvelo {

// Gives the box the text colour of the state: the palette's text on the
// palette's box colour by default, black or dark red on white otherwise, so
// that the text reads on a light and on a dark desktop alike. The state itself
// is kept by whoever sets it, never read back from a rendered colour.
void ImpostaColoreInput(QLineEdit *casella, ColoreInput colore);

} // namespace sorvelo
