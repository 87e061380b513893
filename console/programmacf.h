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

// Runs sorvelo-cf with its arguments (without the program's name) and returns
// the exit status: 0 done, 1 an error (reason on standard error), 3 an elenco
// with rows that carry a reason.
int EseguiCf(const QStringList &argomenti, AmbienteCf &ambiente);

} // namespace sorvelo
