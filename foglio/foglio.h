#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace sorvelo {

// The two kinds of workbook a list of persons comes in: Office Open XML
// (.xlsx, Excel's) and OpenDocument (.ods, LibreOffice's). A workbook is
// written back in the kind it was read in.
enum class TipoCartella { Xlsx, Ods };

// What a cell holds, as the workbook keeps it. A cell with a formula is its
// last computed value, as the program that saved the file left it.
enum class TipoCella : quint8 {
    Vuota,    // nothing (a cell that only has a style is empty too)
    Testo,    // text, also text that looks like a number or a date ("00118")
    Numero,   // a number, with the number format it is shown in
    Data,     // a date, or a date and time at midnight
    DataOra,  // a date with a time of day
    Ora,      // a time of day or a duration, without a date
    Booleano, // true or false
    Errore,   // an error value of a formula (#DIV/0!, #N/A, ...)
};

// How a written row stands out when the workbook is opened: the fill of its
// cells, through a cell style of the workbook's own.
enum class Evidenza : quint8 {
    Nessuna,
    Avviso, // light yellow: a row to look at
    Errore, // light red: a row that could not be computed
};

// The texts of one row, as Foglio::TestiRiga gives them: one view for each
// column up to the row's last cell that is not empty, in UTF-8. Views of text
// cells point into the Foglio; those of numbers and dates into appoggio.
// They stay valid until the next TestiRiga with the same RigaFoglio.
struct RigaFoglio
{
    std::vector<std::string_view> testi;
    std::string appoggio;
};

struct ContenutoFoglio;

// The first sheet of a workbook (.xlsx or .ods), read whole into memory, as
// a list of persons: rows of cells, each keeping what it is (TipoCella) and
// giving its text as a CSV file would hold it. The kind of workbook is told
// by its content, not by the file's name.
//
//     Foglio foglio;
//     if (!foglio.Leggi(percorso))
//         return errore(foglio.Errore());
//     if (foglio.AltriFogli() > 0)
//         avvisa("only the sheet " + foglio.Nome() + " is read");
//     RigaFoglio riga;
//     for (qsizetype r = 0; r < foglio.Righe(); ++r) {
//         foglio.TestiRiga(r, riga);  // riga.testi[c]: the text of column c
//         ...
//     }
//
// The text of a cell (Testo, TestiRiga):
// - text as it is, every run of rich text joined;
// - a date as dd/mm/yyyy; a date with a time as dd/mm/yyyy hh:mm, with :ss
//   when the seconds are not zero; a time as hh:mm[:ss] (hours past 24 for
//   a duration);
// - a number as the shortest decimal that reads back as the same number,
//   with a point: 118, 3.5, -0.25, 0.1 (never a thousands separator, never a
//   format's rounding);
// - VERO or FALSO for a boolean; the error's code (#DIV/0!) for an error;
// - nothing for an empty cell.
// A cell is never given another type than the one the workbook gave it:
// a code or a date that was saved as text stays text.
//
// Rows and columns count from 0 and go up to the last cell that is not
// empty; an empty row among others is a row without cells. A row's cells go
// up to its own last cell that is not empty.
//
// Reading is bounded: a file larger than 512 MiB, an entry of the archive
// that would unpack to more than 1 GiB or to far more than its packed size,
// a cell beyond the last row (1 048 576) or column (16 384, XFD) of a
// sheet, more cells than a sheet of that size can hold, are refused with a
// message; memory stays a small multiple of the unpacked sheet. Large sheets
// are read by several threads, each taking a stretch of rows.
class Foglio
{
public:
    static constexpr qint64 MassimoRighe = 1048576;
    static constexpr int MassimoColonne = 16384;

    Foglio();
    ~Foglio();
    Foglio(Foglio &&) noexcept;
    Foglio &operator=(Foglio &&) noexcept;

    // The threads that read a large sheet: 0 as many as the machine has
    // cores (at most 8), 1 the whole sheet in this thread alone.
    int lavoratori = 0;
    // The least bytes of a sheet's XML a thread takes; a smaller sheet is
    // read by fewer threads, one below twice this.
    qsizetype bytePerLavoratore = 4 << 20;

    // Reads the first sheet of the workbook in file (opened for reading, at
    // its start) or at percorso. False, with the reason in Errore() (in
    // Italian, as the user will read it), when the file is not a workbook,
    // is damaged or goes beyond the bounds; nothing is kept then.
    bool Leggi(QIODevice &file);
    bool Leggi(const QString &percorso);
    const QString &Errore() const { return errore_; }

    TipoCartella Tipo() const;
    // The sheet's name, as its tab shows it.
    QString Nome() const;
    // The other sheets of the workbook, which are not read.
    int AltriFogli() const;

    qsizetype Righe() const;
    int Colonne() const;
    int ColonneRiga(qsizetype riga) const;

    // A cell beyond the row's or the sheet's last is empty.
    TipoCella Tipo(qsizetype riga, int colonna) const;
    // The number a cell holds: a Numero's value, a date's or time's serial
    // number in days (for .xlsx as the workbook counts them, 1900 or 1904
    // based; for .ods from 30/12/1899), 1 or 0 for a boolean, 0 otherwise.
    double Valore(qsizetype riga, int colonna) const;
    // The cell's text, as described above.
    QString Testo(qsizetype riga, int colonna) const;
    // The number format the cell is shown in, as the workbook writes it: for
    // .xlsx its format code ("dd/mm/yyyy", "0.00", or "#14" for Excel's
    // built-in format 14); for .ods the data style, in a form of its own.
    // Empty for the general format.
    QString Formato(qsizetype riga, int colonna) const;

    // The texts of a whole row, in UTF-8 (see RigaFoglio).
    void TestiRiga(qsizetype riga, RigaFoglio &uscita) const;
    // The same as Qt strings, one for each column of the row.
    QStringList TestiRigaQt(qsizetype riga) const;

private:
    friend class ScrittoreFoglio;
    std::unique_ptr<ContenutoFoglio> d_;
    QString errore_;
};

} // namespace sorvelo
