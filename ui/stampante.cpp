#include "stampante.h"

namespace sorvelo {

Stampante::~Stampante() = default;

} // namespace sorvelo
