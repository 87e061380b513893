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
    quint64 chiave = 0;
    for (const QChar c : codice)
        chiave = chiave << 16 | c.unicode();
    return chiave;
}

} // namespace

IndiceLuoghi::IndiceLuoghi(QList<Comune> comuni)
{
    // In catalogue order, as ElencoComuni wants them; the catalogue's own
    // reading gives them so, save perhaps where a name has letters beyond ASCII.
    const auto prima = [](const Comune &a, const Comune &b) {
        return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
    };
    if (!std::is_sorted(comuni.cbegin(), comuni.cend(), prima))
        std::stable_sort(comuni.begin(), comuni.end(), prima);
    m_elenco = ElencoComuni(std::move(comuni));
    const QList<Comune> &tutti = m_elenco.Tutti();
    m_perCodice.reserve(size_t(tutti.size()));
    for (qsizetype i = 0; i < tutti.size(); ++i)
        m_perCodice.emplace_back(chiaveCodice(tutti[i].codice), i);
    std::sort(m_perCodice.begin(), m_perCodice.end());
}

std::span<const IndiceLuoghi::Posizione> IndiceLuoghi::posizioni(QStringView codiceCatastale) const
{
    const quint64 codice = chiaveCodice(codiceCatastale);
    const auto da = std::lower_bound(m_perCodice.begin(), m_perCodice.end(), Posizione{codice, 0});
    const auto a = std::upper_bound(da, m_perCodice.end(),
                                    Posizione{codice, std::numeric_limits<qsizetype>::max()});
    return {da, a};
}

QList<PeriodoValidita> IndiceLuoghi::Periodi(QStringView codiceCatastale) const
{
    const QList<Comune> &tutti = m_elenco.Tutti();
    QList<PeriodoValidita> periodi;
    for (const auto &[codice, i] : posizioni(codiceCatastale))
        periodi.append({tutti[i].dal, tutti[i].al});
    return periodi;
}

std::optional<Comune> IndiceLuoghi::ValidoIl(QStringView codiceCatastale, const QDate &giorno) const
{
    const QList<Comune> &tutti = m_elenco.Tutti();
    for (const auto &[codice, i] : posizioni(codiceCatastale))
        if (tutti[i].ValidoIl(giorno))
            return tutti[i];
    return std::nullopt;
}

bool FormaCodiceCatastale(QStringView testo)
{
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
    if (province.size() > 1) {
        province.sort();
        return {std::nullopt,
                QStringLiteral("luogo %1 presente in più province (%2): indicare la provincia")
                    .arg(scritto, province.join(QStringLiteral(", ")))};
    }
    return {*validi.first(), {}};
}

} // namespace sorvelo
