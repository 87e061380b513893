#pragma once

#include "foglio.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace sorvelo {

// Writes a sheet that was read back as a workbook of the same kind (.xlsx
// as .xlsx, .ods as .ods) holding one sheet, of the same name: every cell of
// the sheet with its type and its number or date format (text stays text,
// dates stay dates, numbers numbers; a formula is written as its value), the
// cells the caller sets, and the rows it marks filled with a colour.
//
//     ScrittoreFoglio scrittore(foglio);
//     const int codice = foglio.Colonne(), esito = codice + 1;  // appended
//     scrittore.Imposta(0, codice, "codice_fiscale");
//     scrittore.Imposta(0, esito, "esito");
//     for (qsizetype r = 1; r < foglio.Righe(); ++r) {
//         scrittore.Imposta(r, codice, codiceCalcolato);
//         if (!motivo.empty()) {
//             scrittore.Imposta(r, esito, motivo);
//             scrittore.Evidenzia(r, Evidenza::Errore);
//         }
//     }
//     if (!scrittore.Salva(percorso))
//         return errore(scrittore.Errore());
//
// A cell set replaces the sheet's cell at that place, in a column of the
// sheet or beyond its last one; set empty, it leaves the place empty. Set
// cells are text. Formatting other than number formats (fonts, widths,
// borders, merged cells), formulas, and the workbook's other sheets are not
// written: the caller tells the user when the workbook had other sheets.
//
// The file is written whole and put in place in one step: an earlier file
// of that name stays as it was until the new one is complete. Large sheets
// are written by several threads, each taking a stretch of rows.
class ScrittoreFoglio
{
public:
    // The sheet must outlive the writer.
    explicit ScrittoreFoglio(const Foglio &foglio);
    ~ScrittoreFoglio();

    // The threads that write a large sheet: 0 as many as the machine has
    // cores (at most 8), 1 this thread alone.
    int lavoratori = 0;
    // The least rows a thread takes.
    qsizetype righePerLavoratore = 16384;

    // Sets the cell at riga, colonna to the text (UTF-8, or a Qt string).
    // Setting a cell again replaces what was set.
    void Imposta(qsizetype riga, int colonna, std::string_view testo);
    void Imposta(qsizetype riga, int colonna, const QString &testo);
    // A string literal is UTF-8 (without this, "text" would fit both).
    void Imposta(qsizetype riga, int colonna, const char *testo)
    {
        Imposta(riga, colonna, std::string_view(testo));
    }
    // Marks the row; Nessuna takes a mark away.
    void Evidenzia(qsizetype riga, Evidenza evidenza);

    // The rows and columns of what will be written: the sheet's, and as many
    // more as the cells set reach.
    qsizetype Righe() const;
    int Colonne() const;

    // Writes the workbook to percorso, in one step (QSaveFile), or to the
    // device, opened for writing. False with the reason in Errore().
    bool Salva(const QString &percorso);
    bool Salva(QIODevice &uscita);
    const QString &Errore() const { return errore_; }

    // The workbook's bytes, as Salva writes them; empty, with the reason in
    // Errore(), when they could not be made.
    QByteArray Contenuto();

private:
    struct Impostata
    {
        quint32 inizio = 0;
        quint32 lunghezza = 0;
    };
    struct ColonnaImpostata
    {
        int colonna = 0;
        std::vector<Impostata> valori; // by row; lunghezza Assente where not set
    };
    static constexpr quint32 Assente = 0xFFFFFFFFu;

    friend struct ScritturaXlsx;
    friend struct ScritturaOds;
    friend struct CelleDaScrivere;

    const Foglio &foglio_;
    std::vector<ColonnaImpostata> colonne_; // in the order of colonna
    std::string testi_;
    std::vector<Evidenza> evidenze_;
    qsizetype righe_ = 0;
    int numeroColonne_ = 0;
    QString fuoriLimite_; // the first cell set beyond a sheet's bounds
    QString errore_;
};

} // namespace sorvelo
