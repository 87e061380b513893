#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sorvelo {

// One municipality as the catalogue stores it.
struct RigaComune
{
    QString descr; // COMU_DESCR
    QString prov;  // COMU_PROV
    QString cod;   // COMU_COD
};

// Turns data/comuni.csv into the SQLite catalogue Comuni.mdb: table Comuni
// (COMU_DESCR TEXT NOT NULL COLLATE NOCASE, COMU_PROV TEXT, COMU_COD TEXT)
// with index COMU_DESCR on COMU_DESCR.
class CostruttoreCatalogo
{
public:
    static const QByteArray Intestazione; // "COMU_DESCR,COMU_PROV,COMU_COD"

    // Reads the CSV: UTF-8, the header line, then one "name,province,code"
    // line per municipality (LF or CRLF; no quoting). On the first malformed
    // line, returns false with a message that names the line.
    static bool LeggiCsv(const QByteArray &contenuto, QList<RigaComune> &righe, QString &errore);

    // Writes a new catalogue at percorso, replacing any file there only once
    // the new one is complete. Returns false with a message on failure.
    static bool Scrivi(const QString &percorso, const QList<RigaComune> &righe, QString &errore);
};

} // namespace sorvelo
