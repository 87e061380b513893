#include "erroresql.h"

namespace sorvelo {

namespace {

// SQLite primary result codes (the low byte of an extended code).
constexpr int SQLITE_PERM = 3;
constexpr int SQLITE_BUSY = 5;
constexpr int SQLITE_LOCKED = 6;
constexpr int SQLITE_CORRUPT = 11;
constexpr int SQLITE_CANTOPEN = 14;
constexpr int SQLITE_AUTH = 23;
constexpr int SQLITE_NOTADB = 26;

} // namespace

ErroreCatalogo ErroreDaSql(const QSqlError &errore, const QString &percorso)
{
    bool numerico = false;
    const int codice = errore.nativeErrorCode().toInt(&numerico);
    switch (numerico ? (codice & 0xff) : -1) {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return ErroreNumero(ErroreCatalogo::FileNonApribile, percorso);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ErroreNumero(ErroreCatalogo::NonUnDatabase);
    case -1:
        // A failure of Qt's own layer, with no SQLite code to show.
        return {0, errore.text()};
    default:
        return {codice, errore.databaseText()};
    }
}

} // namespace sorvelo
