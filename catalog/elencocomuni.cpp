#include "elencocomuni.h"

#include "chiavenome.h"
#include "database.h"
#include "errorecatalogo.h"
#include "erroresql.h"
#include "schemacatalogo.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace sorvelo {

namespace {

QString Identificatore(QString nome)
{
    return u'"' + nome.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QDate Giorno(const QVariant &valore, QLatin1String colonna)
{
    if (valore.isNull())
        return {};
    const QString testo = valore.toString();
    const std::optional<QDate> giorno =
        valore.typeId() == QMetaType::QString ? schema::GiornoIso(testo) : std::nullopt;
    if (!giorno)
        throw ErroreNumero(ErroreCatalogo::DataNonValida,
                           QString(colonna) + QStringLiteral(" = ") + testo);
    return *giorno;
}

// Texts in QString's own order, by UTF-16 units, but compared inline, which
// for texts this short is several times quicker than QString's call.
std::u16string_view Vista(QStringView testo)
{
    return {testo.utf16(), size_t(testo.size())};
}

// The order of the keys, then by position.
bool PrimaChiave(const std::pair<QString, qsizetype> &a, const std::pair<QString, qsizetype> &b)
{
    const int ordine = Vista(a.first).compare(Vista(b.first));
    return ordine < 0 || (ordine == 0 && a.second < b.second);
}

} // namespace

ElencoComuni::ElencoComuni(QList<Comune> comuni)
    : comuni_(std::move(comuni))
{
    // The keys come nearly in order: the places are in the order of their
    // names, and most keys keep it (an accent or an apostrophe moves a few).
    // Those that keep it are taken as they come; the others are sorted apart
    // and merged in from the end: two passes over the keys, where sorting
    // them all took ten times as many comparisons.
    const auto quanti = static_cast<std::size_t>(comuni_.size());
    std::vector<std::pair<QString, qsizetype>> fuori;
    chiavi_.reserve(quanti);
    for (qsizetype i = 0; i < comuni_.size(); ++i) {
        std::pair<QString, qsizetype> chiave(ChiaveNome(comuni_[i].nome), i);
        if (chiavi_.empty() || PrimaChiave(chiavi_.back(), chiave))
            chiavi_.push_back(std::move(chiave));
        else
            fuori.push_back(std::move(chiave));
    }
    std::sort(fuori.begin(), fuori.end(), PrimaChiave);
    std::size_t inOrdine = chiavi_.size();
    std::size_t altri = fuori.size();
    chiavi_.resize(quanti);
    for (std::size_t posto = quanti; altri > 0;) {
        if (inOrdine > 0 && PrimaChiave(fuori[altri - 1], chiavi_[inOrdine - 1]))
            chiavi_[--posto] = std::move(chiavi_[--inOrdine]);
        else
            chiavi_[--posto] = std::move(fuori[--altri]);
    }
    perCodice_.resize(static_cast<std::size_t>(comuni_.size()));
    std::iota(perCodice_.begin(), perCodice_.end(), qsizetype(0));
    std::stable_sort(perCodice_.begin(), perCodice_.end(), [this](qsizetype a, qsizetype b) {
        return Vista(comuni_[a].codice) < Vista(comuni_[b].codice);
    });
}

ElencoComuni ElencoComuni::Carica(const QString &percorso)
{
    const std::unique_ptr<Database> db = Database::OpenDatabase(percorso);
    return ElencoComuni(Leggi(*db));
}

QList<Comune> ElencoComuni::Leggi(const Database &db, const std::optional<QString> &codice)
{
    QList<Comune> comuni;
    Scorri(
        db, [&comuni](Comune &&comune) { comuni.append(std::move(comune)); }, codice);
    return comuni;
}

void ElencoComuni::Scorri(const Database &db, const std::function<void(Comune &&)> &ricevi,
                          const std::optional<QString> &codice)
{
    const QSqlDatabase connessione = QSqlDatabase::database(db.NomeConnessione(), false);
    const QString percorso = Database::PercorsoFile(db.NomeConnessione());

    // The table and its validity columns are looked up by name in any letter
    // case, as the cursor does.
    QSqlQuery colonne(connessione);
    colonne.prepare(QStringLiteral("SELECT count(*) FROM pragma_table_info(:t) WHERE "
                                   "name = :dal COLLATE NOCASE OR name = :al COLLATE NOCASE"));
    colonne.bindValue(QStringLiteral(":t"), QString(schema::Tabella));
    colonne.bindValue(QStringLiteral(":dal"), QString(schema::ColonnaDal));
    colonne.bindValue(QStringLiteral(":al"), QString(schema::ColonnaAl));
    if (!colonne.exec() || !colonne.next())
        throw ErroreDaSql(colonne.lastError(), percorso);
    const bool validita = colonne.value(0).toInt() == 2;
    colonne.finish();

    QStringList nomi;
    const std::size_t quante = validita ? schema::Colonne.size() : schema::ColonneSenzaValidita;
    for (std::size_t i = 0; i < quante; ++i)
        nomi << Identificatore(schema::Colonne[i].nome);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(nomi.join(QStringLiteral(", ")), Identificatore(schema::Tabella));
    if (codice)
        sql += QStringLiteral(" WHERE %1 = ?").arg(Identificatore(schema::ColonnaCodice));
    sql += QStringLiteral(" ORDER BY %1 COLLATE NOCASE, rowid")
               .arg(Identificatore(schema::ColonnaNome));

    // The table is read once, in order: a few pages of cache are enough,
    // where the usual cache would take fresh memory for every page read. The
    // connection's own size comes back afterwards.
    QSqlQuery cache(connessione);
    const bool cacheLetta = cache.exec(QStringLiteral("PRAGMA cache_size")) && cache.next();
    const qint64 cacheDiPrima = cacheLetta ? cache.value(0).toLongLong() : 0;
    if (cacheLetta)
        cache.exec(QStringLiteral("PRAGMA cache_size = -128"));
    const auto ripristino = qScopeGuard([&] {
        if (cacheLetta)
            cache.exec(QStringLiteral("PRAGMA cache_size = %1").arg(cacheDiPrima));
    });

    QSqlQuery query(connessione);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (!connessione.tables().contains(QString(schema::Tabella), Qt::CaseInsensitive))
            throw ErroreNumero(ErroreCatalogo::TabellaMancante, schema::Tabella);
        throw ErroreDaSql(query.lastError(), percorso);
    }
    if (codice)
        query.addBindValue(*codice);
    if (!query.exec())
        throw ErroreDaSql(query.lastError(), percorso);
    while (query.next()) {
        if (query.isNull(0))
            throw ErroreNumero(ErroreCatalogo::NomeNullo, schema::ColonnaNome);
        Comune comune{.nome = query.value(0).toString(),
                      .provincia = query.value(1).toString(),
                      .codice = query.value(2).toString()};
        if (validita) {
            comune.dal = Giorno(query.value(3), schema::ColonnaDal);
            comune.al = Giorno(query.value(4), schema::ColonnaAl);
        }
        ricevi(std::move(comune));
    }
    if (query.lastError().isValid())
        throw ErroreDaSql(query.lastError(), percorso);
}

QList<Comune> ElencoComuni::PerCodice(QStringView codice) const
{
    struct Ordine
    {
        const QList<Comune> &comuni;
        bool operator()(qsizetype i, QStringView c) const
        {
            return Vista(comuni[i].codice) < Vista(c);
        }
        bool operator()(QStringView c, qsizetype i) const
        {
            return Vista(c) < Vista(comuni[i].codice);
        }
    };
    const auto [da, a] =
        std::equal_range(perCodice_.begin(), perCodice_.end(), codice, Ordine{comuni_});
    QList<Comune> trovati;
    for (auto it = da; it != a; ++it)
        trovati.append(comuni_[*it]);
    return trovati;
}

QList<Comune> ElencoComuni::PerNome(QStringView nome, const QDate &data) const
{
    const QString chiave = ChiaveNome(nome);
    QList<Comune> trovati;
    auto it = std::lower_bound(chiavi_.begin(), chiavi_.end(), std::pair(chiave, qsizetype(0)),
                               PrimaChiave);
    for (; it != chiavi_.end() && it->first == chiave; ++it) {
        if (comuni_[it->second].ValidoIl(data))
            trovati.append(comuni_[it->second]);
    }
    return trovati;
}

std::optional<Comune> ElencoComuni::PrimoPerPrefisso(QStringView prefisso, const QDate &data) const
{
    const QString chiave = ChiaveNome(prefisso);
    if (chiave.isEmpty())
        return std::nullopt;
    // The keys that begin with the prefix stand together; the first of them
    // in catalogue order is the one with the lowest position.
    qsizetype migliore = -1;
    auto it = std::lower_bound(chiavi_.begin(), chiavi_.end(), std::pair(chiave, qsizetype(0)),
                               PrimaChiave);
    for (; it != chiavi_.end() && it->first.startsWith(chiave); ++it) {
        if ((migliore < 0 || it->second < migliore) && comuni_[it->second].ValidoIl(data))
            migliore = it->second;
    }
    if (migliore < 0)
        return std::nullopt;
    return comuni_[migliore];
}

} // namespace sorvelo
