/*
 * Parses a strict yyyy-mm-dd day, checking first its shape and then the calendar.
 */
#include "schemacatalogo.h"

#include <QDate>

namespace sorvelo::schema {

std::optional<QDate> GiornoIso(QStringView testo)
{
    if (testo.size() != 10 || testo[4] != u'-' || testo[7] != u'-')
        return std::nullopt;
    int numeri[3] = {0, 0, 0};
    int n = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (i == 4 || i == 7) {
            ++n;
            continue;
        }
        const char16_t c = testo[i].unicode();
        // Only ASCII digits pass; digits of other scripts are refused.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        numeri[n] = numeri[n] * 10 + (c - u'0');
    }
    // A well-shaped but impossible day, such as 2023-02-29, yields nothing.
    const QDate giorno(numeri[0], numeri[1], numeri[2]);
    if (!giorno.isValid())
        return std::nullopt;
    return giorno;
}

} // namespace sorvelo::schema
