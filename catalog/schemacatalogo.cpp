/*
 * Reads yyyy-mm-dd text through motore::DataIso into a QDate, or gives nothing when refused.
 */
#include "schemacatalogo.h"

#include "motore.h"

namespace sorvelo::schema {

std::optional<QDate> GiornoIso(QStringView testo)
{
    if (const auto giorno = motore::DataIso(motore::Vista(testo)))
        return motore::InData(*giorno);
    return std::nullopt;
}

} // namespace sorvelo::schema
