#include "annocopyright.h"

namespace sorvelo {

namespace {

QString TestoAnno(const QDate &oggi)
{
    const QString anno = oggi.toString(u"yyyy");
    const QString minimo = QStringLiteral("2001");
    // An invalid date gives empty text, which sorts first, so 2001 results.
    return anno < minimo ? minimo : anno;
}

} // namespace

QString RigaCopyright(const QDate &oggi)
{
    return QStringLiteral("Copyright © ") + TestoAnno(oggi) + QStringLiteral(" Bertaldo");
}

} // namespace sorvelo
