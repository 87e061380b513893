#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

namespace sorvelo {

// A table cursor along one index, kept as the key (indexed column, rowid) of
// its current row. Each seek and each move is one prepared, indexed query
// that fetches a single row; the row is kept, so reading its fields does not
// query again. Names compare without regard to ASCII letter case, and rows
// with equal names follow their rowid, so duplicates are walked one by one.
//
// A table with the validity columns COMU_DAL and COMU_AL (the first and the
// last valid day, yyyy-mm-dd, NULL where open) is seen as of a reference
// date: seeks and moves pass over the rows not valid on that day. A seek or
// move that lands on a row whose validity column holds anything else throws
// DataNonValida and leaves no current row. A table without the two columns
// shows every row.
//
// Failures throw ErroreCatalogo. Only Seek changes NoMatch. After a failed
// seek the position is undefined: fields cannot be read and moves fail until
// a later seek succeeds.
class Recordset
{
public:
    Recordset(const QString &nomeConnessione, QString tabella);

    // Makes the index the current one and goes to the first row along it.
    // Throws ErroreCatalogo::IndiceMancante when the table has no index of
    // that name whose first column is the column of the same name, NomeNullo
    // when a row has no name.
    void ImpostaIndex(const QString &indice);

    // The day as of which later seeks and moves see the table; an invalid
    // date (the default) shows every row. The current row stays.
    void ImpostaDataRiferimento(const QDate &data);
    // Whether the table has the validity columns, once the index is set.
    bool ConValidita() const { return validita_; }

    // SQLite's plan of each query of the current index (seek, next, previous,
    // first, last), one text per query with its steps joined by "; ": shows
    // that every one of them is an indexed search, not a scan with a sort.
    QStringList PianiQuery() const;

    // Goes to the first row whose key is not less than chiave (">=").
    void Seek(const QString &chiave);
    bool NoMatch() const { return noMatch_; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    void MoveNext();
    void MovePrevious();

    // The field of the current row as text.
    QString Campo(const QString &nome) const;
    // The current row's first and last valid day; an invalid date where the
    // day is open or the table has no validity columns.
    std::pair<QDate, QDate> Validita() const;

private:
    enum class Direzione { Avanti, Indietro };

    void RichiediIndice() const;
    void VerificaNomi(const QString &indice) const;
    // Throws DataNonValida when a validity column of the row just read holds
    // anything but NULL or an existing day written yyyy-mm-dd.
    void VerificaDate() const;
    void LegaData(QSqlQuery &query, int primo);
    // Runs a prepared query; true when it yielded a row, which becomes current.
    bool Esegui(QSqlQuery &query);
    void Muovi(Direzione direzione);
    qsizetype PosizioneCampo(const QString &nome) const;

    QString nomeConnessione_;
    QString percorso_; // the catalogue file, named in the messages
    QString tabella_;
    bool indiceImpostato_ = false;
    QString colonnaIndice_; // the indexed column, by name
    QSqlQuery seek_, successiva_, precedente_, prima_, ultima_;
    bool validita_ = false;
    QDate dataRiferimento_;
    QString giornoDal_, giornoAl_; // the values bound against COMU_DAL and COMU_AL

    // The current row: rowid, then every column of the table, with the names
    // taken from the first row read.
    QStringList nomiCampi_;
    int posizioneIndice_ = -1;
    int posizioneDal_ = -1;
    int posizioneAl_ = -1;
    QVariantList riga_;
    bool rigaCorrente_ = false;
    bool noMatch_ = false;
    bool eof_ = false;
    bool bof_ = false;
};

} // namespace sorvelo
