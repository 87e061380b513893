#pragma once

#include "errorecatalogo.h"

#include <QSqlError>

namespace sorvelo {

// The catalogue failure for an SQLite error: locking and access errors become
// FileNonApribile, corruption NonUnDatabase; anything else keeps SQLite's
// result code and message.
ErroreCatalogo ErroreDaSql(const QSqlError &errore, const QString &percorso = {});

} // namespace sorvelo
