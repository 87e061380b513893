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

// The key of Italian dictionary order: names ordered by their letters
// (ChiaveNome), accents and case only breaking ties: "Nardò" before
// "Nardodipace", "Paterno" before "Paternò", "Perù" before "Perugia". Keys
// compare as texts (QString's operator<).
QString ChiaveOrdine(QStringView nome);

// The beginning that the order keys of the names with the letters of nome
// (its ChiaveNome) share, and no other name's key has.
QString InizioChiaveOrdine(QStringView nome);

// The key a typed text is sought by in that order: every name of its letters
// and accents sorts at it or after, whatever its case, and every name whose
// letters begin with the typed ones sorts after it. A text typed without its
// accents thus finds the names that have them, the plain one first.
QString ChiaveRicerca(QStringView digitato);

} // namespace sorvelo
