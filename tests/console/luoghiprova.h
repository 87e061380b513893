#pragma once

#include "comune.h"

#include <QList>

// Rows of the real catalogue that show its awkward cases: a name of two
// provinces (Calliano), one of two provinces on some dates only (Castro), a
// ceased municipality, one created lately, a foreign state, an accent, one
// whose province changed (Forlì, FO until 1992, then FC).
inline QList<sorvelo::Comune> LuoghiProva()
{
    using sorvelo::Comune;
    return {
        {"Alano di Piave", "BL", "A121", QDate(1867, 4, 12), QDate(2024, 1, 22)},
        {"Calliano", "AT", "B418", QDate(1861, 3, 17), {}},
        {"Calliano", "TN", "B419", QDate(1920, 10, 16), {}},
        {QString::fromUtf8("Cantù"), "CO", "B639", QDate(1861, 3, 17), {}},
        {"Castro", "BG", "C337", QDate(1861, 3, 17), {}},
        {"Castro", "LE", "M261", QDate(1975, 5, 28), {}},
        {"Francia", "EE", "Z110", {}, {}},
        {QString::fromUtf8("Forlì"), "FO", "D704", QDate(1861, 3, 17), QDate(1992, 4, 15)},
        {QString::fromUtf8("Forlì"), "FC", "D704", QDate(1992, 4, 16), {}},
        {"Milano", "MI", "F205", QDate(1873, 6, 23), {}},
        {"Novella", "TN", "M430", QDate(2020, 1, 1), {}},
        {"Roma", "RM", "H501", QDate(1884, 9, 11), {}},
    };
}
