#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

namespace sorvelo {

// One period in which a place was valid: its first and its last day, each an
// invalid date where the period is open on that side.
struct PeriodoValidita
{
    QDate dal;
    QDate al;

    bool Contiene(const QDate &giorno) const
    {
        return (!dal.isValid() || dal <= giorno) && (!al.isValid() || giorno <= al);
    }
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
    QString codiceCatastale; // positions 12 to 15 in normal form
};

// Verifies a fiscal code handed over by someone, and decodes it, with the
// rules of motore::LeggiCodice and motore::CercaNascita: spaces around the
// code are dropped and a to z upper-cased; the code must have 16 characters
// of the right kinds, its own check letter, a month letter, a day that exists
// in that month, and a place that luoghi knows and that was valid on the day
// of birth, in the most recent year ending in its digits not after oggi and
// at most two centuries before it. The first test that fails is named in
// motivo.
EsitoVerifica VerificaCodFis(QStringView codice, const ValiditaLuoghi &luoghi, const QDate &oggi);

} // namespace sorvelo
