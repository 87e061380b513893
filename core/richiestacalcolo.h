#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace sorvelo {

// The texts of the main window that a calculation request reads, as typed.
struct CampiRichiesta
{
    QString cognome;         // txtCognome
    QString nome;            // txtNome
    QString dataNascita;     // txtDataNascita
    QString luogoNascita;    // Text1, tested for emptiness only
    QString sesso;           // the selected entry of cboSesso
    QString codiceCatastale; // Text3
};

// What a request yields: either the message of the first test that failed, or
// the upper-cased surname and name with the code computed from them.
struct EsitoRichiesta
{
    QString messaggio; // empty when the request is accepted

    QString cognome; // upper-cased, to be shown in txtCognome
    QString nome;    // upper-cased, to be shown in txtNome
    QString codiceFiscale;

    bool accettata() const { return messaggio.isEmpty(); }
};

// Validates the fields in this order, reporting only the first failure:
// surname empty ("Cognome non valido."), name empty ("Nome non valido."), date
// not recognised by RiconosciData as of oggi, today ("Data di nascita non
// valida."), place empty ("Immettere il luogo di nascita."). Texts are tested
// as typed, untrimmed: a surname of one space passes. On success surname and
// name are upper-cased with MaiuscoloCampo, the same under every locale, and
// the code is computed from them with CalcoloCodFis. The locale governs the
// date only.
EsitoRichiesta ElaboraRichiesta(const CampiRichiesta &campi, const QDate &oggi,
                                const QLocale &locale = QLocale::system());

} // namespace sorvelo
