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

// Verifies a fiscal code handed over by someone, and decodes it.
//
// Spaces around the code are dropped and a to z upper-cased; then the code
// must have 16 characters: letters in positions 1 to 6, 9, 12 and 16; digits
// in positions 7, 8, 10, 11 and 13 to 15, or in any of them the letter that
// stands for a digit in a re-issued code (L=0 M=1 N=2 P=3 Q=4 R=5 S=6 T=7 U=8
// V=9). The check letter is computed over the first 15 characters as written.
// Position 9 is a month letter; the day is 1-31 for a man, 41-71 for a woman,
// and must exist in that month of some year ending in the two year digits. The
// birth year is the most recent year ending in those digits, with the date not
// after oggi and at most two centuries before it, on which the place was valid.
//
// The tests are made in the order length, characters, check letter, month,
// day, place; the first that fails is named in motivo.
EsitoVerifica VerificaCodFis(QStringView codice, const ValiditaLuoghi &luoghi, const QDate &oggi);

} // namespace sorvelo
