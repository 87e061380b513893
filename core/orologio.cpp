/*
 * Reads today's date from the system clock, in local time.
 */
#include "orologio.h"

namespace sorvelo {

Orologio::~Orologio() = default;

QDate Orologio::Oggi() const
{
    return QDate::currentDate();
}

} // namespace sorvelo
