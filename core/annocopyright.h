#pragma once

#include <QDate>
#include <QString>

namespace sorvelo {

// The year shown in the copyright line: today's year as four digits, or
// "2001" when that text sorts before "2001" (compared as texts).
QString TestoAnno(const QDate &oggi);

// "Copyright © <year text> Bertaldo", the same line in both windows.
QString RigaCopyright(const QDate &oggi);

} // namespace sorvelo
