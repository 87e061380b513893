#include "recordset.h"

#include "database.h"
#include "erroresql.h"
#include "schemacatalogo.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace sorvelo {

namespace {

QString Identificatore(QString nome)
{
    return u'"' + nome.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The validity columns, and the bounds that let every row through when no
// reference date is set: every ISO day is within them.
const QString ColonnaDal = schema::ColonnaDal;
const QString ColonnaAl = schema::ColonnaAl;
const QString SenzaLimiteDal = QStringLiteral("9999-12-31");
const QString SenzaLimiteAl = QStringLiteral("0000-01-01");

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

    // The validity columns are looked for by name, in any letter case.
    {
        QSqlQuery colonne(db);
        colonne.prepare(QStringLiteral("SELECT count(*) FROM pragma_table_info(:t) "
                                       "WHERE name = :dal COLLATE NOCASE OR "
                                       "name = :al COLLATE NOCASE"));
        colonne.bindValue(QStringLiteral(":t"), tabella_);
        colonne.bindValue(QStringLiteral(":dal"), ColonnaDal);
        colonne.bindValue(QStringLiteral(":al"), ColonnaAl);
        if (!colonne.exec() || !colonne.next())
            throw ErroreDaSql(colonne.lastError(), percorso_);
        validita_ = colonne.value(0).toInt() == 2;
    }
    VerificaNomi(indice);

    // Rows are ordered by (name without ASCII case, rowid): the index holds
    // exactly that key, so each query is one descent of the index. With the
    // validity columns, the rows met along the index that are not valid on
    // the reference date are passed over, each one a look-up of its row; the
    // date is bound last.
    const QString colonne = QStringLiteral("SELECT rowid, * FROM ") + t + u' ';
    const QString chiave = c + QStringLiteral(" COLLATE NOCASE");
    const QString avanti = QStringLiteral(" ORDER BY %1, rowid LIMIT 1").arg(chiave);
    const QString indietro = QStringLiteral(" ORDER BY %1 DESC, rowid DESC LIMIT 1").arg(chiave);
    // A day that is not written yyyy-mm-dd never hides its row: the row is
    // read, and reading it fails (DataNonValida) rather than the row being
    // passed over or shown at random.
    const QString valida =
        validita_ ? QStringLiteral(" AND (%1 IS NULL OR %1 <= ? OR %1 NOT GLOB '%3') "
                                   "AND (%2 IS NULL OR %2 >= ? OR %2 NOT GLOB '%3')")
                        .arg(Identificatore(ColonnaDal), Identificatore(ColonnaAl),
                             QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]"))
                  : QString();
    // The next (previous) row: the same name and a later (earlier) rowid, or a
    // later (earlier) name; written so that SQLite searches the index by name.
    seek_ = Prepara(db, colonne + QStringLiteral("WHERE %1 >= ?").arg(chiave) + valida + avanti,
                    percorso_);
    successiva_ =
        Prepara(db,
                colonne + QStringLiteral("WHERE %1 >= ? AND (%1 > ? OR rowid > ?)").arg(chiave) +
                    valida + avanti,
                percorso_);
    precedente_ =
        Prepara(db,
                colonne + QStringLiteral("WHERE %1 <= ? AND (%1 < ? OR rowid < ?)").arg(chiave) +
                    valida + indietro,
                percorso_);
    const QString tutte = validita_ ? QStringLiteral("WHERE 1") + valida : QString();
    prima_ = Prepara(db, colonne + tutte + avanti, percorso_);
    ultima_ = Prepara(db, colonne + tutte + indietro, percorso_);
    indiceImpostato_ = true;
    colonnaIndice_ = indice;

    // Like a freshly indexed table cursor, start on the first row.
    LegaData(prima_, 0);
    rigaCorrente_ = Esegui(prima_);
    bof_ = eof_ = !rigaCorrente_;
}

void Recordset::VerificaNomi(const QString &indice) const
{
    // A row without a name is never sought (no key is ">=" NULL) and would
    // show up only as the first row: refused at the opening, which costs one
    // probe of the index.
    QSqlQuery query(QSqlDatabase::database(nomeConnessione_, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1")
                        .arg(Identificatore(tabella_), Identificatore(indice))))
        throw ErroreDaSql(query.lastError(), percorso_);
    if (query.next())
        throw ErroreNumero(ErroreCatalogo::NomeNullo, indice);
    if (query.lastError().isValid())
        throw ErroreDaSql(query.lastError(), percorso_);
}

void Recordset::VerificaDate() const
{
    for (const int posizione : {posizioneDal_, posizioneAl_}) {
        const QVariant &valore = riga_[posizione];
        if (valore.isNull())
            continue;
        if (valore.typeId() != QMetaType::QString || !schema::GiornoIso(valore.toString()))
            throw ErroreNumero(ErroreCatalogo::DataNonValida,
                               nomiCampi_[posizione] + QStringLiteral(" = ") + valore.toString());
    }
}

void Recordset::ImpostaDataRiferimento(const QDate &data)
{
    if (data == dataRiferimento_ && !giornoDal_.isEmpty())
        return;
    dataRiferimento_ = data;
    // Without a date every row passes: every day is within these bounds.
    giornoDal_ = data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : SenzaLimiteDal;
    giornoAl_ = data.isValid() ? giornoDal_ : SenzaLimiteAl;
}

void Recordset::LegaData(QSqlQuery &query, int primo)
{
    if (!validita_)
        return;
    if (giornoDal_.isEmpty())
        ImpostaDataRiferimento(dataRiferimento_);
    query.bindValue(primo, giornoDal_);
    query.bindValue(primo + 1, giornoAl_);
}

QStringList Recordset::PianiQuery() const
{
    RichiediIndice();
    QStringList piani;
    for (const QSqlQuery *query : {&seek_, &successiva_, &precedente_, &prima_, &ultima_}) {
        // The plan does not depend on the values: every placeholder (the only
        // "?" in these texts) is bound to NULL.
        const QString sql = query->lastQuery();
        QSqlQuery piano(QSqlDatabase::database(nomeConnessione_, false));
        if (!piano.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            throw ErroreDaSql(piano.lastError(), percorso_);
        for (int i = 0; i < sql.count(u'?'); ++i)
            piano.bindValue(i, QVariant());
        if (!piano.exec())
            throw ErroreDaSql(piano.lastError(), percorso_);
        QStringList passi;
        while (piano.next())
            passi << piano.value(3).toString();
        piani << passi.join(QStringLiteral("; "));
    }
    return piani;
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
            posizioneDal_ = static_cast<int>(PosizioneCampo(ColonnaDal));
            posizioneAl_ = static_cast<int>(PosizioneCampo(ColonnaAl));
        }
        for (qsizetype i = 0; i < nomiCampi_.size(); ++i)
            riga_[i] = query.value(static_cast<int>(i));
        if (validita_) {
            try {
                VerificaDate();
            } catch (const ErroreCatalogo &) {
                query.finish();
                rigaCorrente_ = false;
                throw;
            }
        }
    }
    // Ends the statement so that no read lock stays on the file between keys.
    query.finish();
    return trovata;
}

void Recordset::Seek(const QString &chiave)
{
    RichiediIndice();
    seek_.bindValue(0, chiave);
    LegaData(seek_, 1);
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
        LegaData(query, 3);
        trovata = Esegui(query);
    } else if (avanti ? bof_ : eof_) {
        QSqlQuery &query = avanti ? prima_ : ultima_;
        LegaData(query, 0);
        trovata = Esegui(query);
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

std::pair<QDate, QDate> Recordset::Validita() const
{
    if (!rigaCorrente_)
        throw ErroreNumero(ErroreCatalogo::NessunaRigaCorrente);
    if (!validita_)
        return {};
    // The days of a row that was read have been checked already.
    const auto giorno = [this](int posizione) {
        const QVariant &valore = riga_[posizione];
        return valore.isNull() ? QDate() : QDate::fromString(valore.toString(), Qt::ISODate);
    };
    return {giorno(posizioneDal_), giorno(posizioneAl_)};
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
