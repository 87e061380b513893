/*
 * Keeps the places sorted by name without letter case and finds them by cadastral code, by name
 * and by date. The constructor sets the order; the two look-ups are built on first use, each under
 * its own once-flag, and the one by code stores positions in the list, so the list must not change
 * afterwards. A place of birth takes two steps: CandidatiLuogo collects the places the text may
 * mean, then ScegliLuogo narrows them by date and province to one place or a reason.
 */
#include "indiceluoghi.h"

#include <algorithm>
#include <limits>

namespace sorvelo {

namespace {

// A code of up to four UTF-16 units packed into one number, so that a lookup
// builds no string.
quint64 chiaveCodice(QStringView codice)
{
    if (codice.size() != 4)
        return 0;
    // Each unit takes 16 bits, the first one the highest: "H501" gives 0x0048003500300031. Letter
    // case is kept, so "h501" has another key and does not find a place stored as "H501".
    quint64 chiave = 0;
    for (const QChar c : codice)
        chiave = chiave << 16 | c.unicode();
    return chiave;
}

// QString's comparison without letter case, done here for ASCII letters,
// which is several times quicker for the usual names; a name with anything
// beyond ASCII goes to QString's.
int senzaMaiuscole(QStringView a, QStringView b)
{
    const qsizetype comune = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < comune; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        if (x == y)
            continue;
        x = x >= u'A' && x <= u'Z' ? char16_t(x + (u'a' - u'A')) : x;
        y = y >= u'A' && y <= u'Z' ? char16_t(y + (u'a' - u'A')) : y;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // The common part is equal, so the shorter text comes first: "Roma" before "Romano".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

IndiceLuoghi::IndiceLuoghi(QList<Comune> comuni)
    : comuni_(std::move(comuni))
{
    // In catalogue order, as ElencoComuni wants them; the catalogue's own
    // reading gives them so, save perhaps where a name has letters beyond ASCII.
    if (!std::is_sorted(comuni_.cbegin(), comuni_.cend(), PrimaNellIndice))
        std::stable_sort(comuni_.begin(), comuni_.end(), PrimaNellIndice);
}

const ElencoComuni &IndiceLuoghi::Elenco() const
{
    // The list is shared with comuni_, not copied.
    std::call_once(rimandati_->elencoFatto, [this] { rimandati_->elenco.emplace(comuni_); });
    return *rimandati_->elenco;
}

std::span<const IndiceLuoghi::Posizione> IndiceLuoghi::posizioni(QStringView codiceCatastale) const
{
    std::vector<Posizione> &perCodice = rimandati_->perCodice;
    std::call_once(rimandati_->perCodiceFatto, [&] {
        perCodice.reserve(size_t(comuni_.size()));
        for (qsizetype i = 0; i < comuni_.size(); ++i)
            perCodice.emplace_back(chiaveCodice(comuni_[i].codice), i);
        // Pairs sort by key, then by position, so places sharing a code stand together and in
        // catalogue order.
        std::sort(perCodice.begin(), perCodice.end());
    });
    const quint64 codice = chiaveCodice(codiceCatastale);
    // Positions start from 0, so the two bounds enclose every pair with this key: among (K, 4),
    // (K, 9) and (M, 2), with K < M, a search for K gives the first two. An unknown four-character
    // code gives an empty span.
    const auto da = std::lower_bound(perCodice.begin(), perCodice.end(), Posizione{codice, 0});
    const auto a = std::upper_bound(da, perCodice.end(),
                                    Posizione{codice, std::numeric_limits<qsizetype>::max()});
    return {da, a};
}

QList<PeriodoValidita> IndiceLuoghi::Periodi(QStringView codiceCatastale) const
{
    QList<PeriodoValidita> periodi;
    for (const auto &[codice, i] : posizioni(codiceCatastale))
        periodi.append({comuni_[i].dal, comuni_[i].al});
    return periodi;
}

std::optional<Comune> IndiceLuoghi::ValidoIl(QStringView codiceCatastale, const QDate &giorno) const
{
    for (const auto &[codice, i] : posizioni(codiceCatastale))
        if (comuni_[i].ValidoIl(giorno))
            return comuni_[i];
    return std::nullopt;
}

// Of two places with equal names neither comes before the other; the constructor's stable sort
// then leaves them in the order they arrived.
bool PrimaNellIndice(const Comune &a, const Comune &b)
{
    return NomePrimaNellIndice(a.nome, b.nome);
}

bool NomePrimaNellIndice(QStringView a, QStringView b)
{
    return senzaMaiuscole(a, b) < 0;
}

bool FormaCodiceCatastale(QStringView testo)
{
    // The length is checked first because the subscripts need four characters. isLetter also
    // accepts letters beyond ASCII, such as "È", which the last test keeps out.
    if (testo.size() != 4 || !testo[0].isLetter() || testo[0].unicode() > 0x7F)
        return false;
    for (qsizetype i = 1; i < 4; ++i)
        if (testo[i] < u'0' || testo[i] > u'9')
            return false;
    return true;
}

QList<Comune> CandidatiLuogo(const IndiceLuoghi &indice, QStringView luogo)
{
    const QStringView ripulito = luogo.trimmed();
    if (FormaCodiceCatastale(ripulito))
        return indice.Elenco().PerCodice(ripulito.toString().toUpper());
    return indice.Elenco().PerNome(ripulito, QDate());
}

LuogoScelto ScegliLuogo(const QList<Comune> &candidati, QStringView luogo, QStringView provincia,
                        const QDate &nascita)
{
    const QString scritto = luogo.trimmed().toString();
    if (scritto.isEmpty())
        return {std::nullopt, QStringLiteral("luogo vuoto")};
    if (candidati.isEmpty())
        return {std::nullopt, QStringLiteral("luogo non trovato: %1").arg(scritto)};

    // These point into candidati, which is not changed here; only the place chosen at the end is
    // copied.
    QList<const Comune *> validi;
    for (const Comune &comune : candidati)
        if (comune.ValidoIl(nascita))
            validi.append(&comune);
    if (validi.isEmpty())
        return {std::nullopt,
                QStringLiteral("luogo %1 non valido alla data di nascita").arg(scritto)};

    const QString sigla = provincia.trimmed().toString().toUpper();
    if (!sigla.isEmpty()) {
        validi.removeIf([&](const Comune *c) { return c->provincia.toUpper() != sigla; });
        if (validi.isEmpty())
            return {std::nullopt,
                    QStringLiteral("luogo %1 non trovato in provincia %2").arg(scritto, sigla)};
    }

    QStringList province;
    for (const Comune *c : validi)
        if (!province.contains(c->provincia))
            province.append(c->provincia);
    // Places left in several provinces cannot be told apart, so none is chosen; sorting makes the
    // list in the message independent of the order of the candidates.
    if (province.size() > 1) {
        province.sort();
        return {std::nullopt,
                QStringLiteral("luogo %1 presente in più province (%2): indicare la provincia")
                    .arg(scritto, province.join(QStringLiteral(", ")))};
    }
    // The places left share one province; if there are still several, the first in the order of
    // the candidates is taken.
    return {*validi.first(), {}};
}

} // namespace sorvelo
