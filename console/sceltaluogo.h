#pragma once

#include "comune.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace sorvelo {

class ElencoComuni;

// A place written as a person's place of birth, chosen on the date of birth.
struct LuogoScelto
{
    std::optional<Comune> comune;
    QString motivo; // why none could be chosen, in Italian, naming the field
};

// True for a text that has the form of a cadastral code: a letter and three
// digits.
bool FormaCodiceCatastale(QStringView testo);

// The places a place of birth may mean, any period: by cadastral code when
// the text has that form (letters in any case), by the key of the name
// otherwise; for a name that is no place's, those whose name holds its
// words in order (ElencoComuni::PerParole), marked.
struct CandidatiLuogo
{
    QList<Comune> luoghi;
    bool perParole = false; // found by the words only: one place must be meant
    QStringList vicini;     // where none is found: names it may have meant

    CandidatiLuogo() = default;
    CandidatiLuogo(const ElencoComuni &elenco, QStringView luogo);
};

// How the candidates of a place, valid or not on the day of birth, settle
// it: the position of the first one valid on the day when every valid one
// is of the same province; Nessuno when none is valid, Ambiguo when valid
// ones are of different provinces. valido(i) and stessaProvincia(i, j) ask
// of candidates by position.
namespace scelta {
inline constexpr qsizetype Nessuno = -1;
inline constexpr qsizetype Ambiguo = -2;

template <typename Valido, typename StessaProvincia>
qsizetype Scegli(qsizetype candidati, Valido &&valido, StessaProvincia &&stessaProvincia)
{
    qsizetype scelto = Nessuno;
    for (qsizetype i = 0; i < candidati; ++i) {
        if (!valido(i))
            continue;
        if (scelto == Nessuno)
            scelto = i;
        else if (!stessaProvincia(scelto, i))
            return Ambiguo;
    }
    return scelto;
}
} // namespace scelta

// Of the candidates, the one valid on the date of birth; provincia (if not
// empty) chooses between places of the same name in different provinces,
// by the province a place had or the one its code has on oggi
// (ElencoComuni::InProvincia). Candidates found by the words must be one
// place valid on the day. When none is chosen, the reason: the place empty,
// unknown (with up to three names it may have meant), not valid on the day,
// of no such province, of several provinces (which then are named), or one
// of several places (up to three named).
LuogoScelto ScegliLuogo(const ElencoComuni &elenco, const CandidatiLuogo &candidati,
                        QStringView luogo, QStringView provincia, const QDate &nascita,
                        const QDate &oggi);

// A value as a reason may quote it: a long one cut short, so that no reason
// repeats a whole long cell.
QString Citato(QStringView valore);

} // namespace sorvelo
