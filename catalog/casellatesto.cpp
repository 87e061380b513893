#include "casellatesto.h"

namespace sorvelo {

CasellaTesto::~CasellaTesto() = default;

} // namespace sorvelo
