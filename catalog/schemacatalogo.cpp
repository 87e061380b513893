#include "schemacatalogo.h"

#include <QDate>

namespace sorvelo::schema {

bool GiornoIso(QStringView testo)
{
    if (testo.size() != 10 || testo[4] != u'-' || testo[7] != u'-')
        return false;
    int numeri[3] = {0, 0, 0};
    int n = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (i == 4 || i == 7) {
            ++n;
            continue;
        }
        const char16_t c = testo[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        numeri[n] = numeri[n] * 10 + (c - u'0');
    }
    return QDate(numeri[0], numeri[1], numeri[2]).isValid();
}

} // namespace sorvelo::schema
