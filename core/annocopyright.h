#pragma once

#include <QDate>
#include <QString>

namespace sorvelo {

// "Copyright © <year> Bertaldo", the same line in both windows. The year is
// today's as four digits, or "2001" when that text sorts before "2001"
// (compared as texts).
QString RigaCopyright(const QDate &oggi);

} // namespace sorvelo
