#pragma once

#include <QString>
#include <QStringView>

namespace sorvelo {

// The key a place name is matched by when the user need not write it
// exactly: upper case, accents taken off, runs of blanks as one blank, no
// blank at either end, and an apostrophe written after a word's final vowel
// for its accent left out. "CANTU'", "cantù" and "Cantù" share the key "CANTU";
// "Sant'Angelo" keeps its apostrophe.
QString ChiaveNome(QStringView nome);

} // namespace sorvelo
