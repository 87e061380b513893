/*
 * Turns a written place of birth into one place, or into the reason why none was chosen.
 * CandidatiLuogo does the search, which depends on the text alone; ScegliLuogo then narrows its
 * result by date of birth and by province. ScegliLuogo needs the same text the candidates were
 * made from, as it does not search again but quotes the text in its reasons. The first test that
 * leaves nothing decides the reason, so the order of the tests matters.
 */
#include "sceltaluogo.h"

#include "elencocomuni.h"

#include <QStringList>

namespace sorvelo {

bool FormaCodiceCatastale(QStringView testo)
{
    // The size is tested first, so that the indexing stays in range; isLetter also accepts letters
    // beyond ASCII, hence the bound at 0x7F.
    if (testo.size() != 4 || !testo[0].isLetter() || testo[0].unicode() > 0x7F)
        return false;
    for (qsizetype i = 1; i < 4; ++i)
        if (testo[i] < u'0' || testo[i] > u'9')
            return false;
    return true;
}

CandidatiLuogo::CandidatiLuogo(const ElencoComuni &elenco, QStringView luogo)
{
    const QStringView ripulito = luogo.trimmed();
    // A text of this form is looked up by code only: when the code is unknown, no similar names
    // are sought.
    if (FormaCodiceCatastale(ripulito)) {
        luoghi = elenco.PerCodice(ripulito.toString().toUpper());
        return;
    }
    // The day of birth is left to ScegliLuogo, which can then tell an unknown place from one not
    // valid on that day.
    luoghi = elenco.PerNome(ripulito, QDate());
    if (luoghi.isEmpty() && !ripulito.isEmpty()) {
        luoghi = elenco.PerParole(ripulito);
        perParole = !luoghi.isEmpty();
        if (!perParole)
            vicini = elenco.NomiVicini(ripulito, 3);
    }
}

QString Citato(QStringView valore)
{
    constexpr qsizetype Massimo = 60;
    if (valore.size() <= Massimo)
        return valore.toString();
    // A text of 61 characters keeps 59 and gains the ellipsis, 60 in all.
    return valore.left(Massimo - 1).toString() + QChar(0x2026);
}

namespace {

// Names as a reason lists them: "A, B o C".
QString Elencati(const QStringList &nomi)
{
    if (nomi.size() <= 1)
        return nomi.join(QString());
    return nomi.mid(0, nomi.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ") +
           nomi.last();
}

} // namespace

LuogoScelto ScegliLuogo(const ElencoComuni &elenco, const CandidatiLuogo &candidati,
                        QStringView luogo, QStringView provincia, const QDate &nascita,
                        const QDate &oggi)
{
    const QString scritto = Citato(luogo.trimmed());
    if (scritto.isEmpty())
        return {std::nullopt, QStringLiteral("luogo vuoto")};
    if (candidati.luoghi.isEmpty()) {
        if (candidati.vicini.isEmpty())
            return {std::nullopt, QStringLiteral("luogo non trovato: %1").arg(scritto)};
        return {std::nullopt, QStringLiteral("luogo non trovato: %1 (forse %2?)")
                                  .arg(scritto, Elencati(candidati.vicini))};
    }

    const QStringView sigla = provincia.trimmed();
    QList<const Comune *> validi;
    // These are pointers into candidati.luoghi; the place chosen is copied into the result.
    for (const Comune &comune : candidati.luoghi)
        if (comune.ValidoIl(nascita))
            validi.append(&comune);
    if (validi.isEmpty())
        return {std::nullopt,
                QStringLiteral("luogo %1 non valido alla data di nascita").arg(scritto)};
    if (!sigla.isEmpty()) {
        validi.removeIf([&](const Comune *c) { return !elenco.InProvincia(*c, sigla, oggi); });
        if (validi.isEmpty())
            return {std::nullopt, QStringLiteral("luogo %1 non trovato in provincia %2")
                                      .arg(scritto, Citato(sigla).toUpper())};
    }

    if (candidati.perParole) {
        // Its words name one place, or the reason names the places they
        // could be.
        QStringList nomi;
        // Entries of the same name and province count as one place, for which the first entry
        // stands.
        for (const Comune *c : validi) {
            const QString nome = QStringLiteral("%1 (%2)").arg(c->nome, c->provincia);
            if (!nomi.contains(nome))
                nomi << nome;
        }
        if (nomi.size() == 1)
            return {*validi.first(), {}};
        // Five names A to E are given as "A, B o C o altri".
        return {std::nullopt,
                QStringLiteral("luogo %1: potrebbe essere %2; indicare il nome intero")
                    .arg(scritto, Elencati(nomi.mid(0, 3)) +
                                      (nomi.size() > 3 ? QStringLiteral(" o altri") : QString()))};
    }

    // validi is already filtered by date and not empty, so a negative result can only be Ambiguo.
    const qsizetype scelto = scelta::Scegli(
        validi.size(), [](qsizetype) { return true; },
        [&](qsizetype i, qsizetype j) { return validi[i]->provincia == validi[j]->provincia; });
    if (scelto >= 0)
        return {*validi[scelto], {}};
    QStringList province;
    for (const Comune *c : validi)
        if (!province.contains(c->provincia))
            province.append(c->provincia);
    // Sorted, so that the message does not depend on the order of the candidates.
    province.sort();
    return {std::nullopt,
            QStringLiteral("luogo %1 presente in più province (%2): indicare la provincia")
                .arg(scritto, province.join(QStringLiteral(", ")))};
}

} // namespace sorvelo
