#pragma once

#include "archiviocomuni.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace sorvelo {

// One municipality as the catalogue stores it.
struct RigaComune
{
    QString descr;        // COMU_DESCR
    QString prov;         // COMU_PROV
    QString cod;          // COMU_COD
    QString dal{};        // COMU_DAL: the first valid day, yyyy-mm-dd; empty (NULL) where open
    QString al{};         // COMU_AL: the last valid day, yyyy-mm-dd; empty (NULL) where open
    QString altro{};      // COMU_ALTRO: the name in the other language; empty (NULL) if none
    bool seconda = false; // COMU_SECONDA: descr is the second language's name
};

// Writes the SQLite catalogue Comuni.mdb, with the table, columns and indexes
// of schemacatalogo.h, from the rows of the archive of municipalities or from
// a CSV of the table's columns (the small catalogues of the tests); writes
// such a CSV too.
class CostruttoreCatalogo
{
public:
    // The names of the CSV's columns (the table's first five) joined by
    // commas.
    static const QByteArray Intestazione;

    // The table's columns: the catalogue as the program writes it, or the
    // earlier layout of the first three (for tests and benchmarks of
    // catalogues written before the others).
    enum class Struttura { ConValidita, SenzaValidita };

    // Reads the CSV: UTF-8, the header line, then one
    // "name,province,code,from,to" line per place (LF or CRLF; no quoting).
    // The name is 1 to 40 characters, the code 4; from and to are yyyy-mm-dd
    // dates or empty, and to is not before from. On the first malformed line,
    // returns false with a message that names the line.
    static bool LeggiCsv(const QByteArray &contenuto, QList<RigaComune> &righe, QString &errore);
    // The rows as LeggiCsv reads them, the header first; false, with a
    // message naming the row, when a value holds a comma, a quote or a line
    // break, which that CSV cannot hold.
    static bool ScriviCsv(const QList<RigaComune> &righe, QByteArray &contenuto, QString &errore);

    // The rows of the archive as the catalogue stores them: a place with a
    // name in a second language has a row of each name, the second one
    // marked.
    static QList<RigaComune> DaArchivio(const QList<Comune> &periodi);

    // Puts the rows in the catalogue's order (ChiaveOrdine), rows of equal
    // keys as they came: the order the program reads the catalogue in, so
    // that the places compiled in need not be sorted again.
    static void Ordina(QList<RigaComune> &righe);

    // Writes the catalogue of an archive read, as the program ships it: its
    // rows (DaArchivio) in the catalogue's order, and its data date.
    static bool ScriviDaArchivio(const QString &percorso, const ArchivioComuni &archivio,
                                 QString &errore);

    // Writes a new catalogue at percorso, in the rows' order, and puts it in
    // place of any file there in one step, once it is complete: a reader
    // sees the old file or the new one, whole. dataDati, when valid, is the
    // day the data was last changed at its source, which the file records.
    // Returns false with a message on failure, the file there unchanged.
    static bool Scrivi(const QString &percorso, const QList<RigaComune> &righe, QString &errore,
                       Struttura struttura = Struttura::ConValidita,
                       const QDate &dataDati = QDate());
};

} // namespace sorvelo
