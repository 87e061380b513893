#pragma once

#include <QChar>
#include <QStringView>

namespace sorvelo {

// The tables that both the computation and the verification of a code read,
// kept in one place so that the two can never disagree.

// The month letters, January to December.
inline constexpr char MesiLettere[] = "ABCDEHLMPRST";

// The most days month (1 to 12) has in some year ending in the two digits
// anno2: some such year is a leap year exactly when they make a multiple of 4
// (00 included, for 2000).
constexpr int GiorniMassimiMese(int mese, int anno2)
{
    switch (mese) {
    case 2:
        return anno2 % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

// The check letter of a code, computed over its positions 1 to 15 with the
// odd-position and even-position tables. A character outside a table counts
// 16383; a position past the end of the text counts 0.
QChar CarattereControllo(QStringView codice);

// The same over the first 15 bytes of codice, each byte taken as a Latin-1
// character.
char CarattereControlloByte(const char *codice);

} // namespace sorvelo
