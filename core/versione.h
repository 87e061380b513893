#pragma once

#include <QString>

namespace sorvelo {

// The version as shown and mailed: the three numbers as plain decimals joined
// by "." (1, 3, 2 gives "1.3.2"; a revision 10 gives "1.3.10").
QString TestoVersione(quint16 major, quint16 minor, quint16 revision);

// The version of this build, from the project data.
QString TestoVersione();

} // namespace sorvelo
