#pragma once

#include <QDate>
#include <QString>

namespace sorvelo {

// Computes the Italian fiscal code of a person.
//
// The result is the surname code (3), the name code (3), the last two digits of
// the year, the month letter, the day (plus 40 for women), then Provincia (the
// cadastral code of the place of birth) copied unchanged, then the check letter:
// 12 characters plus the length of Provincia, 16 for a four-character code.
//
// The letters of the surname and name are read as the tax registry reads
// them (motore::LettereDi): A to Z in either case, and the accented letters
// it lists ("Fò" gives FOX, "Öz" ZOE); every other character (space,
// apostrophe, digit...) is skipped. Sesso is female when it is "F" or "f".
// The check letter is computed over positions 1 to 15 only: a character
// outside the check tables counts 16383, a position past the end of the text
// counts 0. Surname and name may be of any length. An invalid DataNascita
// gives an empty text; any other input gives a code.
QString CalcoloCodFis(QString Cognome, QString Nome, const QDate &DataNascita, const QString &Sesso,
                      const QString &Provincia);

} // namespace sorvelo
