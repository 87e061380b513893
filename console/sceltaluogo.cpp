#include "sceltaluogo.h"

#include "elencocomuni.h"

#include <QStringList>

namespace sorvelo {

bool FormaCodiceCatastale(QStringView testo)
{
    if (testo.size() != 4 || !testo[0].isLetter() || testo[0].unicode() > 0x7F)
        return false;
    for (qsizetype i = 1; i < 4; ++i)
        if (testo[i] < u'0' || testo[i] > u'9')
            return false;
    return true;
}

QList<Comune> CandidatiLuogo(const ElencoComuni &elenco, QStringView luogo)
{
    const QStringView ripulito = luogo.trimmed();
    if (FormaCodiceCatastale(ripulito))
        return elenco.PerCodice(ripulito.toString().toUpper());
    return elenco.PerNome(ripulito, QDate());
}

LuogoScelto ScegliLuogo(const ElencoComuni &elenco, const QList<Comune> &candidati,
                        QStringView luogo, QStringView provincia, const QDate &nascita,
                        const QDate &oggi)
{
    const QString scritto = luogo.trimmed().toString();
    if (scritto.isEmpty())
        return {std::nullopt, QStringLiteral("luogo vuoto")};
    if (candidati.isEmpty())
        return {std::nullopt, QStringLiteral("luogo non trovato: %1").arg(scritto)};

    const QStringView sigla = provincia.trimmed();
    QList<const Comune *> validi;
    for (const Comune &comune : candidati)
        if (comune.ValidoIl(nascita))
            validi.append(&comune);
    if (validi.isEmpty())
        return {std::nullopt,
                QStringLiteral("luogo %1 non valido alla data di nascita").arg(scritto)};
    if (!sigla.isEmpty()) {
        validi.removeIf([&](const Comune *c) { return !elenco.InProvincia(*c, sigla, oggi); });
        if (validi.isEmpty())
            return {std::nullopt, QStringLiteral("luogo %1 non trovato in provincia %2")
                                      .arg(scritto, sigla.toString().toUpper())};
    }

    const qsizetype scelto = scelta::Scegli(
        validi.size(), [](qsizetype) { return true; },
        [&](qsizetype i, qsizetype j) { return validi[i]->provincia == validi[j]->provincia; });
    if (scelto >= 0)
        return {*validi[scelto], {}};
    QStringList province;
    for (const Comune *c : validi)
        if (!province.contains(c->provincia))
            province.append(c->provincia);
    province.sort();
    return {std::nullopt,
            QStringLiteral("luogo %1 presente in più province (%2): indicare la provincia")
                .arg(scritto, province.join(QStringLiteral(", ")))};
}

} // namespace sorvelo
