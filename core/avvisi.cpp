#include "avvisi.h"

namespace sorvelo {

Avvisi::~Avvisi() = default;

} // namespace sorvelo
