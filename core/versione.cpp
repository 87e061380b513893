/*
 * Joins three numbers with dots into the version text; QString::number keeps them free of locale
 * grouping signs.
 */
#include "versione.h"

#include "appinfo.h"

namespace sorvelo {

QString TestoVersione(quint16 major, quint16 minor, quint16 revision)
{
    return QString::number(major) + u'.' + QString::number(minor) + u'.' +
           QString::number(revision);
}

QString TestoVersione()
{
    return TestoVersione(AppInfo::Major, AppInfo::Minor, AppInfo::Revision);
}

} // namespace sorvelo
