#pragma once

#include "verificacodice.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace sorvelo {

// The place the type-ahead chose: its name and the days it was valid.
struct LuogoCompletato
{
    QString nome;
    PeriodoValidita validita;
};

// The texts of the main window that a calculation request reads, as typed.
struct CampiRichiesta
{
    QString cognome;         // txtCognome
    QString nome;            // txtNome
    QString dataNascita;     // txtDataNascita
    QString luogoNascita;    // Text1, tested for emptiness only
    QString sesso;           // the selected entry of cboSesso
    QString codiceCatastale; // Text3
    // The place the type-ahead chose, if it chose one; none for a place typed
    // without a completion.
    std::optional<LuogoCompletato> luogoScelto{};
};

// What a request yields: either the message of the first test that failed, or
// the upper-cased surname and name with the code computed from them.
struct EsitoRichiesta
{
    QString messaggio; // empty when the request is accepted

    QString cognome; // upper-cased, to be shown in txtCognome
    QString nome;    // upper-cased, to be shown in txtNome
    QString codiceFiscale;
    // The refusal is about the place: the focus goes to the place box.
    bool fuocoAlLuogo = false;

    bool accettata() const { return messaggio.isEmpty(); }
};

// Validates the fields in this order, reporting only the first failure:
// surname empty ("Cognome non valido."), name empty ("Nome non valido."), date
// not recognised by RiconosciData as of oggi, today ("Data di nascita non
// valida."), place empty ("Immettere il luogo di nascita."), then a place
// chosen by the type-ahead that was not valid on the date of birth ("<place>
// non è un luogo di nascita valido il <dd/mm/yyyy>."), so that the window
// never computes a code for a birth where no such place existed. Texts are
// tested as typed, untrimmed: a surname of one space passes. On success
// surname and name are upper-cased with MaiuscoloCampo, the same under every
// locale, and the code is computed from them with CalcoloCodFis. The locale
// governs the date only.
EsitoRichiesta ElaboraRichiesta(const CampiRichiesta &campi, const QDate &oggi,
                                const QLocale &locale = QLocale::system());

} // namespace sorvelo
