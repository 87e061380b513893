#pragma once

#include "comune.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

namespace sorvelo {

struct AmbienteCf;
class IndiceLuoghi;

// What sorvelo-cf --help prints.
extern const char AiutoCf[];

// The arguments of one command: options with a value, switches and the rest.
struct Argomenti
{
    QHash<QString, QString> valori;
    QStringList interruttori;
    QStringList posizionali;

    // The catalogue the options name, or the one beside the program.
    QString Catalogo(const AmbienteCf &ambiente) const;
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

// Reads the catalogue that the options name, handing each place to ricevi;
// false, with the message written and stato set, when it cannot be read.
bool LeggiCatalogo(AmbienteCf &ambiente, const Argomenti &argomenti,
                   const std::function<void(Comune &&)> &ricevi, int &stato);

// The whole catalogue the options name, as the look-ups by name and code
// need it; none, with the message written and stato set, when it cannot be
// read.
std::optional<IndiceLuoghi> CaricaIndice(AmbienteCf &ambiente, const Argomenti &argomenti,
                                         int &stato);

} // namespace sorvelo
