#pragma once

#include "errorecatalogo.h"

#include <QSqlError>

namespace sorvelo {

// The catalogue failure for an SQLite error: locking and access errors become
// FileNonApribile (naming percorso), corruption NonUnDatabase; anything else
// keeps SQLite's result code with an Italian description of its kind.
ErroreCatalogo ErroreDaSql(const QSqlError &errore, const QString &percorso = {});

} // namespace sorvelo
