#pragma once

#include "catalogoinuso.h"
#include "elencocomuni.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace sorvelo {

struct AmbienteCf;

// What sorvelo-cf --help prints.
extern const char AiutoCf[];

// The arguments of one command: options with a value, switches and the rest.
struct Argomenti
{
    QHash<QString, QString> valori;
    QStringList interruttori;
    QStringList posizionali;

    // The catalogue the options name, or else the one in use (the user's
    // update or the shipped one).
    CatalogoInUso Catalogo(const AmbienteCf &ambiente) const;
};

// Splits the arguments by the options the command knows; "--nome=valore" and
// "--nome valore" are both accepted, "--" ends the options. None, with the
// reason in problema, for an unknown option or one without its value.
std::optional<Argomenti> DividiArgomenti(const QStringList &argomenti, const QStringList &conValore,
                                         const QStringList &senzaValore, QString &problema);

void Scrivi(QIODevice &dispositivo, const QString &testo);

// Writes "sorvelo-cf: <messaggio>" on standard error; returns the exit
// status of an error.
int Errore(AmbienteCf &ambiente, const QString &messaggio);

// The places of the catalogue chosen: the update the choice opened, or the
// file read through the environment. Throws ErroreCatalogo.
ElencoComuni LeggiCatalogo(AmbienteCf &ambiente, const CatalogoInUso &inUso);

// The catalogue that the options name, or the one in use; none, with the
// message written and stato set, when it cannot be read. An update of the
// user's that cannot be used is told of on standard error, and the shipped
// catalogue read instead.
std::optional<ElencoComuni> CaricaCatalogo(AmbienteCf &ambiente, const Argomenti &argomenti,
                                           int &stato);

} // namespace sorvelo
