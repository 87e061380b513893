/*
 * Holds the catalogue of places in memory and answers look-ups by name, by words, by near spelling
 * and by code. Places come either from the compiled-in image, when the file's digest matches, or
 * from the rows Scorri reads over SQLite. The constructor sorts them by key unless told they are
 * in order, then indexes the codes. From then on a place is known by its position in comuni_,
 * which the keys, word lists and periods all store, so that list must not change order afterwards.
 * Keys and word lists not yet made are filled once, under a once_flag, on the first question that
 * needs them.
 */
#include "elencocomuni.h"

#include "chiavenome.h"
#include "database.h"
#include "errorecatalogo.h"
#include "erroresql.h"
#include "schemacatalogo.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace sorvelo {

namespace {

// Quotes a name for SQL by doubling any quote inside it: a"b becomes "a""b". The argument is taken
// by value because replace changes it in place.
QString Identificatore(QString nome)
{
    return u'"' + nome.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// NULL gives an invalid QDate, which stands for no date. Anything else must be stored as text and
// parse as an ISO day: the integer 19920101 is refused although it converts to a string, and the
// error carries the column and the value.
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

// The codes of a capital letter and three digits, as every place has one,
// have a slot each in a table; any other code is looked up in a sorted list.
constexpr size_t CodiciComuni = 26 * 1000;

// Maps a letter and three digits to 0..25999, or gives -1 for any other shape: H501 is 7 * 1000 +
// 501 = 7501. A small letter is another shape too, so h501 goes to the sorted list and does not
// match H501.
int Slot(std::string_view codice)
{
    if (codice.size() != 4)
        return -1;
    // The subtraction is made unsigned so that one comparison covers both ends: a character below
    // '0' wraps to a huge number and fails the test against 10, as one above '9' does.
    const auto cifra = [&codice](int i) { return unsigned(codice[size_t(i)] - '0'); };
    const unsigned lettera = unsigned(codice[0] - 'A');
    if (lettera >= 26 || cifra(1) >= 10 || cifra(2) >= 10 || cifra(3) >= 10)
        return -1;
    return int(lettera * 1000 + cifra(1) * 100 + cifra(2) * 10 + cifra(3));
}

int Slot(QStringView codice)
{
    char ascii[4];
    if (codice.size() != 4)
        return -1;
    for (int i = 0; i < 4; ++i) {
        // Must come before the narrowing cast: U+0141 cut to eight bits would read as 'A' and land
        // in another code's slot.
        if (codice[i].unicode() > 0x7F)
            return -1;
        ascii[i] = static_cast<char>(codice[i].unicode());
    }
    return Slot(std::string_view(ascii, 4));
}

// What ImpostaImmagine registers. A null scorri means that no places are compiled in, and the
// other two fields are then not relied on.
struct ImmagineCompilata
{
    QByteArray impronta;
    ElencoComuni::ScorriImmagine scorri = nullptr;
    QDate dataDati;
};

// The one image of the whole program, created at the first call, so it can be set during start-up
// whatever the order of static initialisation. No lock guards later writes, hence the rule that it
// is set before any catalogue is loaded.
ImmagineCompilata &Immagine()
{
    static ImmagineCompilata immagine;
    return immagine;
}

} // namespace

// The derived tables of one catalogue. The two once_flags guard separate groups, so a search by
// key does not pay for the word lists. The code index has no flag: the constructors fill it before
// anyone else can see the object.
struct ElencoComuni::Ricerche
{
    std::once_flag chiaviFatte;
    std::vector<QString> chiavi; // ChiaveOrdine of each place

    // The words of each place's key, and the places that have each word.
    std::once_flag paroleFatte;
    // Indexed by position like comuni_, with each word in the order of the name and repeated words
    // kept, which the ordered match in PerParole relies on.
    std::vector<QStringList> parole;
    QHash<QString, std::vector<qint32>> perParola;
    // The keys of the names (ChiaveNome), each once, with the first place of
    // each key: what NomiVicini compares with.
    std::vector<std::pair<QString, qint32>> chiaviNomi;

    // The periods of code slot i are periodi[inizio[i]] to
    // periodi[inizio[i + 1]]; those of other codes follow, in the order of
    // altri, their codes.
    std::vector<quint32> inizio;
    // Shorter than comuni_ when there are second-language names, which are left out. Use posizione
    // to get back to the place, never the index in this list.
    std::vector<PeriodoLuogo> periodi;
    // Sorted, with a code repeated for each of its periods: altri[k] belongs to
    // periodi[inizio[CodiciComuni] + k].
    std::vector<QString> altri;
};

// Even an empty catalogue needs its index: PeriodiPerCodice reads inizio without checking its
// size, so all its entries must exist.
ElencoComuni::ElencoComuni()
    : ricerche_(std::make_unique<Ricerche>())
{
    IndicizzaCodici();
}

ElencoComuni::ElencoComuni(QList<Comune> comuni, bool inOrdine, const QDate &dataDati)
    : comuni_(std::move(comuni))
    , inOrdine_(inOrdine)
    , dataDati_(dataDati)
    , ricerche_(std::make_unique<Ricerche>())
{
    // Sorting comes before the indexing below, which stores positions. A caller passing inOrdine
    // is taken at its word: places out of key order would make the binary searches by name miss
    // some of them.
    if (!inOrdine_)
        Ordina();
    // Made at once: the look-up by code is what nearly every question asks,
    // and it costs a pass over the places.
    IndicizzaCodici();
}

void ElencoComuni::Ordina()
{
    // The keys are needed to sort: made now, and kept.
    std::vector<QString> chiavi;
    chiavi.reserve(size_t(comuni_.size()));
    for (const Comune &comune : comuni_)
        chiavi.push_back(ChiaveOrdine(comune.nome));
    // Places already in order are left where they are, and only their keys are kept.
    if (!std::is_sorted(chiavi.begin(), chiavi.end())) {
        std::vector<qsizetype> ordine(chiavi.size());
        std::iota(ordine.begin(), ordine.end(), qsizetype(0));
        // Positions are sorted rather than places, so the same order can then be applied to places
        // and keys alike. The sort is stable, which keeps places of equal keys in the order they
        // came.
        std::stable_sort(ordine.begin(), ordine.end(),
                         [&chiavi](qsizetype a, qsizetype b) { return chiavi[a] < chiavi[b]; });
        QList<Comune> ordinati;
        ordinati.reserve(comuni_.size());
        std::vector<QString> chiaviOrdinate;
        chiaviOrdinate.reserve(chiavi.size());
        for (const qsizetype i : ordine) {
            ordinati.append(std::move(comuni_[i]));
            chiaviOrdinate.push_back(std::move(chiavi[size_t(i)]));
        }
        comuni_ = std::move(ordinati);
        chiavi = std::move(chiaviOrdinate);
    }
    // Stored through the flag so that Chiavi finds its work done. Filling the vector without it
    // would let the first call to Chiavi append a second set of keys after these.
    std::call_once(ricerche_->chiaviFatte, [&] { ricerche_->chiavi = std::move(chiavi); });
}

// Defined here, where Ricerche is complete: the unique_ptr cannot destroy it from the header,
// which only declares the type. A catalogue that has been moved from has no Ricerche left and may
// only be destroyed or assigned to.
ElencoComuni::~ElencoComuni() = default;
ElencoComuni::ElencoComuni(ElencoComuni &&) noexcept = default;
ElencoComuni &ElencoComuni::operator=(ElencoComuni &&) noexcept = default;

void ElencoComuni::ImpostaImmagine(QByteArray impronta, ScorriImmagine scorri,
                                   const QDate &dataDati)
{
    Immagine() = {std::move(impronta), scorri, dataDati};
}

bool ElencoComuni::InImmagine(const QString &percorso)
{
    const ImmagineCompilata &immagine = Immagine();
    // With no image set the file is not touched at all, so a missing file goes unreported here and
    // is left to whoever opens it. With an image set, the exceptions of StessoFile pass through.
    return immagine.scorri && Database::StessoFile(percorso, immagine.impronta);
}

bool ElencoComuni::ImmagineImpostata()
{
    return Immagine().scorri != nullptr;
}

QDate ElencoComuni::DataDatiImmagine()
{
    return Immagine().dataDati;
}

ElencoComuni ElencoComuni::Carica(const QString &percorso)
{
    QList<Comune> comuni;
    const auto ricevi = [&comuni](Comune &&comune) { comuni.append(std::move(comune)); };
    if (InImmagine(percorso)) {
        // The builder wrote them in order.
        Immagine().scorri(ricevi);
        return ElencoComuni(std::move(comuni), true, Immagine().dataDati);
    }
    // The temporary owner lives to the end of the full expression, so the connection stays open
    // while Leggi runs and closes once the places are in memory.
    return Leggi(*Database::OpenDatabase(percorso));
}

ElencoComuni ElencoComuni::Leggi(const Database &db)
{
    QList<Comune> comuni;
    Scorri(db, [&comuni](Comune &&comune) { comuni.append(std::move(comune)); });
    return ElencoComuni(std::move(comuni), false, LeggiDataDati(db));
}

void ElencoComuni::Scorri(const Database &db, const std::function<void(Comune &&)> &ricevi)
{
    // The false asks Qt not to open the connection by itself: the Database has opened it and owns
    // it.
    const QSqlDatabase connessione = QSqlDatabase::database(db.NomeConnessione(), false);
    const QString percorso = Database::PercorsoFile(db.NomeConnessione());

    // The table's columns, by name in any letter case: those of the places
    // must be there (SQLite would take a missing one for a text), the two
    // validity columns may both be missing, in a file of the earlier layout.
    QSqlQuery colonne(connessione);
    colonne.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:t)"));
    colonne.bindValue(QStringLiteral(":t"), QString(schema::Tabella));
    if (!colonne.exec())
        throw ErroreDaSql(colonne.lastError(), percorso);
    QStringList presenti;
    while (colonne.next())
        presenti << colonne.value(0).toString().toUpper();
    colonne.finish();
    for (std::size_t i = 0; i < schema::ColonneSenzaValidita; ++i)
        if (!presenti.contains(QString(schema::Colonne[i].nome).toUpper()))
            throw ErroreNumero(ErroreCatalogo::CampoMancante, schema::Colonne[i].nome);
    const auto presente = [&presenti](QLatin1String colonna) {
        return presenti.contains(QString(colonna).toUpper());
    };
    // Each pair of columns counts only as a whole: a file with one of the two validity columns is
    // read as having neither, and the same goes for the second-language pair.
    const bool validita = presente(schema::ColonnaDal) && presente(schema::ColonnaAl);
    const bool altraLingua = presente(schema::ColonnaAltro) && presente(schema::ColonnaSeconda);

    QStringList nomi;
    for (std::size_t i = 0; i < schema::ColonneSenzaValidita; ++i)
        nomi << Identificatore(schema::Colonne[i].nome);
    // A missing pair is selected as NULL so that every column keeps its position: the reading loop
    // below uses fixed indexes, 0 to 2 for name, province and code, 3 and 4 for the days, 5 and 6
    // for the other name and its mark.
    for (const QLatin1String colonna : {schema::ColonnaDal, schema::ColonnaAl})
        nomi << (validita ? Identificatore(colonna) : QStringLiteral("NULL"));
    for (const QLatin1String colonna : {schema::ColonnaAltro, schema::ColonnaSeconda})
        nomi << (altraLingua ? Identificatore(colonna) : QStringLiteral("NULL"));
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(nomi.join(QStringLiteral(", ")), Identificatore(schema::Tabella));

    // The table is read once, in order: a few pages of cache are enough,
    // where the usual cache would take fresh memory for every page read. The
    // connection's own size comes back afterwards.
    QSqlQuery cache(connessione);
    const bool cacheLetta = cache.exec(QStringLiteral("PRAGMA cache_size")) && cache.next();
    const qint64 cacheDiPrima = cacheLetta ? cache.value(0).toLongLong() : 0;
    // SQLite takes a negative size as KiB instead of pages, so this is 128 KiB whatever the page
    // size.
    if (cacheLetta)
        cache.exec(QStringLiteral("PRAGMA cache_size = -128"));
    // Runs on every way out, exceptions from ricevi included. Being declared before the reading
    // query, it is destroyed after it, so the size is put back when that statement is already
    // gone.
    const auto ripristino = qScopeGuard([&] {
        if (cacheLetta)
            cache.exec(QStringLiteral("PRAGMA cache_size = %1").arg(cacheDiPrima));
    });

    QSqlQuery query(connessione);
    // Tells Qt not to keep the rows already passed, which would otherwise hold the whole table in
    // memory a second time.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (!connessione.tables().contains(QString(schema::Tabella), Qt::CaseInsensitive))
            throw ErroreNumero(ErroreCatalogo::TabellaMancante, schema::Tabella);
        throw ErroreDaSql(query.lastError(), percorso);
    }
    if (!query.exec())
        throw ErroreDaSql(query.lastError(), percorso);
    while (query.next()) {
        if (query.isNull(0))
            throw ErroreNumero(ErroreCatalogo::NomeNullo, schema::ColonnaNome);
        Comune comune{.nome = query.value(0).toString(),
                      .provincia = query.value(1).toString(),
                      .codice = query.value(2).toString()};
        comune.dal = Giorno(query.value(3), schema::ColonnaDal);
        comune.al = Giorno(query.value(4), schema::ColonnaAl);
        comune.altroNome = query.value(5).toString();
        // A NULL converts to 0, so a file without the column gives false for each place.
        comune.secondaLingua = query.value(6).toInt() == 1;
        ricevi(std::move(comune));
    }
    // next() returns false both at the end of the rows and on a failure. Without this test a read
    // broken off halfway would pass for a shorter catalogue. By then ricevi has already received
    // the earlier rows, so a caller must discard them when this throws.
    if (query.lastError().isValid())
        throw ErroreDaSql(query.lastError(), percorso);
}

// A file without the information table, without the row or with a NULL value gives an invalid
// date, not an error. A value that is present but is no ISO day still throws, through Giorno.
QDate ElencoComuni::LeggiDataDati(const Database &db)
{
    const QSqlDatabase connessione = QSqlDatabase::database(db.NomeConnessione(), false);
    if (!connessione.tables().contains(QString(schema::TabellaInformazioni), Qt::CaseInsensitive))
        return {};
    QSqlQuery query(connessione);
    query.prepare(QStringLiteral("SELECT VALORE FROM %1 WHERE CHIAVE = ?")
                      .arg(Identificatore(schema::TabellaInformazioni)));
    query.addBindValue(QString(schema::ChiaveDataDati));
    if (!query.exec())
        throw ErroreDaSql(query.lastError(), Database::PercorsoFile(db.NomeConnessione()));
    if (!query.next())
        return {};
    return Giorno(query.value(0), schema::ChiaveDataDati);
}

// Sorted keys, one for each position of comuni_. After Ordina the flag is already spent and this
// only returns them; a catalogue built as in order makes them here. Threads arriving together wait
// for the one that is filling the vector.
const std::vector<QString> &ElencoComuni::Chiavi() const
{
    std::call_once(ricerche_->chiaviFatte, [this] {
        std::vector<QString> &chiavi = ricerche_->chiavi;
        chiavi.reserve(size_t(comuni_.size()));
        for (const Comune &comune : comuni_)
            chiavi.push_back(ChiaveOrdine(comune.nome));
    });
    return ricerche_->chiavi;
}

qsizetype ElencoComuni::Cerca(QStringView digitato, const QDate &giorno) const
{
    const std::vector<QString> &chiavi = Chiavi();
    // The first key not less than the typed text may be at position 10: Successivo is then asked
    // from 9, so that 10 itself is tried first. When every key is smaller the search starts past
    // the end and gives Quanti().
    const auto it = std::lower_bound(chiavi.begin(), chiavi.end(), ChiaveRicerca(digitato));
    return Successivo(qsizetype(it - chiavi.begin()) - 1, giorno);
}

qsizetype ElencoComuni::Successivo(qsizetype da, const QDate &giorno) const
{
    // A start below -1 counts as -1, and one at or past the last place leaves the loop unentered
    // and gives Quanti().
    qsizetype i = std::max<qsizetype>(da, -1) + 1;
    while (i < comuni_.size() && !comuni_[i].ValidoIl(giorno))
        ++i;
    return std::min(i, comuni_.size());
}

qsizetype ElencoComuni::Precedente(qsizetype da, const QDate &giorno) const
{
    // A start beyond the end counts as Quanti(), so the last place is the first one tried; from 0
    // or below the answer is -1.
    qsizetype i = std::min(da, comuni_.size()) - 1;
    while (i >= 0 && !comuni_[i].ValidoIl(giorno))
        --i;
    return std::max<qsizetype>(i, -1);
}

QList<Comune> ElencoComuni::PerNome(QStringView nome, const QDate &giorno) const
{
    // The places of these letters stand together: their keys are the letters
    // followed by the next level.
    const std::vector<QString> &chiavi = Chiavi();
    const QString lettere = InizioChiaveOrdine(nome);
    QList<Comune> trovati;
    for (auto it = std::lower_bound(chiavi.begin(), chiavi.end(), lettere);
         it != chiavi.end() && it->startsWith(lettere); ++it) {
        // Positions in the keys and in comuni_ are the same, so the iterator's offset is the
        // place's position.
        const Comune &comune = comuni_[it - chiavi.begin()];
        if (comune.ValidoIl(giorno))
            trovati.append(comune);
    }
    return trovati;
}

std::optional<Comune> ElencoComuni::PrimoPerPrefisso(QStringView prefisso,
                                                     const QDate &giorno) const
{
    // An empty key would be a prefix of every name and return the first valid place, hence the
    // early return.
    const QString lettere = ChiaveNome(prefisso);
    if (lettere.isEmpty())
        return std::nullopt;
    const std::vector<QString> &chiavi = Chiavi();
    for (auto it = std::lower_bound(chiavi.begin(), chiavi.end(), lettere);
         it != chiavi.end() && it->startsWith(lettere); ++it) {
        const Comune &comune = comuni_[it - chiavi.begin()];
        if (comune.ValidoIl(giorno))
            return comune;
    }
    return std::nullopt;
}

namespace {

// The words of a name's key, split at blanks, apostrophes, hyphens, dots and
// slashes. Split by hand, without QRegularExpression: the lists are computed
// on a thread of their own, and a regular expression matched on a thread
// gives that thread Qt's per-thread JIT stack, a thread_local whose
// destructor the MinGW runtime runs at the thread's end on storage it has
// already freed (it leaves the thread-key lock of libwinpthread held, and
// the program then hangs at exit).
QStringList Parole(const QString &chiave)
{
    // The loop runs one step past the end, so the end closes the last word as a separator would.
    // Empty words are dropped: reggio nell'emilia gives reggio, nell, emilia, and two blanks in a
    // row add nothing.
    QStringList parole;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i <= chiave.size(); ++i) {
        if (i < chiave.size() && !QStringView(u" '-./").contains(chiave.at(i)))
            continue;
        if (i > inizio)
            parole << chiave.sliced(inizio, i - inizio);
        inizio = i + 1;
    }
    return parole;
}

// The edits (a character added, taken away or changed) from a to b, or
// massimo + 1 when there are more: only the band of massimo around the
// diagonal is computed.
int Distanza(QStringView a, QStringView b, int massimo)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Each character of difference in length costs at least one edit, so such pairs are settled
    // without the table.
    if (std::abs(n - m) > massimo)
        return massimo + 1;
    // One row of the edit table is kept and overwritten: before step i, riga[j] is the distance
    // between the first i - 1 characters of a and the first j of b. For roma and rosa only the
    // third pair differs, and the last cell ends at 1.
    std::vector<int> riga(size_t(m + 1));
    for (qsizetype j = 0; j <= m; ++j)
        riga[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        int diagonale = riga[0];
        riga[0] = int(i);
        int minimo = riga[0];
        for (qsizetype j = 1; j <= m; ++j) {
            // The old value is saved before it is overwritten, since it is the diagonal neighbour
            // of the next column.
            const int sopra = riga[size_t(j)];
            riga[size_t(j)] = std::min(
                {sopra + 1, riga[size_t(j - 1)] + 1, diagonale + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonale = sopra;
            minimo = std::min(minimo, riga[size_t(j)]);
        }
        // The smallest value of a row never falls in later rows, so once it is above the limit the
        // last cell must be too.
        if (minimo > massimo)
            return massimo + 1;
    }
    return riga[size_t(m)];
}

} // namespace

QList<Comune> ElencoComuni::PerParole(QStringView nome) const
{
    Ricerche &r = *ricerche_;
    std::call_once(r.paroleFatte, [this, &r] {
        r.parole.reserve(size_t(comuni_.size()));
        for (qsizetype i = 0; i < comuni_.size(); ++i) {
            const QString chiave = ChiaveNome(comuni_[i].nome);
            QStringList parole = Parole(chiave);
            for (const QString &parola : std::as_const(parole)) {
                std::vector<qint32> &posti = r.perParola[parola];
                // A name that has the same word twice would otherwise list its place twice, and
                // PerParole would return it twice. Positions arrive in ascending order, so looking
                // at the last one is enough.
                if (posti.empty() || posti.back() != qint32(i))
                    posti.push_back(qint32(i));
            }
            r.parole.push_back(std::move(parole));
            if (r.chiaviNomi.empty() || r.chiaviNomi.back().first != chiave)
                r.chiaviNomi.emplace_back(chiave, qint32(i));
        }
        // Pairs sort by key and then by position, so the entry that unique keeps for a key is its
        // first place.
        std::sort(r.chiaviNomi.begin(), r.chiaviNomi.end());
        r.chiaviNomi.erase(
            std::unique(r.chiaviNomi.begin(), r.chiaviNomi.end(),
                        [](const auto &a, const auto &b) { return a.first == b.first; }),
            r.chiaviNomi.end());
    });

    const QStringList cercate = Parole(ChiaveNome(nome));
    if (cercate.isEmpty())
        return {};
    // The places of the rarest word, each then read through.
    const std::vector<qint32> *posti = nullptr;
    for (const QString &parola : cercate) {
        const auto trovati = r.perParola.constFind(parola);
        // A word that no place has rules out every place at once.
        if (trovati == r.perParola.cend())
            return {};
        if (!posti || trovati->size() < posti->size())
            posti = &*trovati;
    }
    QList<Comune> luoghi;
    for (const qint32 i : *posti) {
        // Walks the place's words once, advancing k at each wanted word met in order: for reggio,
        // emilia against reggio, nell, emilia k goes 1, 1, 2 and the place is taken. Taking the
        // earliest match leaves the most words for the rest, so no going back is needed.
        const QStringList &parole = r.parole[size_t(i)];
        qsizetype k = 0;
        for (qsizetype j = 0; j < parole.size() && k < cercate.size(); ++j)
            if (parole[j] == cercate[k])
                ++k;
        if (k == cercate.size())
            luoghi.append(comuni_[i]);
    }
    return luoghi;
}

QStringList ElencoComuni::NomiVicini(QStringView nome, int quanti) const
{
    // With no words to look for the call fills the lists and returns at once. It must come before
    // chiaviNomi is read, which is empty until then.
    PerParole(QStringView()); // the keys of the names, made once
    const QString chiave = ChiaveNome(nome);
    if (chiave.isEmpty() || quanti <= 0)
        return {};
    // A few edits, more for a longer name.
    const int massimo = chiave.size() <= 4 ? 1 : chiave.size() <= 9 ? 2 : 3;
    std::vector<std::pair<int, qint32>> vicini;
    for (const auto &[altra, primo] : ricerche_->chiaviNomi) {
        const int d = Distanza(chiave, altra, massimo);
        if (d <= massimo)
            vicini.emplace_back(d, primo);
    }
    // Nearest first, and at equal distance in catalogue order, since the position is the second
    // member of the pair.
    std::sort(vicini.begin(), vicini.end());
    QStringList nomi;
    for (const auto &[d, i] : vicini) {
        if (nomi.size() == quanti)
            break;
        if (!nomi.contains(comuni_[i].nome))
            nomi << comuni_[i].nome;
    }
    return nomi;
}

// A counting sort of the places by code slot, linear in places and slots. It is meant to run once
// on a fresh Ricerche: altri is appended to, so a second run would double it.
void ElencoComuni::IndicizzaCodici()
{
    Ricerche &r = *ricerche_;
    {
        // Counted, then placed, each code's in order.
        std::vector<int> slot(size_t(comuni_.size()));
        // Each count goes one entry above its slot, so the running sum turns counts into starts:
        // two places in slot 0 and one in slot 1 give 0, 2, 1 and then 0, 2, 3. The extra last
        // entry closes the final slot and marks where the other codes begin.
        r.inizio.assign(CodiciComuni + 1, 0);
        std::vector<qsizetype> altri;
        for (qsizetype i = 0; i < comuni_.size(); ++i) {
            // A place's name in its second language is found by name only.
            slot[size_t(i)] = comuni_[i].secondaLingua ? -2 : Slot(QStringView(comuni_[i].codice));
            // Slots from 0 up are counted and -1 goes to the sorted list; -2 matches neither
            // branch, which keeps second-language names out of the index.
            if (slot[size_t(i)] >= 0)
                ++r.inizio[size_t(slot[size_t(i)]) + 1];
            else if (slot[size_t(i)] == -1)
                altri.push_back(i);
        }
        for (size_t i = 0; i < CodiciComuni; ++i)
            r.inizio[i + 1] += r.inizio[i];
        r.periodi.resize(r.inizio[CodiciComuni] + altri.size());
        // A working copy of the starts that moves on as each slot fills, leaving inizio itself
        // intact for the look-ups.
        std::vector<quint32> prossimo(r.inizio.begin(), r.inizio.end() - 1);
        for (qsizetype i = 0; i < comuni_.size(); ++i)
            if (slot[size_t(i)] >= 0)
                r.periodi[prossimo[size_t(slot[size_t(i)])]++] = {comuni_[i].Validita(), qint32(i)};
        // Stable, so that the periods of one code stay in catalogue order here as they do in the
        // slots.
        std::stable_sort(altri.begin(), altri.end(), [this](qsizetype a, qsizetype b) {
            return comuni_[a].codice < comuni_[b].codice;
        });
        for (size_t k = 0; k < altri.size(); ++k)
            r.periodi[r.inizio[CodiciComuni] + k] = {comuni_[altri[k]].Validita(),
                                                     qint32(altri[k])};
        for (const qsizetype i : altri)
            r.altri.push_back(comuni_[i].codice);
    }
}

std::span<const ElencoComuni::PeriodoLuogo>
ElencoComuni::PeriodiPerCodice(std::string_view codice) const
{
    const Ricerche &r = *ricerche_;
    const int s = Slot(codice);
    // A code that no place has gives an empty span, its two bounds being equal. The span points
    // into this catalogue's own table and must not outlive it.
    if (s >= 0)
        return {r.periodi.data() + r.inizio[size_t(s)], r.periodi.data() + r.inizio[size_t(s) + 1]};
    return PeriodiPerCodice(QString::fromUtf8(codice.data(), qsizetype(codice.size())));
}

std::span<const ElencoComuni::PeriodoLuogo> ElencoComuni::PeriodiPerCodice(QStringView codice) const
{
    const Ricerche &r = *ricerche_;
    const int s = Slot(codice);
    if (s >= 0)
        return {r.periodi.data() + r.inizio[size_t(s)], r.periodi.data() + r.inizio[size_t(s) + 1]};
    const auto [da, a] =
        std::equal_range(r.altri.begin(), r.altri.end(), codice, [](const auto &x, const auto &y) {
            return QStringView(x) < QStringView(y);
        });
    // The same offset holds in altri and in the tail of periodi, so the range found among the
    // codes is carried over to the periods.
    const qsizetype primo = qsizetype(r.inizio[CodiciComuni]) + (da - r.altri.begin());
    return {r.periodi.data() + primo, size_t(a - da)};
}

std::span<const ElencoComuni::PeriodoLuogo> ElencoComuni::PeriodiPerCodice() const
{
    return ricerche_->periodi;
}

QList<Comune> ElencoComuni::PerCodice(QStringView codice) const
{
    QList<Comune> trovati;
    for (const PeriodoLuogo &p : PeriodiPerCodice(codice))
        trovati.append(comuni_[p.posizione]);
    return trovati;
}

// Gives the first matching period in catalogue order, which follows names and not dates; an
// invalid day takes the first of all. The pointer leads into comuni_, so it lasts only as long as
// the catalogue does, and is null when nothing matches.
const Comune *ElencoComuni::ValidoIl(QStringView codice, const QDate &giorno) const
{
    for (const PeriodoLuogo &p : PeriodiPerCodice(codice))
        if (!giorno.isValid() || p.periodo.Contiene(giorno))
            return &comuni_[p.posizione];
    return nullptr;
}

QList<PeriodoValidita> ElencoComuni::Periodi(QStringView codice) const
{
    QList<PeriodoValidita> periodi;
    for (const PeriodoLuogo &p : PeriodiPerCodice(codice))
        periodi.append(p.periodo);
    return periodi;
}

bool ElencoComuni::InProvincia(const Comune &luogo, QStringView sigla, const QDate &oggi) const
{
    if (luogo.provincia.compare(sigla, Qt::CaseInsensitive) == 0)
        return true;
    // Asked only when the place's own province differs. A code with no place valid on oggi gives
    // null, and the answer is then false.
    const Comune *attuale = ValidoIl(luogo.codice, oggi);
    return attuale && attuale->provincia.compare(sigla, Qt::CaseInsensitive) == 0;
}

} // namespace sorvelo
