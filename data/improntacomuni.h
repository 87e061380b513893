#pragma once

#include <QByteArray>

namespace sorvelo {

// The MD5 digest of the Comuni.mdb built with this program, for
// Database::ImpostaImprontaNota.
QByteArray ImprontaComuni();

} // namespace sorvelo
