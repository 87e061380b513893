/*
 * Translates a Qt SQL error into the catalogue's own failure. The native code is reduced to its
 * primary part, which decides between a catalogue number for access or corruption problems, a
 * generic driver failure, and SQLite's own code with an Italian text. Nothing is thrown here;
 * callers throw what they get back.
 */
#include "erroresql.h"

namespace sorvelo {

namespace {

// SQLite primary result codes (the low byte of an extended code).
enum CodiceSqlite : int {
    // These spellings are macros in sqlite3.h, so including that header above this enum would turn
    // the enumerators into bare numbers and stop it compiling.
    SQLITE_ERROR = 1,
    SQLITE_INTERNAL = 2,
    SQLITE_PERM = 3,
    SQLITE_ABORT = 4,
    SQLITE_BUSY = 5,
    SQLITE_LOCKED = 6,
    SQLITE_NOMEM = 7,
    SQLITE_READONLY = 8,
    SQLITE_INTERRUPT = 9,
    SQLITE_IOERR = 10,
    SQLITE_CORRUPT = 11,
    SQLITE_NOTFOUND = 12,
    SQLITE_FULL = 13,
    SQLITE_CANTOPEN = 14,
    SQLITE_PROTOCOL = 15,
    SQLITE_SCHEMA = 17,
    SQLITE_TOOBIG = 18,
    SQLITE_CONSTRAINT = 19,
    SQLITE_MISMATCH = 20,
    SQLITE_MISUSE = 21,
    SQLITE_NOLFS = 22,
    SQLITE_AUTH = 23,
    SQLITE_FORMAT = 24,
    SQLITE_RANGE = 25,
    SQLITE_NOTADB = 26,
};

// The user reads Italian: SQLite's own messages are English, so each kind of
// failure gets a description of its own.
QString Descrizione(int primario)
{
    // The access and corruption codes have no case because ErroreDaSql turns them into catalogue
    // numbers before calling this.
    switch (primario) {
    case SQLITE_ERROR:
        return QStringLiteral("Errore del motore del database.");
    case SQLITE_INTERNAL:
        return QStringLiteral("Errore interno del motore del database.");
    case SQLITE_ABORT:
        return QStringLiteral("Operazione annullata.");
    case SQLITE_NOMEM:
        return QStringLiteral("Memoria insufficiente.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("Operazione interrotta.");
    case SQLITE_IOERR:
        return QStringLiteral("Errore di lettura o scrittura su disco.");
    case SQLITE_NOTFOUND:
        return QStringLiteral("Operazione non riconosciuta dal motore del database.");
    case SQLITE_FULL:
        return QStringLiteral("Disco pieno.");
    case SQLITE_PROTOCOL:
        return QStringLiteral("Errore nel protocollo di blocco del file.");
    case SQLITE_SCHEMA:
        return QStringLiteral("La struttura del database è cambiata.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Dato troppo grande.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Violazione di un vincolo del database.");
    case SQLITE_MISMATCH:
        return QStringLiteral("Tipo di dato non corrispondente.");
    case SQLITE_MISUSE:
        return QStringLiteral("Uso non corretto del motore del database.");
    case SQLITE_NOLFS:
        return QStringLiteral("File troppo grande per il sistema.");
    case SQLITE_RANGE:
        return QStringLiteral("Parametro fuori intervallo.");
    }
    // Any other primary code ends here, such as 16, which the enum leaves out.
    return QStringLiteral("Errore sconosciuto del motore del database.");
}

} // namespace

ErroreCatalogo ErroreDaSql(const QSqlError &errore, const QString &percorso)
{
    bool numerico = false;
    // The native code arrives as text; when it is empty or not a number, numerico becomes false
    // and codice must not be used.
    const int codice = errore.nativeErrorCode().toInt(&numerico);
    // Masking makes an extended code follow its primary kind: 2067 & 0xff is 19, a constraint
    // failure. A masked value lies between 0 and 255, so -1 cannot collide with a real code.
    switch (numerico ? (codice & 0xff) : -1) {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY: // a reader that may not create what it needs beside the file
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return ErroreNumero(ErroreCatalogo::FileNonApribile, percorso);
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_NOTADB:
        // The text for this number names no file, so percorso is not passed on.
        return ErroreNumero(ErroreCatalogo::NonUnDatabase);
    case -1:
        // A failure of Qt's own layer, with no SQLite code to show.
        return {0, QStringLiteral("Errore del driver del database.")};
    default:
        // The number shown keeps the full code while the text follows the low byte: 2067 is
        // reported as 2067 with the constraint description.
        return {codice, Descrizione(codice & 0xff)};
    }
}

} // namespace sorvelo
