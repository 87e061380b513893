#pragma once

#include "verificacodice.h"

#include <QDate>
#include <QString>

namespace sorvelo {

// One place of the catalogue: a municipality, or a foreign state (province
// "EE"), with the days on which it was valid. A municipality of a region with
// a second official language has its name in that language too ("Bolzano",
// "Bozen"); the catalogue holds a place of each name, the second one marked,
// so that either name finds it.
struct Comune
{
    QString nome;      // COMU_DESCR, as the user is to see it
    QString provincia; // COMU_PROV
    QString codice;    // COMU_COD, the cadastral code
    QDate dal{};       // the first valid day; invalid where open
    QDate al{};        // the last valid day; invalid where open
    // COMU_ALTRO: the place's name in the other language, empty where it has
    // none; COMU_SECONDA: nome is the second language's (its Italian name is
    // then altroNome).
    QString altroNome{};
    bool secondaLingua = false;

    // The name with the other one after it, as the verification shows the
    // place: "Bolzano/Bozen".
    QString NomeCompleto() const
    {
        if (altroNome.isEmpty())
            return nome;
        return secondaLingua ? altroNome + u'/' + nome : nome + u'/' + altroNome;
    }

    PeriodoValidita Validita() const { return {dal, al}; }

    // Whether the place was valid on that day; every place is valid on an
    // invalid day.
    bool ValidoIl(const QDate &giorno) const
    {
        return !giorno.isValid() || Validita().Contiene(giorno);
    }

    bool operator==(const Comune &) const = default;
};

} // namespace sorvelo

// Its members move as bytes, so a growing list of places is moved by a
// reallocation, not copied one place at a time: the catalogue is read into one.
Q_DECLARE_TYPEINFO(sorvelo::Comune, Q_RELOCATABLE_TYPE);
