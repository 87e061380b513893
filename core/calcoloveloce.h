#pragma once

#include <string_view>

namespace sorvelo {

// Byte-level forms of the computation and of the date rule, for long lists of
// persons: no text is built. Each gives exactly what the full function gives
// on the same input, or declines where only the full function can decide.

// The date RiconosciData reads under Italian settings, for the common forms
// only: day, month and year as digits separated by "/", "-" or "." (day and
// month of one or two digits, the year of four or two), and yyyy-mm-dd, in
// plain ASCII with blanks around. False for anything else, and for a date
// that does not exist: the full rule decides those.
bool DataComune(std::string_view testo, int &anno, int &mese, int &giorno);

// The days of a month (1 to 12) of a year in the Gregorian calendar, as QDate
// has it.
int GiorniDelMese(int mese, int anno);

// The Julian day of an existing date (year 100 to 9999), as QDate gives it,
// without building one.
long long GiornoGiuliano(int anno, int mese, int giorno);

// CalcoloCodFis on a surname and name in UTF-8, an existing date, the sex and
// a four-character cadastral code: writes the 16 characters of the code.
void CodiceDaByte(std::string_view cognome, std::string_view nome, int anno, int mese, int giorno,
                  bool femmina, const char (&luogo)[4], char (&codice)[16]);

} // namespace sorvelo
