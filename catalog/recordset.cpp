#include "recordset.h"

#include "database.h"
#include "erroresql.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace sorvelo {

namespace {

QString Identificatore(QString nome)
{
    return u'"' + nome.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QSqlQuery Prepara(const QSqlDatabase &db, const QString &sql, const QString &percorso)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw ErroreDaSql(query.lastError(), percorso);
    return query;
}

} // namespace

Recordset::Recordset(const QString &nomeConnessione, QString tabella)
    : nomeConnessione_(nomeConnessione)
    , percorso_(Database::PercorsoFile(nomeConnessione))
    , tabella_(std::move(tabella))
{
}

void Recordset::ImpostaIndex(const QString &indice)
{
    const QSqlDatabase db = QSqlDatabase::database(nomeConnessione_, false);
    const QString t = Identificatore(tabella_);
    const QString c = Identificatore(indice);

    // The index must exist under that name and start with the column of the
    // same name: every query below relies on it to find rows without a scan.
    // It serves them only when it orders that column ascending without
    // regard to letter case and covers every row; any other index would
    // leave each seek and each move to scan the whole table.
    bool trovato = false;
    bool adatto = false;
    {
        QSqlQuery elenco(db);
        elenco.prepare(QStringLiteral(
            "SELECT ii.coll = 'NOCASE' COLLATE NOCASE AND NOT ii.desc AND NOT il.partial "
            "FROM pragma_index_list(:t) AS il JOIN pragma_index_xinfo(il.name) AS ii "
            "WHERE il.name = :indice COLLATE NOCASE AND ii.seqno = 0 "
            "AND ii.name = :colonna COLLATE NOCASE"));
        elenco.bindValue(QStringLiteral(":t"), tabella_);
        elenco.bindValue(QStringLiteral(":indice"), indice);
        elenco.bindValue(QStringLiteral(":colonna"), indice);
        if (!elenco.exec())
            throw ErroreDaSql(elenco.lastError(), percorso_);
        trovato = elenco.next();
        adatto = trovato && elenco.value(0).toBool();
    }
    if (!trovato)
        throw ErroreNumero(ErroreCatalogo::IndiceMancante, indice);
    if (!adatto)
        throw ErroreNumero(ErroreCatalogo::IndiceNonValido, indice);

    // Rows are ordered by (name without ASCII case, rowid): the index holds
    // exactly that key, so each query is one descent of the index.
    const QString colonne = QStringLiteral("SELECT rowid, * FROM ") + t + u' ';
    const QString chiave = c + QStringLiteral(" COLLATE NOCASE");
    const QString avanti = QStringLiteral(" ORDER BY %1, rowid LIMIT 1").arg(chiave);
    const QString indietro = QStringLiteral(" ORDER BY %1 DESC, rowid DESC LIMIT 1").arg(chiave);
    // The next (previous) row: the same name and a later (earlier) rowid, or a
    // later (earlier) name; written so that SQLite searches the index by name.
    seek_ = Prepara(db, colonne + QStringLiteral("WHERE %1 >= ?").arg(chiave) + avanti, percorso_);
    successiva_ = Prepara(
        db,
        colonne + QStringLiteral("WHERE %1 >= ? AND (%1 > ? OR rowid > ?)").arg(chiave) + avanti,
        percorso_);
    precedente_ = Prepara(
        db,
        colonne + QStringLiteral("WHERE %1 <= ? AND (%1 < ? OR rowid < ?)").arg(chiave) + indietro,
        percorso_);
    prima_ = Prepara(db, colonne + avanti, percorso_);
    ultima_ = Prepara(db, colonne + indietro, percorso_);
    indiceImpostato_ = true;
    colonnaIndice_ = indice;

    // Like a freshly indexed table cursor, start on the first row.
    rigaCorrente_ = Esegui(prima_);
    bof_ = eof_ = !rigaCorrente_;
}

void Recordset::RichiediIndice() const
{
    if (!indiceImpostato_)
        throw ErroreNumero(ErroreCatalogo::SenzaIndice);
}

bool Recordset::Esegui(QSqlQuery &query)
{
    if (!query.exec())
        throw ErroreDaSql(query.lastError(), percorso_);
    const bool trovata = query.next();
    if (!trovata && query.lastError().isValid())
        throw ErroreDaSql(query.lastError(), percorso_);
    if (trovata) {
        if (nomiCampi_.isEmpty()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                nomiCampi_.append(record.fieldName(i));
            riga_.resize(nomiCampi_.size());
            posizioneIndice_ = static_cast<int>(PosizioneCampo(colonnaIndice_));
        }
        for (qsizetype i = 0; i < nomiCampi_.size(); ++i)
            riga_[i] = query.value(static_cast<int>(i));
    }
    // Ends the statement so that no read lock stays on the file between keys.
    query.finish();
    return trovata;
}

void Recordset::Seek(const QString &chiave)
{
    RichiediIndice();
    seek_.bindValue(0, chiave);
    const bool trovata = Esegui(seek_);
    noMatch_ = !trovata;
    rigaCorrente_ = trovata;
    eof_ = bof_ = false;
}

void Recordset::Muovi(Direzione direzione)
{
    RichiediIndice();
    const bool avanti = direzione == Direzione::Avanti;
    bool trovata = false;
    if (rigaCorrente_) {
        QSqlQuery &query = avanti ? successiva_ : precedente_;
        const QVariant &nome = riga_[posizioneIndice_];
        query.bindValue(0, nome);
        query.bindValue(1, nome);
        query.bindValue(2, riga_[0]);
        trovata = Esegui(query);
    } else if (avanti ? bof_ : eof_) {
        trovata = Esegui(avanti ? prima_ : ultima_);
    } else {
        throw ErroreNumero(ErroreCatalogo::NessunaRigaCorrente);
    }
    rigaCorrente_ = trovata;
    eof_ = avanti && !trovata;
    bof_ = !avanti && !trovata;
}

void Recordset::MoveNext()
{
    Muovi(Direzione::Avanti);
}

void Recordset::MovePrevious()
{
    Muovi(Direzione::Indietro);
}

qsizetype Recordset::PosizioneCampo(const QString &nome) const
{
    // Column 0 is the rowid; the table's own columns follow.
    for (qsizetype i = 1; i < nomiCampi_.size(); ++i) {
        if (nomiCampi_[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Recordset::Campo(const QString &nome) const
{
    if (!rigaCorrente_)
        throw ErroreNumero(ErroreCatalogo::NessunaRigaCorrente);
    const qsizetype i = PosizioneCampo(nome);
    if (i < 0)
        throw ErroreNumero(ErroreCatalogo::CampoMancante, nome);
    const QVariant &valore = riga_[i];
    if (valore.isNull())
        throw ErroreNumero(ErroreCatalogo::ValoreNullo);
    return valore.toString();
}

} // namespace sorvelo
