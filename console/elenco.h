#pragma once

#include "elencocomuni.h"

#include <QDate>
#include <QString>

#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

class QIODevice;

namespace sorvelo {

class Foglio;
struct FormaElenco;

// Whether a file's first bytes are those of a workbook (.xlsx or .ods, both
// zip archives) rather than of a CSV text.
bool InizioDiCartella(QByteArrayView primi);
// The row of a sheet that holds a list's header: its first that is not
// empty; Righe() when all are.
qsizetype RigaIntestazione(const Foglio &foglio);

// The columns of a list of persons, in the order the output names them.
enum class ColonnaElenco {
    Cognome,
    Nome,
    DataNascita,
    Sesso,
    Luogo,
    Provincia,
    CodiceFiscale,
    Esito
};
inline constexpr int NumeroColonneElenco = 8;
// The columns a list must have: those before provincia.
inline constexpr int ColonneObbligatorie = int(ColonnaElenco::Provincia);

// The name the output writes for a column: "cognome", "data_nascita", ...
QString NomeColonnaElenco(ColonnaElenco colonna);

// Where each column of a list is: its position in the header, -1 where it
// has none.
struct ColonneElenco
{
    std::array<qsizetype, NumeroColonneElenco> posizione;

    ColonneElenco() { posizione.fill(-1); }
    qsizetype operator[](ColonnaElenco c) const { return posizione[size_t(c)]; }
    qsizetype &operator[](ColonnaElenco c) { return posizione[size_t(c)]; }

    // The columns of a header as elenco finds them: by their headings,
    // without regard to case, accents, blanks, dots and underscores, and by
    // the names Italian lists use ("Data di nascita", "Comune di nascita",
    // "Prov.", "Cod. fiscale", "CF"); the first heading of a column wins.
    static ColonneElenco Riconosci(const QStringList &intestazione);
    // The names of the columns required and not found (NomeColonnaElenco).
    QStringList Mancanti() const;
};

// What a reason in esito is about: the value it names, or the row itself.
enum class TipoMotivo { Cognome, Nome, DataNascita, Sesso, Luogo, CodiceFiscale, Riga };
inline constexpr int NumeroTipiMotivo = 7;
TipoMotivo TipoDiMotivo(QStringView motivo);

// A row whose esito holds a reason, as Elenco::conMotivo hands it over.
struct RigaConMotivo
{
    qint64 riga = 0;    // the line of the input it starts on, from 1
    QStringList valori; // the row's values as read
    QString motivo;
};

struct RiepilogoElenco
{
    qint64 lette = 0;          // rows of persons read
    qint64 calcolate = 0;      // computed, or whose existing code matched
    qint64 conMotivo = 0;      // rows whose esito holds a reason
    qint64 corrispondenti = 0; // of calcolate, those whose existing code matched
    std::array<qint64, NumeroTipiMotivo> perTipo{}; // conMotivo by TipoMotivo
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
        corrispondenti += altro.corrispondenti;
        for (size_t i = 0; i < perTipo.size(); ++i)
            perTipo[i] += altro.perTipo[i];
        if (altro.anniDueCifre > 0) {
            primoAnno = anniDueCifre == 0 ? altro.primoAnno : std::min(primoAnno, altro.primoAnno);
            ultimoAnno =
                anniDueCifre == 0 ? altro.ultimoAnno : std::max(ultimoAnno, altro.ultimoAnno);
            anniDueCifre += altro.anniDueCifre;
        }
    }
};

// A time left as a person reads it: "40 s", "3 min 20 s", "2 h 5 min".
QString DurataInLettere(double secondi);
// How far a run is, millisecondi after its start, from Elenco::avanzamento's
// rows and bytes and the input's size (-1 for a stream): "12000 righe, 40%,
// mancano circa 30 s" for a file, "12000 righe, 3000 righe/s" for a stream.
QString AvanzamentoInBreve(qint64 righe, qint64 byte, qint64 totale, qint64 millisecondi);
// What a run says at its end, in the words of sorvelo-cf: "righe lette: 10,
// calcolate: 8, con un motivo: 2"; and, when dates had a two-digit year,
// "date di nascita con l'anno di due cifre: ..." (empty otherwise).
QString RigheInBreve(const RiepilogoElenco &riepilogo);
QString AnniDueCifreInBreve(const RiepilogoElenco &riepilogo);

// Reads a CSV of persons and writes it back with their codes: every input
// column unchanged and in order, then codice_fiscale (unless the input has
// it) and esito, with the input's separator, line ends and byte-order mark.
// Columns are found by ColonneElenco::Riconosci, or given by colonne:
// cognome, nome, data_nascita, sesso, luogo, and optionally provincia,
// codice_fiscale and esito.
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
    // The columns to take, instead of those the header names; each position
    // must be one of the header's.
    std::optional<ColonneElenco> colonne;
    // Set from another thread to stop the run: nothing more is read, and
    // Esegui returns false with Fermato() true.
    const std::atomic_bool *ferma = nullptr;
    // Called, in the input's order, for each row whose esito holds a reason.
    std::function<void(const RigaConMotivo &)> conMotivo;

    bool Fermato() const { return fermato_; }

    bool Esegui(QIODevice &ingresso, QIODevice &uscita, RiepilogoElenco &riepilogo,
                QString &errore);
    // The same for the first sheet of a workbook: its first row that is not
    // empty is the header, empty rows are no persons, and the workbook
    // written to uscita, of the same kind, holds the sheet's cells and, in
    // the header's row and each person's, codice_fiscale and esito, in the
    // columns the sheet has for them or in two after its last; a row with a
    // reason is marked, Avviso when its code differs from the one computed,
    // Errore when none could be computed. avanzamento's byte is the rows of
    // the sheet gone through.
    bool Esegui(const Foglio &foglio, QIODevice &uscita, RiepilogoElenco &riepilogo,
                QString &errore);

private:
    // Where the columns of a header are, the chosen ones or those its
    // headings name; false, with errore, when a choice is beyond it or a
    // required column has none (letta: how the header was read, for the
    // message).
    bool formaDi(const QStringList &intestazione, const QString &letta, FormaElenco &forma,
                 QString &errore) const;

    const ElencoComuni &elenco_;
    QDate oggi_;
    bool fermato_ = false;
};

} // namespace sorvelo
