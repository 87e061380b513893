#pragma once

#include "motore.h"

#include <string>
#include <string_view>

namespace sorvelo {

// Appends the line sorvelo-cf verifica writes for a code: the code as given,
// then, tab-separated, "valido", the normal form, the sex, the date of birth
// (yyyy-mm-dd), the cadastral code, the place's name and its province, and
// for a code that fits two centuries a ninth field, "oppure" and the earlier
// date ("oppure 1925-03-12"); or "non valido" and why. A tab or line break
// inside a text becomes a blank, so that each code has one line of fields.
// With comeJson the same as one JSON object a line, the earlier date under
// "altra_data_nascita" (null for a code of one century). luogo and provincia
// are those of the place of birth, empty for a code that is not valid.
void RigaVerifica(std::string &uscita, std::string_view codice, const motore::CodiceLetto &letto,
                  std::string_view luogo, std::string_view provincia, bool comeJson);

} // namespace sorvelo
