#pragma once

#include <QString>

namespace sorvelo {

// A failed catalogue or type-ahead operation: a number and a short Italian
// description, shown to the user as "<numero> <descrizione>" after a prefix.
// Thrown by the catalogue layer and caught by the two callers that report it
// (the opening and the key release) or skip it (the walk keys).
struct ErroreCatalogo
{
    int numero = 0;
    QString descrizione;

    QString Testo() const { return QString::number(numero) + u' ' + descrizione; }
    // The finished texts of the messages that report the failure: "Errore n° "
    // and Testo() where the catalogue is opened or a code is verified against
    // it, "FasMsg: " and Testo() at a key release of the type-ahead.
    QString MessaggioErrore() const;
    QString MessaggioCompletamento() const;

    // The numbers the program knows; any other storage failure carries
    // SQLite's own result code and message. They are the numbers under which
    // the Jet database engine (3000 and up) and the Basic runtime (below 1000)
    // report the same failures: users and support pages know the messages by
    // them, and a catalogue message reads the same whatever engine reads it.
    enum Numero : int {
        MotoreNonDisponibile = 429, // the SQLite driver cannot be loaded
        FileNonTrovato = 3024,
        FileNonApribile = 3051, // no permission, a folder, locked exclusively
        NonUnDatabase = 3343,   // not a database, or a damaged one
        TabellaMancante = 3078, // no table Comuni
        IndiceMancante = 3800,  // COMU_DESCR is not an index of the table
        IndiceNonValido = 3285, // an index COMU_DESCR that cannot serve the seek
        SenzaIndice = 3019,     // seek or move on a cursor without a current index
        NessunaRigaCorrente = 3021,
        CampoMancante = 3265,
        ValoreNullo = 94,
        CatalogoNonAperto = 91,
        ValoreNonValido = 380, // e.g. a negative selection length
        NomeNullo = 3314,      // a row of the catalogue without a name
        DataNonValida = 3464,  // a validity column holding something not a date
    };
};

// The failure of that number, with its Italian description; oggetto is the
// file, table, index or field the description names, where it names one.
ErroreCatalogo ErroreNumero(ErroreCatalogo::Numero numero, const QString &oggetto = {});

} // namespace sorvelo
