#pragma once

#include <QString>
#include <QStringView>

namespace sorvelo {

// A place's name written in capitals ("REGGIO NELL'EMILIA", as the archive of
// municipalities writes it) in the usual Italian mixed case ("Reggio
// nell'Emilia"). Each word takes a capital, except the articles,
// prepositions and conjunctions ("di", "della", "e", "sul", "de'", and the
// French, German and Slovene few of the bilingual areas: "en", "et", "an
// der", "ob"...),
// which stay small unless they begin the name; "sopra" and "sotto" are small
// where a word follows them ("Boffalora sopra Ticino") and not at the end
// ("Bonate Sopra"). The word after an apostrophe takes a capital
// ("Sant'Anna", "nell'Emilia", "d'Ivrea"), and so does the word after a
// hyphen ("Gressoney-La-Trinité"). Roman numerals stay capitals
// ("Giovanni XXIII"); a name in two languages ("BOLZANO/BOZEN") begins each
// with a capital.
QString Capitalizza(QStringView maiuscole);

} // namespace sorvelo
