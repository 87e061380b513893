#pragma once

#include "catalogoinuso.h"
#include "elencocomuni.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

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

// Writes the text in UTF-8; false when the device took less.
bool Scrivi(QIODevice &dispositivo, const QString &testo);
bool Scrivi(QIODevice &dispositivo, std::string_view byte);
// Writes out what the device holds, where it holds anything; false on a
// failure.
bool Svuota(QIODevice &dispositivo);

// Writes "sorvelo-cf: <messaggio>" on standard error; returns the exit
// status of an error (ErroreCf).
int Errore(AmbienteCf &ambiente, const QString &messaggio);
// The same line, for a person or a code with a reason; returns ConMotivi.
int Motivo(AmbienteCf &ambiente, const QString &messaggio);
// The same line, for what goes on anyway.
void Avviso(AmbienteCf &ambiente, const QString &messaggio);

// Why the device failed, in Italian: the system's own words for the usual
// failures (a missing file, a permission, a full disk) put into Italian.
QString ErroreDi(const QIODevice &dispositivo);
QString InItaliano(const QString &erroreDiSistema);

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
