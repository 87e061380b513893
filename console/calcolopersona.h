#pragma once

#include "elencocomuni.h"
#include "sceltaluogo.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>

#include <optional>

namespace sorvelo {

// A person as the console program receives one: texts as written.
struct CampiPersona
{
    QString cognome;
    QString nome;
    QString dataNascita;
    QString sesso;
    QString luogo;     // name of the place valid on the date, or cadastral code
    QString provincia; // may be empty
};

struct EsitoPersona
{
    QString codice; // empty when the person cannot be computed
    QString motivo; // why not, in Italian, naming the field
    std::optional<Comune> luogo;
    // The date of birth once it was read, and whether its year was written
    // with two digits (read as of today); kept for a person refused for a
    // later field too, so that a list can count how its dates were read.
    QDate nascita;
    bool annoDueCifre = false;

    bool calcolato() const { return motivo.isEmpty(); }
};

// Computes the code of persons given as texts, with the window's computation.
// Unlike the window it checks what the window leaves to the user: the sex
// must be M or F, the date not after today, and the place must be found in
// the catalogue and be valid on the date of birth. Dates are read with the
// window's rule under Italian settings (day/month/year), or as yyyy-mm-dd.
// Remembers the candidates of each place text it has seen, since lists repeat
// their places.
class CalcolatorePersone
{
public:
    CalcolatorePersone(const ElencoComuni &elenco, const QDate &oggi);

    EsitoPersona Calcola(const CampiPersona &campi);

private:
    const ElencoComuni &elenco_;
    QDate oggi_;
    QLocale locale_;
    QHash<QString, CandidatiLuogo> candidati_;
};

// How an existing code compares with the one computed: "corrisponde" when it
// is that code or an omocode of it, otherwise what differs.
QString ConfrontaCodice(const QString &esistente, const QString &calcolato,
                        const ValiditaLuoghi &luoghi, const QDate &oggi);

} // namespace sorvelo
