#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace sorvelo {

// A table cursor along one index, kept as the key (indexed column, rowid) of
// its current row. Each seek and each move is one prepared, indexed query
// that fetches a single row; the row is kept, so reading its fields does not
// query again. Names compare without regard to ASCII letter case, and rows
// with equal names follow their rowid, so duplicates are walked one by one.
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
    // that name whose first column is the column of the same name.
    void ImpostaIndex(const QString &indice);

    // Goes to the first row whose key is not less than chiave (">=").
    void Seek(const QString &chiave);
    bool NoMatch() const { return noMatch_; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    void MoveNext();
    void MovePrevious();

    // The field of the current row as text.
    QString Campo(const QString &nome) const;

private:
    enum class Direzione { Avanti, Indietro };

    void RichiediIndice() const;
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

    // The current row: rowid, then every column of the table, with the names
    // taken from the first row read.
    QStringList nomiCampi_;
    int posizioneIndice_ = -1;
    QVariantList riga_;
    bool rigaCorrente_ = false;
    bool noMatch_ = false;
    bool eof_ = false;
    bool bof_ = false;
};

} // namespace sorvelo
