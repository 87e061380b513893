// Any file given as a workbook is read without a fault and within the
// bounds of a sheet; a sheet that is read, written back and read again has
// the same cells: the same types, values, texts and number formats. The
// reading by several threads gives what one thread reads.
//
// Input: the file's bytes; or, when they do not begin as a zip archive
// does, the XML of a sheet, put into a workbook as its only sheet (an .xlsx
// when the first byte is odd, an .ods otherwise), so that the fuzzer's
// changes reach the XML instead of breaking the archive's checksums.

#include "archiviozip.h"
#include "foglio.h"
#include "scrittorefoglio.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

using namespace sorvelo;

namespace {

[[noreturn]] void violata(const char *proprieta, qsizetype riga = -1, int colonna = -1)
{
    std::fprintf(stderr, "Property broken: %s (row %lld, column %d)\n", proprieta,
                 static_cast<long long>(riga), colonna);
    std::abort();
}

QByteArray Cartella(const QByteArray &xml)
{
    ZipInScrittura zip;
    if (!xml.isEmpty() && (xml[0] & 1)) {
        const char *tipo = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        zip.Aggiungi("[Content_Types].xml", QByteArray("<Types/>"));
        zip.Aggiungi("_rels/.rels",
                     QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                                "2006/relationships\"><Relationship Id=\"rId1\" Type=\"") +
                         tipo + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
        zip.Aggiungi("xl/workbook.xml",
                     QByteArray("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                                "2006/main\" xmlns:r=\"") +
                         tipo + "\"><sheets><sheet name=\"F\" r:id=\"rId1\"/></sheets></workbook>");
        zip.Aggiungi("xl/_rels/workbook.xml.rels",
                     QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                                "2006/relationships\"><Relationship Id=\"rId1\" Type=\"") +
                         tipo + "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
        zip.Aggiungi("xl/worksheets/sheet1.xml", xml.mid(1));
    } else {
        zip.Aggiungi("mimetype", QByteArray("application/vnd.oasis.opendocument.spreadsheet"),
                     false);
        zip.Aggiungi("content.xml", xml.mid(1));
        zip.Aggiungi("META-INF/manifest.xml", QByteArray("<manifest/>"));
    }
    QByteArray uscita;
    zip.Chiudi(uscita);
    return uscita;
}

bool Leggi(Foglio &foglio, QByteArray dati)
{
    QBuffer file(&dati);
    file.open(QIODevice::ReadOnly);
    return foglio.Leggi(file);
}

// A text as an .ods can hold it: what XML cannot hold is U+FFFD, a carriage
// return a line break.
QString ComeOds(QString testo)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (QChar &c : testo) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF ||
            QChar::isSurrogate(u))
            c = QChar(QChar::ReplacementCharacter);
    }
    return testo;
}

bool DiTempo(TipoCella tipo)
{
    return tipo == TipoCella::Data || tipo == TipoCella::DataOra || tipo == TipoCella::Ora;
}

// The same cells; the same number formats too, but for a date or a time
// whose format in a the writer had to replace by one that shows a date or a
// time, which only a second round can check (scritta: b was written from a).
void Uguali(const Foglio &a, const Foglio &b, bool ods, const char *come, bool scritta)
{
    if (a.Righe() != b.Righe() || a.Colonne() != b.Colonne())
        violata(come);
    for (qsizetype r = 0; r < a.Righe(); ++r) {
        if (a.ColonneRiga(r) != b.ColonneRiga(r))
            violata(come, r);
        for (int c = 0; c < a.ColonneRiga(r); ++c) {
            if (a.Tipo(r, c) != b.Tipo(r, c) || a.Valore(r, c) != b.Valore(r, c))
                violata(come, r, c);
            const QString testo = ods ? ComeOds(a.Testo(r, c)) : a.Testo(r, c);
            if (testo != b.Testo(r, c))
                violata(come, r, c);
            if (a.Formato(r, c) != b.Formato(r, c) && (!scritta || !DiTempo(a.Tipo(r, c))))
                violata(come, r, c);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    QByteArray ingresso(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    if (!ingresso.startsWith("PK"))
        ingresso = Cartella(ingresso);
    Foglio foglio;
    foglio.lavoratori = 1;
    if (!Leggi(foglio, ingresso)) {
        if (foglio.Errore().isEmpty() || foglio.Righe() != 0)
            violata("a refused file gives a reason and keeps nothing");
        return 0;
    }
    if (foglio.Righe() > Foglio::MassimoRighe || foglio.Colonne() > Foglio::MassimoColonne)
        violata("the sheet stays within a sheet's bounds");
    for (qsizetype r = 0; r < foglio.Righe(); ++r)
        if (foglio.ColonneRiga(r) > foglio.Colonne())
            violata("no row is longer than the sheet", r);

    Foglio parallelo;
    parallelo.lavoratori = 3;
    parallelo.bytePerLavoratore = 0; // the least stretch there is
    if (!Leggi(parallelo, ingresso))
        violata("several threads read what one reads");
    Uguali(foglio, parallelo, false, "several threads read the same cells", false);

    const bool ods = foglio.Tipo() == TipoCartella::Ods;
    ScrittoreFoglio scrittore(foglio);
    scrittore.lavoratori = 1;
    const QByteArray scritto = scrittore.Contenuto();
    if (scritto.isEmpty())
        violata("a sheet read can be written");
    Foglio riletto;
    if (!Leggi(riletto, scritto)) {
        std::fprintf(stderr, "%s\n", qPrintable(riletto.Errore()));
        violata("a written sheet reads again");
    }
    if (riletto.Tipo() != foglio.Tipo() || riletto.AltriFogli() != 0 ||
        (!foglio.Nome().isEmpty() && riletto.Nome() != foglio.Nome()))
        violata("the written workbook is of the same kind, with the sheet alone and its name");
    Uguali(foglio, riletto, ods, "written and read again, the same cells", true);

    // Written again, the sheet that was written comes back as it was.
    ScrittoreFoglio ancora(riletto);
    ancora.lavoratori = 1;
    Foglio secondo;
    if (!Leggi(secondo, ancora.Contenuto()))
        violata("a written sheet reads again");
    Uguali(riletto, secondo, false, "written twice, the same cells and formats", false);
    return 0;
}
