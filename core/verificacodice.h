#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <limits>

namespace sorvelo {

// One period in which a place was valid: its first and its last day, both
// included, either of them open (an invalid date). Kept as two Julian days in
// 32 bits, the open ends as the extremes, so that the look-ups that hold
// many periods stay small.
class PeriodoValidita
{
public:
    PeriodoValidita() = default;
    PeriodoValidita(const QDate &dal, const QDate &al)
        : dal_(dal.isValid() ? Giorno(dal) : Aperto)
        , al_(al.isValid() ? Giorno(al) : ApertoDopo)
    {
    }

    // Whether the day lies in the period; an invalid day only in one open at
    // its start.
    bool Contiene(const QDate &giorno) const
    {
        if (!giorno.isValid())
            return dal_ == Aperto;
        const qint64 g = giorno.toJulianDay();
        return dal_ <= g && g <= al_;
    }

    QDate Dal() const { return dal_ == Aperto ? QDate() : QDate::fromJulianDay(dal_); }
    QDate Al() const { return al_ == ApertoDopo ? QDate() : QDate::fromJulianDay(al_); }

private:
    static constexpr qint32 Aperto = std::numeric_limits<qint32>::min();
    static constexpr qint32 ApertoDopo = std::numeric_limits<qint32>::max();
    // A day past what 32 bits hold (no place's) is taken as the nearest end.
    static qint32 Giorno(const QDate &data)
    {
        return qint32(std::clamp<qint64>(data.toJulianDay(), Aperto + 1, ApertoDopo - 1));
    }

    qint32 dal_ = Aperto;
    qint32 al_ = ApertoDopo;
};

// What the verification asks of a catalogue of places: the periods in which
// the place with a cadastral code was valid. The core knows no catalogue; the
// programs adapt theirs to this.
class ValiditaLuoghi
{
public:
    virtual ~ValiditaLuoghi();
    // Every period of the place with that cadastral code (four characters, upper
    // case), in any order; none when the catalogue does not hold the place.
    virtual QList<PeriodoValidita> Periodi(QStringView codiceCatastale) const = 0;
};

// What a code says, and whether it holds.
struct EsitoVerifica
{
    bool valido = false;
    // The first failure, in Italian ("luogo sconosciuto"...); empty when valid.
    QString motivo;

    // The fields below are filled as far as the code could be read before the
    // first failure; for a valid code all of them are.

    // The code with digits in every digit position and its own check letter.
    QString normalizzato;
    // True when a letter stands for a digit somewhere (omocodia).
    bool omocodico = false;
    QChar sesso; // 'M' or 'F'
    QDate dataNascita;
    // An earlier day of birth the code may mean as well, a century or two
    // before, on which the place was valid too (motore::CercaNascita); an
    // invalid date for a code that fits one century.
    QDate altraDataNascita;
    QString codiceCatastale; // positions 12 to 15 in normal form
};

// Verifies a fiscal code handed over by someone, and decodes it, with the
// rules of motore::LeggiCodice and motore::CercaNascita: blanks anywhere in
// the code are passed over and a to z upper-cased; the code must have 16 characters
// of the right kinds, its own check letter, a month letter, a day that exists
// in that month, and a place that luoghi knows and that was valid on the day
// of birth, in the most recent year ending in its digits not after oggi and
// at most two centuries before it (and an earlier such year too, when the
// place was valid then). The first test that fails is named in motivo.
EsitoVerifica VerificaCodFis(QStringView codice, const ValiditaLuoghi &luoghi, const QDate &oggi);

} // namespace sorvelo
