#pragma once

#include "comune.h"
#include "elencocomuni.h"
#include "verificacodice.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace sorvelo {

// The catalogue in memory as the console program asks it: the catalogue's own
// look-ups by name and code, and the periods of each cadastral code for the
// verification, found without building a string. Each look-up is built the
// first time it is asked (from any thread), not before: the verification of
// codes never needs those by name, and a list of valid codes none.
class IndiceLuoghi : public ValiditaLuoghi
{
public:
    explicit IndiceLuoghi(QList<Comune> comuni);

    QList<PeriodoValidita> Periodi(QStringView codiceCatastale) const override;

    // Every place, in catalogue order.
    const QList<Comune> &Tutti() const { return comuni_; }
    const ElencoComuni &Elenco() const;
    // The place with that cadastral code valid on that day, if any.
    std::optional<Comune> ValidoIl(QStringView codiceCatastale, const QDate &giorno) const;

private:
    using Posizione = std::pair<quint64, qsizetype>;

    // The positions in comuni_ of the places with a packed cadastral code,
    // from the first to the last.
    std::span<const Posizione> posizioni(QStringView codiceCatastale) const;

    // The look-ups, each made the first time it is asked; held through a
    // pointer so that the index can still be moved.
    struct Rimandati
    {
        std::once_flag elencoFatto;
        std::optional<ElencoComuni> elenco;
        std::once_flag perCodiceFatto;
        // (packed cadastral code, position in comuni_), ordered: one array
        // sorted once instead of a list for each code.
        std::vector<Posizione> perCodice;
    };

    QList<Comune> comuni_;
    std::unique_ptr<Rimandati> rimandati_ = std::make_unique<Rimandati>();
};

// Whether place a comes before place b in the order IndiceLuoghi keeps them:
// by name, as QString compares them without letter case.
bool PrimaNellIndice(const Comune &a, const Comune &b);
bool NomePrimaNellIndice(QStringView a, QStringView b);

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
// otherwise.
QList<Comune> CandidatiLuogo(const IndiceLuoghi &indice, QStringView luogo);

// Of the candidates, the one valid on the date of birth; provincia (if not
// empty) chooses between places of the same name in different provinces.
LuogoScelto ScegliLuogo(const QList<Comune> &candidati, QStringView luogo, QStringView provincia,
                        const QDate &nascita);

} // namespace sorvelo
