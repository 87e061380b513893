// Writing a sheet back as a workbook of its own kind. Both kinds are made
// the same way: the parts around the rows with QXmlStreamWriter, the rows in
// stretches (each thread its own writer, writing qualified names so that a
// stretch needs no namespace of its own), all of it put into a zip archive
// by libzip.

#include "scrittorefoglio.h"

#include "archiviozip.h"
#include "contenutofoglio.h"
#include "righelette.h"
#include "spaziods.h"
#include "testocella.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <QHash>

#include <algorithm>
#include <functional>

namespace sorvelo {

namespace {

// A character XML 1.0 cannot hold, as a text or an attribute.
bool FuoriDaXml(char32_t c)
{
    // Below U+0020, XML 1.0 admits the tab, the line feed and the carriage return, and no other
    // control character.
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\r';
    return c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF);
}

// Takes digits of either case, so that TestoXlsx sees both _x005f_ and _x005F_ as codes.
bool Esadecimale(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A text as an .xlsx holds it: a character XML cannot hold, and the
// carriage return that XML would read as a line feed, as _xHHHH_; an
// underscore that would read as the start of one as _x005F_.
QString TestoXlsx(std::string_view utf8)
{
    QString testo = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // Most texts need no change, so they are looked over once and returned as they are. Without
    // "_x" there can be no underscore to protect, and the loop below looks for the characters that
    // must be coded.
    bool semplice = !testo.contains(u"_x");
    // Stops at the first character that needs a code, since semplice is also the loop's condition.
    for (qsizetype i = 0; semplice && i < testo.size(); ++i)
        semplice = testo[i] != u'\r' && !FuoriDaXml(testo[i].unicode());
    if (semplice)
        return testo;
    QString uscita;
    uscita.reserve(testo.size() + 16);
    // Goes by UTF-16 unit, copying what can stay and coding the rest. The two choices must agree
    // with the quick check above, or a text would be returned there unchanged that this loop would
    // have altered.
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        // A code takes seven characters, from i to i + 6: underscore, x, four digits, underscore.
        // The bound on i + 6 comes first, so the characters read after it exist. Of a literal
        // "_x0041_" just the first underscore is coded, which gives "_x005F_x0041_", and a reader
        // turns that back into "_x0041_".
        const bool codice = c == u'_' && i + 6 < testo.size() && testo[i + 1] == u'x' &&
                            testo[i + 6] == u'_' &&
                            std::all_of(testo.begin() + i + 2, testo.begin() + i + 6, Esadecimale);
        // The number is padded to four digits and raised to capitals; this raises the x of the
        // prefix too, so it is lowered again. A carriage return goes from "_x000d_" to "_X000D_"
        // to "_x000D_". No hexadecimal digit is an X, so the last step touches the prefix alone.
        if (codice || c == u'\r' || FuoriDaXml(c.unicode()))
            uscita += QStringLiteral("_x%1_")
                          .arg(c.unicode(), 4, 16, QChar(u'0'))
                          .toUpper()
                          .replace(u'X', u'x');
        else
            uscita += c;
    }
    return uscita;
}

// Where a row's cells come from: the sheet's cell, or a text that was set.
struct Voce
{
    // Null for a gap in the row, and for a text that was set, which hides the sheet's cell.
    const Cella *cella = nullptr;
    // A view into the writer's testi_, with no copy of its own: it holds as long as no more text
    // is set.
    std::string_view impostato;
    // Tells a cell set to the empty text (true, with impostato empty) from one that was never set.
    // The first is written as empty even where the sheet has a value.
    bool diImpostata = false;
};

// The marks a row can have, used as the numbers 0 (none), 1 and 2. Each format becomes this many
// cell styles, so the style numbers in both writers are format * Evidenze + mark.
constexpr int Evidenze = 3;

// The data style of a date, a date with a time and a time, for cells of
// those types whose format is not one (an .xlsx date written as a date).
const FormatoNumero DataXlsx{-1, QStringLiteral("dd/mm/yyyy"), GenereFormato::Data, {}, {}};
// The -1 stands for a format that is not built in, so that ScritturaXlsx::Stili writes its code
// out and gives it a number.
const FormatoNumero DataOraXlsx{
    -1, QStringLiteral("dd/mm/yyyy hh:mm:ss"), GenereFormato::Data, {}, {}};
// The brackets let the hours run past a day: 1.5 is shown as 36:00:00 and not as 12:00:00.
const FormatoNumero OraXlsx{-1, QStringLiteral("[hh]:mm:ss"), GenereFormato::Ora, {}, {}};

// A data style in the form the .ods reader gives formats (FormaDi in
// letturaods.cpp).
QString FormaOds(const char *corpo)
{
    // The wrapping element declares the two prefixes that corpo uses, so that the string can be
    // parsed by itself. ScriviForma steps over the wrapper and copies what is inside it.
    return QStringLiteral("<gruppo xmlns:number=\"%1\" xmlns:style=\"%2\">")
               .arg(SpaziOds::Number, SpaziOds::Style) +
           QString::fromLatin1(corpo) + QStringLiteral("</gruppo>");
}

// A macro and not a constant, so that the compiler joins it with the literals beside it into the
// single string that FormaOds takes.
#define GIORNO_ODS                                                                                 \
    "<number:day number:style=\"long\"/><number:text>/</number:text>"                              \
    "<number:month number:style=\"long\"/><number:text>/</number:text>"                            \
    "<number:year number:style=\"long\"/>"
#define ORA_ODS                                                                                    \
    "<number:hours number:style=\"long\"/><number:text>:</number:text>"                            \
    "<number:minutes number:style=\"long\"/><number:text>:</number:text>"                          \
    "<number:seconds number:style=\"long\"/>"

} // namespace

// What the two writers share: the rows to write, each cell's format among
// the sheet's and the three added ones, and each row's mark.
struct CelleDaScrivere
{
    // Both are references: the writer and the sheet must outlive this object and stay unchanged
    // while the threads read through it.
    const ScrittoreFoglio &s;
    const ContenutoFoglio &foglio;
    // The sheet's formats come first and in their own order, so a cell's formato is a valid index
    // here as well; the added ones follow them.
    std::vector<FormatoNumero> formati;
    // Places in formati of the three added formats. With 10 formats in the sheet they are 10, 11
    // and 12.
    int data = 0, dataOra = 0, ora = 0;

    CelleDaScrivere(const ScrittoreFoglio &scrittore, const ContenutoFoglio &contenuto)
        : s(scrittore)
        , foglio(contenuto)
        , formati(foglio.formati)
    {
        const bool ods = foglio.tipo == TipoCartella::Ods;
        // Returns the place the format got, which is the old size of formati.
        const auto aggiungi = [&](const FormatoNumero &f) {
            formati.push_back(f);
            return int(formati.size()) - 1;
        };
        // The codes of the two kinds are different languages, a piece of XML for an .ods and a
        // format code for an .xlsx, so the added formats must be in the language of the sheet's
        // own.
        if (ods) {
            data = aggiungi({-1,
                             FormaOds("<number:date-style>" GIORNO_ODS "</number:date-style>"),
                             GenereFormato::Data,
                             {},
                             {}});
            dataOra =
                aggiungi({-1,
                          FormaOds("<number:date-style>" GIORNO_ODS
                                   "<number:text> </number:text>" ORA_ODS "</number:date-style>"),
                          GenereFormato::Data,
                          {},
                          {}});
            // Without truncate-on-overflow set to false, a duration of 36 hours would be shown as
            // 12.
            ora = aggiungi(
                {-1,
                 FormaOds("<number:time-style number:truncate-on-overflow=\"false\">" ORA_ODS
                          "</number:time-style>"),
                 GenereFormato::Ora,
                 {},
                 {}});
        } else {
            data = aggiungi(DataXlsx);
            dataOra = aggiungi(DataOraXlsx);
            ora = aggiungi(OraXlsx);
        }
    }

    // The writer's count and not the sheet's: it takes in rows that exist because a text or a mark
    // was put past the sheet's end.
    qsizetype Righe() const { return s.Righe(); }
    int Colonne() const { return s.Colonne(); }

    Evidenza EvidenzaDi(qsizetype riga) const
    {
        // evidenze_ reaches just as far as the last row that was marked, so a row beyond it has no
        // mark.
        return riga < qsizetype(s.evidenze_.size()) ? s.evidenze_[size_t(riga)] : Evidenza::Nessuna;
    }

    // The row's cells up to its last one, the set ones in place of the
    // sheet's; their number.
    int Riga(qsizetype riga, std::vector<Voce> &voci) const
    {
        // A row past the sheet's last has no cells of its own and starts from none; the set texts
        // may still give it some.
        int n = riga < foglio.Righe() ? foglio.ColonneRiga(riga) : 0;
        // Clears what the previous row left in voci but keeps its memory, since the callers pass
        // the same vector for row after row.
        voci.assign(size_t(n), Voce{});
        for (int c = 0; c < n; ++c)
            voci[size_t(c)].cella = &foglio.celle[foglio.inizioRiga[size_t(riga)] + size_t(c)];
        for (const ScrittoreFoglio::ColonnaImpostata &colonna : s.colonne_) {
            // A column's list ends at the last row set in it, so a shorter list means that nothing
            // was set here.
            if (riga >= qsizetype(colonna.valori.size()))
                continue;
            const ScrittoreFoglio::Impostata &v = colonna.valori[size_t(riga)];
            // Assente marks a row that was passed over when the list grew. It is not the same as
            // length 0, which is a cell set to the empty text.
            if (v.lunghezza == ScrittoreFoglio::Assente)
                continue;
            // A text past the row's end lengthens the row, and the cells in between stay empty. A
            // row of 3 cells with a text set in column 5 (from 0) comes to have 6, with 3 and 4 as
            // gaps. An empty text there changes nothing, so it does not lengthen the row.
            if (colonna.colonna >= n) {
                if (v.lunghezza == 0)
                    continue;
                n = colonna.colonna + 1;
                voci.resize(size_t(n));
            }
            Voce &voce = voci[size_t(colonna.colonna)];
            // Callers look at cella to find a format, so it is cleared: a set text is written in
            // format 0 and not in that of the cell it replaces.
            voce.cella = nullptr;
            voce.diImpostata = true;
            voce.impostato = std::string_view(s.testi_).substr(v.inizio, v.lunghezza);
        }
        return n;
    }

    // The format a cell is written in: its own, or a date's or time's
    // where its own does not show one.
    int FormatoDi(const Cella &cella) const
    {
        // Read from the sheet's own list, since a cell's formato never points to the added three.
        // The result, though, may be one of those, and is to be used with formati.
        const GenereFormato genere = foglio.formati[cella.formato].genere;
        switch (cella.tipo) {
        case TipoCella::Data:
            return genere == GenereFormato::Data ? cella.formato : data;
        case TipoCella::DataOra:
            return genere == GenereFormato::Data ? cella.formato : dataOra;
        // Here any format but the general one is kept, even a plain number's, while a date keeps
        // its own just when that is a date's.
        case TipoCella::Ora:
            return genere != GenereFormato::Generale ? cella.formato : ora;
        default:
            return cella.formato;
        }
    }

    // Writes the rows in stretches, each by a thread into a piece of its own.
    // (Each writer writes into a QString, made UTF-8 at the end: written
    // into a QByteArray, QXmlStreamWriter's buffer grows by each piece it
    // writes and copies all it has every time.)
    std::vector<QByteArray>
    InTratti(const std::function<void(qsizetype, qsizetype, QString &)> &scriviTratto) const
    {
        const qsizetype righe = Righe();
        // A thread is not worth starting for few rows, so the setting is raised to 1024 when it is
        // lower.
        const qsizetype perLavoratore = qMax<qsizetype>(s.righePerLavoratore, 1024);
        // As many threads as there are full shares of rows, at least one and at most what
        // Lavoratori allows. With 4000 rows and shares of 1024 that is 3. A sheet of no rows still
        // gets one stretch, from 0 to 0.
        const int quanti =
            int(qBound(qsizetype(1), righe / perLavoratore, qsizetype(Lavoratori(s.lavoratori))));
        // Sized before the threads start, so that each fills its own place without a lock and the
        // pieces come out in row order whichever thread ends first.
        std::vector<QByteArray> pezzi(static_cast<size_t>(quanti));
        InParallelo(quanti, [&](int i) {
            QString testo;
            // The end of a stretch and the start of the next are the same expression, so no row is
            // lost or written twice. 4000 rows in 3 stretches give 0 to 1333, 1333 to 2666 and
            // 2666 to 4000. scriviTratto runs in several threads at once and must change nothing
            // they share.
            scriviTratto(righe * i / quanti, righe * (i + 1) / quanti, testo);
            pezzi[size_t(i)] = testo.toUtf8();
        });
        return pezzi;
    }
};

namespace {

void TestoNumero(std::string &appoggio, double numero, QString &uscita)
{
    // AggiungiNumero adds to the end of the string, so the last number must go first. The callers
    // keep appoggio and uscita from cell to cell to spare an allocation for each number.
    appoggio.clear();
    AggiungiNumero(appoggio, numero);
    uscita = QString::fromLatin1(appoggio.data(), qsizetype(appoggio.size()));
}

// For the worksheet, whose start is put together from bytes in Scrivi; the smaller parts get their
// declaration from QXmlStreamWriter.
QByteArray Intestazione()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

} // namespace

// The .xlsx: a workbook of one worksheet, with inline strings (no shared
// strings to gather across threads) and the number formats and fills in
// styles.xml.
struct ScritturaXlsx
{
    static constexpr const char *Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    static constexpr const char *Rel =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

    const CelleDaScrivere &celle;
    // The letters of the columns, by number from 0. It is filled before the threads start, which
    // then just read it, and must reach as far as the last column that Righe writes.
    std::vector<QString> nomiColonne;

    // writeEndDocument closes the elements still open, which is why the methods that end here
    // leave their outer ones unclosed. xml must be the array that w writes into.
    static QByteArray Fine(QXmlStreamWriter &w, QByteArray &xml)
    {
        w.writeEndDocument();
        return xml;
    }

    // The list of what each part of the archive is. The two defaults go by extension, and the
    // three parts with a type of their own are named one by one; a part added in Scrivi may need a
    // line here too.
    QByteArray TipiContenuto() const
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        const QString spazio =
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
        w.writeDefaultNamespace(spazio);
        w.writeStartElement(spazio, QStringLiteral("Types"));
        w.writeEmptyElement(spazio, QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        w.writeAttribute(
            QStringLiteral("ContentType"),
            QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        w.writeEmptyElement(spazio, QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        // The names here begin with a slash, while the same parts are added to the archive without
        // one.
        const auto parte = [&](const char *nome, const char *tipo) {
            w.writeEmptyElement(spazio, QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), QString::fromLatin1(nome));
            w.writeAttribute(QStringLiteral("ContentType"),
                             QStringLiteral("application/vnd.openxmlformats-officedocument.") +
                                 QString::fromLatin1(tipo));
        };
        parte("/xl/workbook.xml", "spreadsheetml.sheet.main+xml");
        parte("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml");
        parte("/xl/styles.xml", "spreadsheetml.styles+xml");
        return Fine(w, xml);
    }

    static QByteArray Relazioni(const std::vector<std::pair<const char *, const char *>> &voci)
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        const QString spazio =
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
        w.writeDefaultNamespace(spazio);
        w.writeStartElement(spazio, QStringLiteral("Relationships"));
        // The identifiers follow the order of voci: rId1, rId2 and so on. CartellaDiLavoro refers
        // to the sheet as rId1, so the sheet must stay first in the list that Scrivi gives for the
        // workbook.
        int id = 1;
        for (const auto &[tipo, destinazione] : voci) {
            w.writeEmptyElement(spazio, QStringLiteral("Relationship"));
            w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(id++));
            w.writeAttribute(QStringLiteral("Type"), QString::fromLatin1(tipo));
            w.writeAttribute(QStringLiteral("Target"), QString::fromLatin1(destinazione));
        }
        return Fine(w, xml);
    }

    QByteArray CartellaDiLavoro() const
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        const QString main = QString::fromLatin1(Main);
        w.writeDefaultNamespace(main);
        w.writeNamespace(QString::fromLatin1(Rel), QStringLiteral("r"));
        w.writeStartElement(main, QStringLiteral("workbook"));
        // Dates are written as the bare numbers the sheet holds, so the workbook must count from
        // the same day as the one that was read. Without this mark, dates counted from 1904 would
        // be shown about four years early. The format wants this element before the sheets.
        if (celle.foglio.sistema == SistemaDate::Xlsx1904) {
            w.writeEmptyElement(main, QStringLiteral("workbookPr"));
            w.writeAttribute(QStringLiteral("date1904"), QStringLiteral("1"));
        }
        w.writeStartElement(main, QStringLiteral("sheets"));
        w.writeEmptyElement(main, QStringLiteral("sheet"));
        w.writeAttribute(QStringLiteral("name"), NomeFoglio(celle.foglio.nome));
        w.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        // The link to the worksheet part, through the first relationship in workbook.xml.rels.
        w.writeAttribute(QString::fromLatin1(Rel), QStringLiteral("id"), QStringLiteral("rId1"));
        return Fine(w, xml);
    }

    // The name of the sheet as a tab can show it: a name without one gets
    // the usual one, a character XML cannot hold is left out.
    static QString NomeFoglio(const QString &nome)
    {
        QString uscita;
        for (const QChar c : nome)
            if (!FuoriDaXml(c.unicode()))
                uscita += c;
        // Also reached by a name that had nothing but characters left out above.
        return uscita.isEmpty() ? QStringLiteral("Foglio1") : uscita;
    }

    // Each format three times: as it is, and filled for each mark. A cell
    // format's index is format * 3 + mark.
    QByteArray Stili() const
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        const QString m = QString::fromLatin1(Main);
        w.writeDefaultNamespace(m);
        w.writeStartElement(m, QStringLiteral("styleSheet"));
        // The numFmtId of each format, by its place in formati. It stays 0, the general format,
        // for one that is neither built in nor has a code.
        std::vector<int> id(celle.formati.size(), 0);
        // The number given to each code, so that formats with the same code share one numFmt.
        QHash<QString, int> perCodice;
        // Never an empty list, since the three added date and time formats have codes. The format
        // fixes the order of the sections: numFmts, fonts, fills, borders, cellStyleXfs, cellXfs,
        // cellStyles.
        w.writeStartElement(m, QStringLiteral("numFmts"));
        for (size_t i = 0; i < celle.formati.size(); ++i) {
            const FormatoNumero &f = celle.formati[i];
            // A built-in format is known by its number alone, and its code is not written.
            if (f.incorporato >= 0) {
                id[i] = f.incorporato;
            } else if (!f.codice.isEmpty()) {
                auto trovato = perCodice.constFind(f.codice);
                if (trovato == perCodice.constEnd()) {
                    // Numbers below 164 belong to the built-in formats. The size is read before
                    // the insertion, so the first code gets 164, the second different one 165.
                    trovato = perCodice.insert(f.codice, 164 + int(perCodice.size()));
                    w.writeEmptyElement(m, QStringLiteral("numFmt"));
                    w.writeAttribute(QStringLiteral("numFmtId"), QString::number(*trovato));
                    w.writeAttribute(QStringLiteral("formatCode"), f.codice);
                }
                id[i] = *trovato;
            }
        }
        w.writeEndElement();
        // One font for all the cells, which the styles below call fontId 0.
        w.writeStartElement(m, QStringLiteral("fonts"));
        w.writeStartElement(m, QStringLiteral("font"));
        w.writeEmptyElement(m, QStringLiteral("sz"));
        w.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
        w.writeEmptyElement(m, QStringLiteral("name"));
        w.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
        w.writeEndElement();
        w.writeEndElement();
        // Fills 0 and 1 are the ones every workbook has; then yellow and red.
        w.writeStartElement(m, QStringLiteral("fills"));
        for (const char *riempimento : {"none", "gray125", "FFFFFF99", "FFFFC7CE"}) {
            w.writeStartElement(m, QStringLiteral("fill"));
            w.writeStartElement(m, QStringLiteral("patternFill"));
            // The list mixes pattern names with colours. A capital F, which opens the opaque alpha
            // of both colours and neither of the pattern names, tells them apart. A solid fill
            // shows its fgColor.
            if (riempimento[0] == 'F') {
                w.writeAttribute(QStringLiteral("patternType"), QStringLiteral("solid"));
                w.writeEmptyElement(m, QStringLiteral("fgColor"));
                w.writeAttribute(QStringLiteral("rgb"), QString::fromLatin1(riempimento));
                w.writeEmptyElement(m, QStringLiteral("bgColor"));
                w.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
            } else {
                w.writeAttribute(QStringLiteral("patternType"), QString::fromLatin1(riempimento));
            }
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeStartElement(m, QStringLiteral("borders"));
        w.writeEmptyElement(m, QStringLiteral("border"));
        w.writeEndElement();
        // The named styles Avviso and Errore, which the marked rows' cells use.
        const auto xf = [&](int formato, int evidenza, bool diCella) {
            // Styles have no name or number in the XML: their place in the list is their index, so
            // the order of the calls below is what the cells' s attribute relies on.
            w.writeEmptyElement(m, QStringLiteral("xf"));
            w.writeAttribute(QStringLiteral("numFmtId"), QString::number(formato));
            w.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
            // Skips the two obligatory fills: mark 1 takes fill 2, the yellow, and mark 2 takes
            // fill 3, the red.
            w.writeAttribute(QStringLiteral("fillId"),
                             QString::number(evidenza ? evidenza + 1 : 0));
            w.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
            // A cell's style also points to the named style of its mark, whose place in
            // cellStyleXfs is the mark's own number. The named styles themselves have no such
            // link.
            if (diCella) {
                w.writeAttribute(QStringLiteral("xfId"), QString::number(evidenza));
                if (formato != 0)
                    w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
            }
            if (evidenza)
                w.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
        };
        w.writeStartElement(m, QStringLiteral("cellStyleXfs"));
        for (int e = 0; e < Evidenze; ++e)
            xf(0, e, false);
        w.writeEndElement();
        w.writeStartElement(m, QStringLiteral("cellXfs"));
        // The formats outside and the marks inside, to match the index that Righe computes: format
        // 5 with mark 2 is entry 5 * 3 + 2 = 17.
        for (size_t i = 0; i < celle.formati.size(); ++i)
            for (int e = 0; e < Evidenze; ++e)
                xf(id[i], e, true);
        w.writeEndElement();
        w.writeStartElement(m, QStringLiteral("cellStyles"));
        // The names are in the order of the marks, so that each one's number is also its xfId. The
        // first is the built-in Normal, and the one to carry a builtinId.
        int e = 0;
        for (const char *nome : {"Normal", "Avviso", "Errore"}) {
            w.writeEmptyElement(m, QStringLiteral("cellStyle"));
            w.writeAttribute(QStringLiteral("name"), QString::fromLatin1(nome));
            w.writeAttribute(QStringLiteral("xfId"), QString::number(e));
            if (e++ == 0)
                w.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
        }
        w.writeEndElement();
        return Fine(w, xml);
    }

    void Righe(qsizetype da, qsizetype a, QString &xml) const
    {
        // The names are written without a namespace, and take the default one that Scrivi declares
        // on the worksheet element around the pieces.
        QXmlStreamWriter w(&xml);
        std::vector<Voce> voci;
        std::string appoggio;
        QString valore;
        const QString c_ = QStringLiteral("c"), r_ = QStringLiteral("r"), s_ = QStringLiteral("s"),
                      t_ = QStringLiteral("t"), v_ = QStringLiteral("v");
        for (qsizetype r = da; r < a; ++r) {
            // The count of cells up to the row's last, from which voci has just been filled.
            const int n = celle.Riga(r, voci);
            const int e = int(celle.EvidenzaDi(r));
            // A marked row is coloured across the sheet's whole width, so its empty cells are
            // written too. An unmarked one ends at its last cell.
            const int fino = e ? qMax(n, celle.Colonne()) : n;
            // The row element is opened by the first cell that is written, so a row with nothing
            // to show leaves nothing in the XML. The rows after it are still in place, since each
            // carries its number.
            bool aperta = false;
            // The column a reader would give to a cell without a place.
            int seguente = 0;
            const QString numeroRiga = QString::number(r + 1);
            for (int c = 0; c < fino; ++c) {
                // Past the row's own cells, in a marked row, an empty entry stands in.
                const Voce voce = c < n ? voci[size_t(c)] : Voce{};
                const bool vuota = voce.diImpostata
                                       ? voce.impostato.empty()
                                       : !voce.cella || voce.cella->tipo == TipoCella::Vuota;
                if (vuota && !e)
                    continue;
                if (!aperta) {
                    w.writeStartElement(QStringLiteral("row"));
                    w.writeAttribute(r_, numeroRiga);
                    aperta = true;
                }
                // Set texts and empty cells take format 0, so nothing but the mark can give them a
                // style.
                const int formato = voce.cella && !vuota ? celle.FormatoDi(*voce.cella) : 0;
                w.writeStartElement(c_);
                // A cell's place is written only after a gap: without it, a
                // cell is the one after the row's last (a quarter less XML
                // to write and pack).
                if (c != seguente)
                    w.writeAttribute(r_, nomiColonne[size_t(c)] + numeroRiga);
                // With cells in columns A, B and D of row 7, D alone gets r="D7"; an E after it
                // would again need none.
                seguente = c + 1;
                // Style 0 is what a cell without the attribute has, so it is left out. Format 5 in
                // a row with mark 2 gives 17, its place in cellXfs.
                if (const int stile = formato * Evidenze + e)
                    w.writeAttribute(s_, QString::number(stile));
                if (vuota) {
                    w.writeEndElement();
                    continue;
                }
                // Writes the type, then the text inside the cell. The type is an attribute of the
                // cell's element, so this must be called before anything else is put inside it.
                const auto testo = [&](std::string_view t) {
                    w.writeAttribute(t_, QStringLiteral("inlineStr"));
                    w.writeStartElement(QStringLiteral("is"));
                    w.writeStartElement(t_);
                    const QString x = TestoXlsx(t);
                    // Without this attribute a reader may drop the spaces at either end of the
                    // text.
                    if (!x.isEmpty() && (x.front().isSpace() || x.back().isSpace()))
                        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    w.writeCharacters(x);
                    w.writeEndElement();
                    w.writeEndElement();
                };
                if (voce.diImpostata) {
                    testo(voce.impostato);
                } else {
                    const Cella &cella = *voce.cella;
                    switch (cella.tipo) {
                    // Empty cells were dealt with above; the case is here so that the switch names
                    // each type.
                    case TipoCella::Vuota:
                        break;
                    case TipoCella::Testo:
                        testo(celle.foglio.TestoDi(cella));
                        break;
                    case TipoCella::Errore:
                    case TipoCella::Booleano:
                        w.writeAttribute(t_, cella.tipo == TipoCella::Errore ? QStringLiteral("e")
                                                                             : QStringLiteral("b"));
                        // An error is stored as its text, such as #N/A, and a truth value as 1 or
                        // 0; both go into the same v element and differ by the t attribute.
                        if (cella.tipo == TipoCella::Errore)
                            valore = TestoXlsx(celle.foglio.TestoDi(cella));
                        else
                            valore =
                                cella.Numero() != 0 ? QStringLiteral("1") : QStringLiteral("0");
                        w.writeTextElement(v_, valore);
                        break;
                    case TipoCella::Numero:
                    case TipoCella::Data:
                    case TipoCella::DataOra:
                    case TipoCella::Ora:
                        // A date or a time is a number like the others here; the style written
                        // above is what makes it look like one.
                        TestoNumero(appoggio, cella.Numero(), valore);
                        w.writeTextElement(v_, valore);
                        break;
                    }
                }
                w.writeEndElement();
            }
            if (aperta)
                w.writeEndElement();
        }
    }

    bool Scrivi(ZipInScrittura &zip) const
    {
        // Returns when all the stretches are done. The threads share this object, which Righe,
        // being const, just reads.
        const std::vector<QByteArray> righe =
            celle.InTratti([&](qsizetype da, qsizetype a, QString &xml) { Righe(da, a, xml); });
        // The worksheet is handed over as a list of pieces, head, rows and tail, so that the rows
        // need not be copied again into one large array. The head opens worksheet and sheetData,
        // and the last piece closes them.
        std::vector<QByteArray> foglio{Intestazione() + "<worksheet xmlns=\"" + Main +
                                       "\" xmlns:r=\"" + Rel + "\"><sheetData>"};
        foglio.insert(foglio.end(), righe.begin(), righe.end());
        foglio.push_back(QByteArrayLiteral("</sheetData></worksheet>"));
        const char *base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        // The first part that cannot be added stops the chain, and Contenuto then takes the reason
        // from zip. The joined relationship types are temporaries that last until this whole
        // expression ends, so the pointers given to Relazioni are still good when it reads them.
        return zip.Aggiungi("[Content_Types].xml", TipiContenuto()) &&
               zip.Aggiungi("_rels/.rels",
                            Relazioni({{(QByteArray(base) + "officeDocument").constData(),
                                        "xl/workbook.xml"}})) &&
               zip.Aggiungi("xl/workbook.xml", CartellaDiLavoro()) &&
               zip.Aggiungi(
                   "xl/_rels/workbook.xml.rels",
                   Relazioni(
                       {{(QByteArray(base) + "worksheet").constData(), "worksheets/sheet1.xml"},
                        {(QByteArray(base) + "styles").constData(), "styles.xml"}})) &&
               zip.Aggiungi("xl/styles.xml", Stili()) &&
               zip.Aggiungi("xl/worksheets/sheet1.xml", foglio);
    }
};

// The .ods: content.xml with the sheet, its data styles and its cells'
// automatic styles, and styles.xml with the named styles Avviso and Errore.
struct ScritturaOds
{
    const CelleDaScrivere &celle;

    static QString NomeStile(size_t formato, int evidenza)
    {
        // The same numbering as the .xlsx, as a name: format 5 with mark 2 is ce17. Testa defines
        // the names and Righe uses them, both through this method.
        return QStringLiteral("ce%1").arg(formato * Evidenze + size_t(evidenza));
    }

    // Writes the data style of a form (FormaDi in letturaods.cpp) under
    // the name nome, the styles its conditions apply as nome_1, nome_2...
    static void ScriviForma(QXmlStreamWriter &w, const QString &codice, const QString &nome)
    {
        QXmlStreamReader r(codice);
        // Steps into the element that wraps the form. When there is none to read, no style is
        // written.
        if (!r.readNextStartElement())
            return;
        int stile = 0;
        while (r.readNextStartElement()) {
            // The first style in the form takes the plain name and the later ones a number: for
            // format 5 they are N5, N5_1 and N5_2.
            const QString questo = stile ? nome + u'_' + QString::number(stile) : nome;
            ++stile;
            // Copies one style with all it holds. The depth rises at each start and falls at each
            // end; when it is back at 0 the reader stands on the style's end tag, from where the
            // outer loop goes on to the next one.
            int profondita = 0;
            do {
                if (r.isStartElement()) {
                    w.writeStartElement(r.namespaceUri().toString(), r.name().toString());
                    if (profondita == 0)
                        w.writeAttribute(SpaziOds::Style, QStringLiteral("name"), questo);
                    for (const QXmlStreamAttribute &a : r.attributes()) {
                        QString valore = a.value().toString();
                        // Inside the form a condition names the style it applies by number, as @
                        // and its place. The number is turned into the name given above: in N5,
                        // "@2" becomes N5_2 and "@0" becomes N5.
                        if (a.namespaceUri() == SpaziOds::Style &&
                            a.name() == u"apply-style-name" && valore.startsWith(u'@')) {
                            const int k = valore.mid(1).toInt();
                            valore = k ? nome + u'_' + QString::number(k) : nome;
                        }
                        w.writeAttribute(a.namespaceUri().toString(), a.name().toString(), valore);
                    }
                    ++profondita;
                } else if (r.isEndElement()) {
                    w.writeEndElement();
                    --profondita;
                } else if (r.isCharacters()) {
                    w.writeCharacters(r.text().toString());
                }
                if (profondita == 0)
                    break;
                r.readNext();
            } while (!r.atEnd());
        }
    }

    void Dichiara(QXmlStreamWriter &w) const
    {
        // Must come before the first element, so that the prefixes are declared on the root. Righe
        // writes the same prefixes by hand into its names, and so does the tail in Scrivi: one
        // changed here must be changed there as well.
        w.writeNamespace(SpaziOds::Office, QStringLiteral("office"));
        w.writeNamespace(SpaziOds::Style, QStringLiteral("style"));
        w.writeNamespace(SpaziOds::Text, QStringLiteral("text"));
        w.writeNamespace(SpaziOds::Table, QStringLiteral("table"));
        w.writeNamespace(SpaziOds::Number, QStringLiteral("number"));
        w.writeNamespace(SpaziOds::Fo, QStringLiteral("fo"));
        w.writeNamespace(SpaziOds::Calcext, QStringLiteral("calcext"));
    }

    QByteArray Stili() const
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        Dichiara(w);
        w.writeStartElement(SpaziOds::Office, QStringLiteral("document-styles"));
        w.writeAttribute(SpaziOds::Office, QStringLiteral("version"), QStringLiteral("1.2"));
        w.writeStartElement(SpaziOds::Office, QStringLiteral("styles"));
        // A null colour makes the plain base style; with a colour, the style is a child of Default
        // that changes the background.
        const auto stile = [&](const char *nome, const char *colore) {
            w.writeStartElement(SpaziOds::Style, QStringLiteral("style"));
            w.writeAttribute(SpaziOds::Style, QStringLiteral("name"), QString::fromLatin1(nome));
            w.writeAttribute(SpaziOds::Style, QStringLiteral("family"),
                             QStringLiteral("table-cell"));
            if (colore) {
                w.writeAttribute(SpaziOds::Style, QStringLiteral("parent-style-name"),
                                 QStringLiteral("Default"));
                w.writeEmptyElement(SpaziOds::Style, QStringLiteral("table-cell-properties"));
                w.writeAttribute(SpaziOds::Fo, QStringLiteral("background-color"),
                                 QString::fromLatin1(colore));
            }
            w.writeEndElement();
        };
        // The cells' styles in content.xml refer to these three by name as their parents.
        stile("Default", nullptr);
        stile("Avviso", "#ffff99");
        stile("Errore", "#ffc7ce");
        w.writeEndDocument();
        return xml;
    }

    // content.xml up to the first row, its elements left open.
    QByteArray Testa() const
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        Dichiara(w);
        w.writeStartElement(SpaziOds::Office, QStringLiteral("document-content"));
        w.writeAttribute(SpaziOds::Office, QStringLiteral("version"), QStringLiteral("1.2"));
        w.writeStartElement(SpaziOds::Office, QStringLiteral("automatic-styles"));
        // Data styles are written before the cell styles that refer to them. Format 0 has none,
        // being the general one, and a format without a code is left out here and in the reference
        // below.
        for (size_t f = 1; f < celle.formati.size(); ++f)
            if (!celle.formati[f].codice.isEmpty())
                ScriviForma(w, celle.formati[f].codice, QStringLiteral("N%1").arg(f));
        for (size_t f = 0; f < celle.formati.size(); ++f) {
            for (int e = 0; e < Evidenze; ++e) {
                // Format 0 without a mark is a cell with no style attribute at all, so it needs no
                // definition; Righe leaves the name empty for the same pair.
                if (f == 0 && e == 0)
                    continue;
                w.writeStartElement(SpaziOds::Style, QStringLiteral("style"));
                w.writeAttribute(SpaziOds::Style, QStringLiteral("name"), NomeStile(f, e));
                w.writeAttribute(SpaziOds::Style, QStringLiteral("family"),
                                 QStringLiteral("table-cell"));
                w.writeAttribute(SpaziOds::Style, QStringLiteral("parent-style-name"),
                                 e == 1   ? QStringLiteral("Avviso")
                                 : e == 2 ? QStringLiteral("Errore")
                                          : QStringLiteral("Default"));
                if (f > 0 && !celle.formati[f].codice.isEmpty())
                    w.writeAttribute(SpaziOds::Style, QStringLiteral("data-style-name"),
                                     QStringLiteral("N%1").arg(f));
                w.writeEndElement();
            }
        }
        w.writeEndElement();
        // From here on the elements stay open, as the rows go inside them. The literal that Scrivi
        // adds after the rows closes them: table, spreadsheet, body and document-content, in that
        // order.
        w.writeStartElement(SpaziOds::Office, QStringLiteral("body"));
        w.writeStartElement(SpaziOds::Office, QStringLiteral("spreadsheet"));
        w.writeStartElement(SpaziOds::Table, QStringLiteral("table"));
        QString nome;
        for (const QChar c : celle.foglio.nome)
            if (!FuoriDaXml(c.unicode()))
                nome += c;
        w.writeAttribute(SpaziOds::Table, QStringLiteral("name"),
                         nome.isEmpty() ? QStringLiteral("Foglio1") : nome);
        w.writeEmptyElement(SpaziOds::Table, QStringLiteral("table-column"));
        // The table must have at least one column, even when the sheet has none.
        const int colonne = qMax(celle.Colonne(), 1);
        if (colonne > 1)
            w.writeAttribute(SpaziOds::Table, QStringLiteral("number-columns-repeated"),
                             QString::number(colonne));
        w.writeCharacters(QString()); // ends the start tag
        return xml;
    }

    // A text as paragraphs: a line break begins a new one; a tab, and the
    // spaces a reader would fold (at either end, or after another), are
    // written as their elements. A character XML cannot hold, and a
    // carriage return, which no element stands for, become U+FFFD and a
    // line break.
    static void Paragrafi(QXmlStreamWriter &w, std::string_view utf8)
    {
        const QString testo = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        // Qualified names, since this is written inside a stretch, whose writer knows no
        // namespaces.
        const QString p = QStringLiteral("text:p"), s = QStringLiteral("text:s");
        qsizetype i = 0;
        // One turn for each paragraph. The test at the end makes an empty text one empty
        // paragraph, and gives a text that ends in a line break an empty last one: after "a\n", i
        // is 2, equal to the size, so there is one more turn; after "a" it is 2 against a size of
        // 1, and the loop ends.
        do {
            w.writeStartElement(p);
            QString tratto;
            // The text gathered so far must be written first, or the spaces would come before it.
            // A single space needs no count, as that is what the element means without one.
            const auto spazi = [&](qsizetype quanti) {
                if (!tratto.isEmpty())
                    w.writeCharacters(tratto);
                tratto.clear();
                w.writeEmptyElement(s);
                if (quanti > 1)
                    w.writeAttribute(QStringLiteral("text:c"), QString::number(quanti));
            };
            // True until the paragraph has something in it; spaces met before then are leading
            // ones.
            bool inizio = true;
            for (; i < testo.size(); ++i) {
                const QChar c = testo[i];
                if (c == u'\n' || c == u'\r') {
                    // A carriage return and a line feed together are one line break. The break
                    // leaves i on its last character, and the step after the paragraph goes past
                    // it.
                    if (c == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n')
                        ++i;
                    break;
                }
                if (c == u'\t') {
                    if (!tratto.isEmpty())
                        w.writeCharacters(tratto);
                    tratto.clear();
                    w.writeEmptyElement(QStringLiteral("text:tab"));
                    inizio = false;
                    continue;
                }
                if (c == u' ') {
                    // Takes the whole run of spaces at once, from i up to fine.
                    qsizetype fine = i;
                    while (fine < testo.size() && testo[fine] == u' ')
                        ++fine;
                    // Spaces before a line break or a tab count as final too, and are written as
                    // an element in full.
                    const bool allaFine = fine == testo.size() || testo[fine] == u'\n' ||
                                          testo[fine] == u'\r' || testo[fine] == u'\t';
                    const qsizetype quanti = fine - i;
                    if (inizio || allaFine) {
                        spazi(quanti);
                    } else {
                        // Between other characters the first space can stay as it is, and those
                        // after it become an element: "a   b" is written as "a ", an element that
                        // counts 2, and "b".
                        tratto += u' ';
                        if (quanti > 1)
                            spazi(quanti - 1);
                    }
                    // On the last space of the run, as the loop's own step then moves past it.
                    i = fine - 1;
                    inizio = false;
                    continue;
                }
                tratto += FuoriDaXml(c.unicode()) ? QChar(QChar::ReplacementCharacter) : c;
                inizio = false;
            }
            if (!tratto.isEmpty())
                w.writeCharacters(tratto);
            w.writeEndElement();
            ++i;
        } while (i <= testo.size());
    }

    void Righe(qsizetype da, qsizetype a, QString &xml) const
    {
        QXmlStreamWriter w(&xml);
        std::vector<Voce> voci;
        std::string appoggio;
        QString valore;
        const QString cella_ = QStringLiteral("table:table-cell"),
                      stile_ = QStringLiteral("table:style-name"),
                      ripetute_ = QStringLiteral("table:number-columns-repeated"),
                      tipo_ = QStringLiteral("office:value-type"),
                      calc_ = QStringLiteral("calcext:value-type"),
                      valore_ = QStringLiteral("office:value");
        // An .ods row has no number, and its place is the count of those before it, so empty rows
        // cannot be left out. They are counted and written as one repeated row before the next
        // full one.
        qsizetype vuote = 0; // empty rows not written yet
        const auto scriviVuote = [&] {
            if (vuote == 0)
                return;
            w.writeStartElement(QStringLiteral("table:table-row"));
            if (vuote > 1)
                w.writeAttribute(QStringLiteral("table:number-rows-repeated"),
                                 QString::number(vuote));
            // A row must hold at least one cell, so an empty one gets a single empty cell.
            w.writeEmptyElement(cella_);
            w.writeEndElement();
            vuote = 0;
        };
        for (qsizetype r = da; r < a; ++r) {
            const int n = celle.Riga(r, voci);
            const int e = int(celle.EvidenzaDi(r));
            const int fino = e ? qMax(n, celle.Colonne()) : n;
            // Neither cells nor a mark. A row of empty cells that has a mark is not counted here,
            // as its cells carry a colour.
            if (fino == 0) {
                ++vuote;
                continue;
            }
            scriviVuote();
            w.writeStartElement(QStringLiteral("table:table-row"));
            // Empty cells of one style, one after another, are written once.
            int vuoteCelle = 0;
            QString stileVuote;
            const auto scriviCelleVuote = [&] {
                if (vuoteCelle == 0)
                    return;
                w.writeEmptyElement(cella_);
                if (!stileVuote.isEmpty())
                    w.writeAttribute(stile_, stileVuote);
                if (vuoteCelle > 1)
                    w.writeAttribute(ripetute_, QString::number(vuoteCelle));
                vuoteCelle = 0;
            };
            for (int c = 0; c < fino; ++c) {
                const Voce voce = c < n ? voci[size_t(c)] : Voce{};
                const bool vuota = voce.diImpostata
                                       ? voce.impostato.empty()
                                       : !voce.cella || voce.cella->tipo == TipoCella::Vuota;
                // An empty cell drops its own format, so in a given row the empty ones differ by
                // nothing but the mark, and long runs can be joined.
                const size_t formato =
                    voce.cella && !vuota ? size_t(celle.FormatoDi(*voce.cella)) : 0;
                const QString stile = formato == 0 && e == 0 ? QString() : NomeStile(formato, e);
                if (vuota) {
                    // A different style ends the run, since the repeated cell has just one.
                    if (vuoteCelle > 0 && stile != stileVuote)
                        scriviCelleVuote();
                    stileVuote = stile;
                    ++vuoteCelle;
                    continue;
                }
                // The gap goes before the cell it leads to; in the other order the cell would move
                // to the left. With values in columns 0 and 4, one cell repeated 3 times is
                // written between them.
                scriviCelleVuote();
                w.writeStartElement(cella_);
                if (!stile.isEmpty())
                    w.writeAttribute(stile_, stile);
                // Filled for a set text, a text and an error, and written as paragraphs once the
                // attributes are complete.
                std::string_view testo;
                if (voce.diImpostata) {
                    w.writeAttribute(tipo_, QStringLiteral("string"));
                    testo = voce.impostato;
                } else {
                    const Cella &cella = *voce.cella;
                    const FormatoNumero &f = celle.formati[formato];
                    switch (cella.tipo) {
                    case TipoCella::Vuota:
                        break;
                    case TipoCella::Testo:
                    case TipoCella::Errore:
                        w.writeAttribute(tipo_, QStringLiteral("string"));
                        if (cella.tipo == TipoCella::Errore)
                            w.writeAttribute(calc_, QStringLiteral("error"));
                        testo = celle.foglio.TestoDi(cella);
                        break;
                    case TipoCella::Numero:
                        // The format says what kind of number it is, such as a percentage or a
                        // currency; without a kind it is a plain float.
                        w.writeAttribute(tipo_, f.tipoValore.isEmpty() ? QStringLiteral("float")
                                                                       : f.tipoValore);
                        TestoNumero(appoggio, cella.Numero(), valore);
                        w.writeAttribute(valore_, valore);
                        if (!f.valuta.isEmpty())
                            w.writeAttribute(QStringLiteral("office:currency"), f.valuta);
                        break;
                    case TipoCella::Data:
                    case TipoCella::DataOra:
                        w.writeAttribute(tipo_, QStringLiteral("date"));
                        w.writeAttribute(QStringLiteral("office:date-value"),
                                         DataIso(cella.Numero(), cella.tipo == TipoCella::DataOra));
                        break;
                    case TipoCella::Ora:
                        w.writeAttribute(tipo_, QStringLiteral("time"));
                        w.writeAttribute(QStringLiteral("office:time-value"),
                                         DurataIso(cella.Numero()));
                        break;
                    case TipoCella::Booleano:
                        w.writeAttribute(tipo_, QStringLiteral("boolean"));
                        w.writeAttribute(QStringLiteral("office:boolean-value"),
                                         cella.Numero() != 0 ? QStringLiteral("true")
                                                             : QStringLiteral("false"));
                        break;
                    }
                    // This comes after the switch because the attributes must be written before
                    // anything inside the cell.
                    if (cella.tipo != TipoCella::Testo && cella.tipo != TipoCella::Errore) {
                        // The text shown, for readers that do not format values.
                        appoggio.clear();
                        AggiungiTestoCella(celle.foglio, cella, appoggio);
                        w.writeTextElement(
                            QStringLiteral("text:p"),
                            QString::fromUtf8(appoggio.data(), qsizetype(appoggio.size())));
                    }
                }
                // A cell that gets here without a set text has a cella, since the empty ones went
                // on to the next turn above; the order of the tests keeps the pointer from being
                // read for a set text.
                if (voce.diImpostata || voce.cella->tipo == TipoCella::Testo ||
                    voce.cella->tipo == TipoCella::Errore)
                    Paragrafi(w, testo);
                w.writeEndElement();
            }
            // A run that reaches the end of the row has no full cell after it to write it out.
            scriviCelleVuote();
            w.writeEndElement();
        }
        // Likewise for the empty rows at the end of the stretch. A run that goes on into the next
        // stretch is written in two parts, and the rows still add up.
        scriviVuote();
    }

    QByteArray Manifesto() const
    {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        w.writeNamespace(SpaziOds::Manifest, QStringLiteral("manifest"));
        w.writeStartElement(SpaziOds::Manifest, QStringLiteral("manifest"));
        w.writeAttribute(SpaziOds::Manifest, QStringLiteral("version"), QStringLiteral("1.2"));
        // The entry "/" stands for the whole document: it has the version and the same type that
        // Scrivi writes into mimetype.
        const auto voce = [&](const QString &percorso, const QString &tipo) {
            w.writeEmptyElement(SpaziOds::Manifest, QStringLiteral("file-entry"));
            w.writeAttribute(SpaziOds::Manifest, QStringLiteral("full-path"), percorso);
            if (percorso == u"/")
                w.writeAttribute(SpaziOds::Manifest, QStringLiteral("version"),
                                 QStringLiteral("1.2"));
            w.writeAttribute(SpaziOds::Manifest, QStringLiteral("media-type"), tipo);
        };
        voce(QStringLiteral("/"), QString::fromLatin1(SpaziOds::TipoMime));
        voce(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
        voce(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
        w.writeEndDocument();
        return xml;
    }

    bool Scrivi(ZipInScrittura &zip) const
    {
        const std::vector<QByteArray> righe =
            celle.InTratti([&](qsizetype da, qsizetype a, QString &xml) { Righe(da, a, xml); });
        // As for the .xlsx, the pieces are passed in a list: the open head, the rows in order,
        // then the tags that close what Testa left open. The tail is plain text, so it must follow
        // any change made there.
        std::vector<QByteArray> contenuto{Testa()};
        contenuto.insert(contenuto.end(), righe.begin(), righe.end());
        contenuto.push_back(QByteArrayLiteral(
            "</table:table></office:spreadsheet></office:body></office:document-content>"));
        // The mimetype first and stored, so that its kind is read at a fixed place.
        return zip.Aggiungi("mimetype", SpaziOds::TipoMime, false) &&
               zip.Aggiungi("META-INF/manifest.xml", Manifesto()) &&
               zip.Aggiungi("styles.xml", Stili()) && zip.Aggiungi("content.xml", contenuto);
    }
};

// The size starts as the sheet's own. Texts and marks can make it larger, and nothing makes it
// smaller.
ScrittoreFoglio::ScrittoreFoglio(const Foglio &foglio)
    : foglio_(foglio)
    , righe_(foglio.Righe())
    , numeroColonne_(foglio.Colonne())
{
}

ScrittoreFoglio::~ScrittoreFoglio() = default;

void ScrittoreFoglio::Imposta(qsizetype riga, int colonna, std::string_view testo)
{
    // A caller is not told at once: the first cell out of bounds is remembered, and Contenuto then
    // refuses to write anything. The later ones are dropped without a message of their own.
    if (riga < 0 || riga >= Foglio::MassimoRighe || colonna < 0 ||
        colonna >= Foglio::MassimoColonne) {
        if (fuoriLimite_.isEmpty())
            fuoriLimite_ = QStringLiteral("la cella %1 è fuori dai limiti di un foglio")
                               .arg(riga >= 0 && colonna >= 0
                                        ? NomeCella(riga, colonna)
                                        : QStringLiteral("(%1, %2)").arg(riga).arg(colonna));
        return;
    }
    // Places and lengths in testi_ are kept in 32 bits, so the texts together must stay under 4
    // GiB. The sum counts texts that were replaced later too, as they are not removed.
    if (testi_.size() + testo.size() > 0xFFFFFFF0u) {
        if (fuoriLimite_.isEmpty())
            fuoriLimite_ = QStringLiteral("i testi impostati superano i 4 GiB");
        return;
    }
    // The columns are kept in order of number, so that one is found by halving; a new one is
    // inserted where it belongs.
    auto dove = std::lower_bound(colonne_.begin(), colonne_.end(), colonna,
                                 [](const ColonnaImpostata &c, int n) { return c.colonna < n; });
    if (dove == colonne_.end() || dove->colonna != colonna)
        dove = colonne_.insert(dove, ColonnaImpostata{colonna, {}});
    // The rows passed over are filled with Assente, so that they keep the sheet's own cells.
    // Setting row 4 first makes 5 entries, the first 4 of them absent.
    if (qsizetype(dove->valori.size()) <= riga)
        dove->valori.resize(size_t(riga) + 1, Impostata{0, Assente});
    // The place is the size before the text is added, so this must come ahead of the append.
    // Setting a cell again points it to the new text and leaves the old one in testi_ unused.
    dove->valori[size_t(riga)] = {quint32(testi_.size()), quint32(testo.size())};
    testi_.append(testo);
    // An empty text can clear a cell but not make the sheet larger; Riga follows the same rule
    // when it passes over an empty text beyond the row's end.
    if (!testo.empty()) {
        righe_ = qMax(righe_, riga + 1);
        numeroColonne_ = qMax(numeroColonne_, colonna + 1);
    }
}

void ScrittoreFoglio::Imposta(qsizetype riga, int colonna, const QString &testo)
{
    // Kept in a variable so that the bytes last for the whole call; the other overload copies them
    // into testi_.
    const QByteArray utf8 = testo.toUtf8();
    Imposta(riga, colonna, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void ScrittoreFoglio::Evidenzia(qsizetype riga, Evidenza evidenza)
{
    // Unlike a text, a mark out of bounds is ignored and does not stop the writing.
    if (riga < 0 || riga >= Foglio::MassimoRighe)
        return;
    // A row past the end of the list has no mark already, so taking it away need not lengthen the
    // list.
    if (evidenza == Evidenza::Nessuna && riga >= qsizetype(evidenze_.size()))
        return;
    if (riga >= qsizetype(evidenze_.size()))
        evidenze_.resize(size_t(riga) + 1, Evidenza::Nessuna);
    evidenze_[size_t(riga)] = evidenza;
    // A mark past the last row adds rows to the sheet. Taking it away later does not remove them.
    if (evidenza != Evidenza::Nessuna)
        righe_ = qMax(righe_, riga + 1);
}

qsizetype ScrittoreFoglio::Righe() const
{
    return righe_;
}

int ScrittoreFoglio::Colonne() const
{
    return numeroColonne_;
}

QByteArray ScrittoreFoglio::Contenuto()
{
    errore_.clear();
    // errore_ is cleared at each call but fuoriLimite_ is not, so once a cell was refused this
    // writer fails each time.
    if (!fuoriLimite_.isEmpty()) {
        errore_ = fuoriLimite_;
        return {};
    }
    // There is no content when no sheet has been read; the line after the check goes through the
    // pointer.
    if (!foglio_.d_) {
        errore_ = QStringLiteral("non c'è un foglio letto da scrivere");
        return {};
    }
    const CelleDaScrivere celle(*this, *foglio_.d_);
    ZipInScrittura zip;
    bool fatto = false;
    if (foglio_.d_->tipo == TipoCartella::Xlsx) {
        ScritturaXlsx scrittura{celle, {}};
        // The names are made once here, for all the columns, before Scrivi starts the threads that
        // share them.
        scrittura.nomiColonne.reserve(size_t(Colonne()));
        for (int c = 0; c < Colonne(); ++c)
            scrittura.nomiColonne.push_back(NomeColonna(c));
        fatto = scrittura.Scrivi(zip);
    } else {
        fatto = ScritturaOds{celle}.Scrivi(zip);
    }
    QByteArray uscita;
    // Chiudi is not called when a part could not be added. Either way zip has the reason, and the
    // caller gets an empty array.
    if (!fatto || !zip.Chiudi(uscita)) {
        errore_ = QStringLiteral("il foglio non si è potuto preparare: ") + zip.Errore();
        return {};
    }
    return uscita;
}

bool ScrittoreFoglio::Salva(QIODevice &uscita)
{
    const QByteArray dati = Contenuto();
    // An archive is never empty, so no data means that Contenuto failed and has already set
    // errore_.
    if (dati.isEmpty())
        return false;
    // A device that takes fewer bytes than asked counts as failed, even if it reports no error.
    if (uscita.write(dati) != dati.size()) {
        errore_ = QStringLiteral("il foglio non si è potuto scrivere: ") + uscita.errorString();
        return false;
    }
    return true;
}

bool ScrittoreFoglio::Salva(const QString &percorso)
{
    // The workbook is complete in memory before the file is opened, so a failure in making it does
    // not touch the disk.
    const QByteArray dati = Contenuto();
    if (dati.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit, so that
    // a write that stops halfway leaves the earlier file as it was.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        errore_ = QStringLiteral("non si crea %1: %2").arg(percorso, file.errorString());
        return false;
    }
    // commit is tried just when all the bytes were taken; it can fail too, as the last data are
    // written and the file renamed there.
    if (file.write(dati) != dati.size() || !file.commit()) {
        // The message is put together before the writing is cancelled, while the file's error is
        // still the one that stopped it.
        errore_ =
            QStringLiteral("non si scrive %1: %2 (il file di prima, se c'era, è rimasto com'era)")
                .arg(percorso, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace sorvelo
