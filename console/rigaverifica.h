#pragma once

#include "motore.h"

#include <string>
#include <string_view>

namespace sorvelo {

// Appends the line sorvelo-cf verifica writes for a code: the code as given,
// then, tab-separated, "valido", the normal form, the sex, the date of birth
// (yyyy-mm-dd), the cadastral code, the place's name and its province; or
// "non valido" and why. A tab or line break inside a text becomes a blank,
// so that each code has one line of fields. With comeJson the same as one
// JSON object a line. luogo and provincia are those of the place of birth,
// empty for a code that is not valid.
void RigaVerifica(std::string &uscita, std::string_view codice, const motore::CodiceLetto &letto,
                  std::string_view luogo, std::string_view provincia, bool comeJson);

} // namespace sorvelo
