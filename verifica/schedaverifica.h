#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace sorvelo {

class Catalogo;
class Orologio;

// What the verification window shows for the text in its box, each field
// ready to be shown as it is. Every field is empty for an empty box; for a
// code that is not valid only esito is filled.
struct TestiVerifica
{
    // "Codice valido", or "Codice non valido: " and the first failure.
    QString esito;
    bool valido = false;
    // The code with digits in every digit position: shown for an omocode
    // only, since for any other code it is the code itself.
    QString formaNormale;
    QString sesso; // "maschile" or "femminile"
    // "12 marzo 1985"; for a code that fits two centuries both days, the
    // later first: "12 marzo 2025 o 12 marzo 1925".
    QString dataNascita;
    QString luogo; // "Roma (RM)", or "Francia (Stato estero)"
    // The place today: "esiste ancora", the name it has now, or the day it
    // ceased to exist.
    QString oggi;
    // What the copy button puts on the clipboard: the normal form of a valid
    // code, empty otherwise.
    QString daCopiare;
};

// Verifies the code typed or pasted into the verification window against the
// open catalogue, as of the clock's today, and writes out what it says. The
// code is read as VerificaCodFis reads one: blanks anywhere in the text are
// passed over (codes are often written in groups) and letters are taken in
// either case.
class SchedaVerifica
{
public:
    SchedaVerifica(Catalogo &catalogo, const Orologio &orologio)
        : catalogo_(catalogo)
        , orologio_(orologio)
    {
    }

    TestiVerifica Esamina(QStringView scritto) const;

private:
    Catalogo &catalogo_;
    const Orologio &orologio_;
};

// A day written out in Italian: "1 gennaio 2000", "12 marzo 1985".
QString DataInLettere(const QDate &giorno);

} // namespace sorvelo
