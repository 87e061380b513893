#pragma once

#include "catalogoinuso.h"
#include "elencocomuni.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace sorvelo {

class Orologio;

// What sorvelo-cf works with, so that tests can give it their own streams,
// day and catalogue.
struct AmbienteCf
{
    QIODevice &ingresso; // standard input
    QIODevice &uscita;   // standard output
    QIODevice &errori;   // standard error
    const Orologio &orologio;
    // The shipped catalogue and the user's update; tests leave the update
    // empty, so that none is looked for.
    PostiCatalogo posti;
    // The places of the catalogue at a path; throws ErroreCatalogo.
    std::function<ElencoComuni(const QString &)> caricaCatalogo;
    bool terminale = false; // standard error is a terminal: show progress
};

// The exit statuses, as grep and diff have them.
enum EsitoCf : int {
    Riuscito = 0,  // every code valid, every person or row computed
    ConMotivi = 1, // some code not valid, some person or row with a reason
    ErroreCf = 2,  // an error: an option, the catalogue, a file, a failed write
};

// Runs sorvelo-cf with its arguments (without the program's name) and returns
// the exit status (EsitoCf). What goes to standard output is checked to the
// last byte: a failed write is an error, never a success.
int EseguiCf(const QStringList &argomenti, AmbienteCf &ambiente);

} // namespace sorvelo
