#pragma once

#include "elencocomuni.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <functional>

class QIODevice;

namespace sorvelo {

struct RiepilogoElenco
{
    qint64 lette = 0;     // rows of persons read
    qint64 calcolate = 0; // computed, or whose existing code matched
    qint64 conMotivo = 0; // rows whose esito holds a reason
    // Dates of birth written with a two-digit year, and the first and last
    // year they were read as (the latest not after today).
    qint64 anniDueCifre = 0;
    int primoAnno = 0;
    int ultimoAnno = 0;

    void AnnoDueCifre(int anno)
    {
        primoAnno = anniDueCifre == 0 ? anno : std::min(primoAnno, anno);
        ultimoAnno = anniDueCifre == 0 ? anno : std::max(ultimoAnno, anno);
        ++anniDueCifre;
    }
    void Aggiungi(const RiepilogoElenco &altro)
    {
        lette += altro.lette;
        calcolate += altro.calcolate;
        conMotivo += altro.conMotivo;
        if (altro.anniDueCifre > 0) {
            primoAnno = anniDueCifre == 0 ? altro.primoAnno : std::min(primoAnno, altro.primoAnno);
            ultimoAnno =
                anniDueCifre == 0 ? altro.ultimoAnno : std::max(ultimoAnno, altro.ultimoAnno);
            anniDueCifre += altro.anniDueCifre;
        }
    }
};

// Reads a CSV of persons and writes it back with their codes: every input
// column unchanged and in order, then codice_fiscale (unless the input has
// it) and esito, with the input's separator, line ends and byte-order mark.
// Columns are found by header name without regard to case: cognome, nome,
// data_nascita, sesso, luogo, and optionally provincia and codice_fiscale.
// An existing codice_fiscale is not overwritten but compared with the one
// computed. A row that cannot be computed gets the reason in esito; it never
// stops the run.
//
// Rows are read and written in blocks of a few thousand, computed by two
// threads, and written in their order; memory stays flat. Returns
// false, with the reason in errore, when the input cannot be read, lacks a
// required column, or the output cannot be written; a missing column is found
// before anything is written.
class Elenco
{
public:
    Elenco(const ElencoComuni &elenco, const QDate &oggi);

    // Called every few thousand rows with the rows read so far and the
    // bytes of the input read by then (-1 for a stream).
    std::function<void(qint64 righe, qint64 byte)> avanzamento;
    // The rows read, computed and written together: the share of work each
    // of the two threads takes at a time.
    int righePerBlocco = 4096;

    bool Esegui(QIODevice &ingresso, QIODevice &uscita, RiepilogoElenco &riepilogo,
                QString &errore);

private:
    const ElencoComuni &elenco_;
    QDate oggi_;
};

} // namespace sorvelo
