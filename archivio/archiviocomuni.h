#pragma once

#include "comune.h"

#include <QDate>
#include <QList>
#include <QString>

class QIODevice;

namespace sorvelo {

// The rows of the catalogue from the Interior Ministry's archive of the
// municipalities (ANPR, "archivio storico dei comuni") in its official
// format: a CSV file, UTF-8 with or without a byte-order mark, its official
// header, then one record per period in which a municipality had one name,
// one province and one ISTAT code.
//
// A row for each period: the name, the province (SIGLAPROVINCIA), the
// cadastral code (CODCATASTALE), the first and the last day
// (DATAISTITUZIONE, DATACESSAZIONE, both included; 9999-12-31 is an open
// end). The periods of one code with the same name and province are joined
// where they touch or overlap; records without a code (ND) are left out.
// Then the foreign states, which the archive does not hold, as the library
// has them (data/stati_esteri.csv). Rows in the order of their names, without
// regard to case, then of code and first day.
//
// Names: the archive writes them in capitals with their accents
// (DENOMINAZIONE_IT). Where one of ISTAT's lists, 2024 first, has a name for
// the record's ISTAT code (CODISTAT) whose capitals are the record's name,
// the row takes ISTAT's spelling; every other name is written by
// Capitalizza. A name longer than the place box takes its fixed short form.
// Where the archive gives the name in the region's second official language
// too (ALTRADENOMINAZIONE: German, French, Slovene, Ladin), it is the row's
// altroNome, in the spelling of ISTAT's list of 2024 ("Bolzano/Bozen") or
// else by the same rule.
class ArchivioComuni
{
public:
    // The most characters a name of the catalogue holds: those of the place box.
    static constexpr qsizetype LunghezzaMassimaNome = 40;

    struct Conteggi
    {
        qsizetype record = 0;      // the archive's records
        qsizetype senzaCodice = 0; // records without a cadastral code (ND), left out
        qsizetype unite = 0;       // records joined into the row of an earlier one
        qsizetype stati = 0;       // foreign states added
        // Records whose name in the second language is longer than the place
        // box: its formal title, left out (the Italian name holds both).
        qsizetype altriNomiLunghi = 0;
        qsizetype righe = 0; // the rows, foreign states included
    };

    // Reads a whole archive and checks it before giving anything: the
    // header; every record's field count; its days, real yyyy-mm-dd dates,
    // the first not after the last; its code, a capital letter and three
    // digits, or ND; its name and province. A file that is no archive, one
    // cut short inside a record (a missing line end at the end is fine) or
    // a malformed record gives false, with Errore() naming the line, and no
    // rows.
    bool Leggi(QIODevice &file);
    // The same, of the file at percorso; the message then begins with it.
    bool Leggi(const QString &percorso);

    const QList<Comune> &Righe() const { return righe_; }
    // The archive's data date: the newest day a record was last changed
    // (DATAULTIMOAGG).
    const QDate &DataAggiornamento() const { return dataAggiornamento_; }
    const Conteggi &Conteggio() const { return conteggi_; }
    const QString &Errore() const { return errore_; }

private:
    QList<Comune> righe_;
    QDate dataAggiornamento_;
    Conteggi conteggi_;
    QString errore_;
};

} // namespace sorvelo
