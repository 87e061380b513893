/*
 * Defines the virtual destructor that lets an implementation be destroyed through the interface.
 */
#include "finestrastampabile.h"

namespace sorvelo {

FinestraStampabile::~FinestraStampabile() = default;

} // namespace sorvelo
