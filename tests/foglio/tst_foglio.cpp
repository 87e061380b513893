/*
 * Checks that workbooks are read into cells and written back unchanged, for both .xlsx and .ods.
 * Input comes from two sources: files LibreOffice converts from a CSV, and packages put together
 * in memory from XML parts, which also allow damaged and hostile input. Whatever the source,
 * Foglio reads the bytes, Descrivi turns its cells into strings to compare, and ScrittoreFoglio
 * writes from the Foglio it was built on, often to be read again. The LibreOffice tests share one
 * temporary folder and the CSV that initTestCase writes there, so that must run first; the others
 * build their own data.
 */
#include "archiviozip.h"
#include "foglio.h"
#include "scrittorefoglio.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace sorvelo;

namespace {

// The CSV the workbooks of LibreOffice are made from: text, codes and a date
// kept as text, numbers, a date, a formula, an empty row, accents and spaces.
const QByteArray Persone = "cognome;nome;codice;data_nascita;importo;nota;formula\n"
                           "Rossi;Mario;00118;12/03/1985;3,5;città;=E2*4\n"
                           ";;;;;;\n"
                           "D'Àlberti;Lucia Anna;007;01/01/2000;-0,25;  due  spazi  ;=LEN(A4)\n";
// Column by column: text, text, text, a date day first, standard, text,
// standard.
const QString FiltroCsv =
    QStringLiteral("Text - txt - csv (StarCalc):59,34,76,1,1/2/2/2/3/2/4/4/5/1/6/2/7/1,1040");

// A row as its cells, each as the letter of its type and its text.
QString Descrivi(const Foglio &foglio, qsizetype riga)
{
    // Indexed by the number of the cell's type, so the letters must keep the order of that enum:
    // empty, text, number, date, date with time, time, boolean, error. A type added in the middle
    // would shift every letter after it.
    static const char lettere[] = "_TNDdOBE";
    QStringList celle;
    // Goes to the end of this row only, not of the sheet. A gap inside the row shows as "_:",
    // while a row without cells gives an empty string.
    for (int c = 0; c < foglio.ColonneRiga(riga); ++c)
        celle.append(QString(QLatin1Char(lettere[int(foglio.Tipo(riga, c))])) + u':' +
                     foglio.Testo(riga, c));
    return celle.join(u'|');
}

// One string for each row, empty rows included, so a position in the list is the row's index in
// the sheet.
QStringList Descrivi(const Foglio &foglio)
{
    QStringList righe;
    for (qsizetype r = 0; r < foglio.Righe(); ++r)
        righe.append(Descrivi(foglio, r));
    return righe;
}

// A workbook made of its parts, as a test writes them.
QByteArray Archivio(const std::vector<std::pair<const char *, QByteArray>> &parti, int livello = 1)
{
    // Entries are written in the order of the list. OpenDocument wants mimetype first and not
    // compressed, which is why Ods() lists it first and the loop passes false for it alone. The
    // view makes the comparison one of text: two char pointers would compare addresses.
    ZipInScrittura zip;
    zip.livello = livello;
    for (const auto &[nome, dati] : parti)
        zip.Aggiungi(nome, dati, QByteArrayView(nome) != "mimetype");
    QByteArray uscita;
    zip.Chiudi(uscita);
    return uscita;
}

// Declares no part at all: its presence is enough for these tests, which reach the workbook
// through the relationships.
const QByteArray Tipi =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
// Leads from the package to xl/workbook.xml. The refusal test that leaves the workbook out still
// includes this, so the reader follows the link and finds the part missing.
const QByteArray RelazioniPacchetto =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// The ids matter to Xlsx(): its sheets name rId1, so they lead to sheet1.xml, the only sheet part
// there is. Styles and shared strings are found by these links too.
const QByteArray RelazioniCartella =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
const QByteArray Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// An .xlsx of one sheet (plus altri empty ones) with these rows, these
// shared strings and these number formats of cellXfs 1, 2, ...
QByteArray Xlsx(const QByteArray &righe, const QByteArray &condivise = {},
                const QByteArray &formati = {}, const QByteArray &xf = {}, bool data1904 = false,
                int altri = 0)
{
    // The extra sheets reuse rId1 and exist only to be counted. Their sheetId starts from 2
    // because the first sheet has 1: with altri = 2 they are Altro0 with id 2 and Altro1 with id
    // 3.
    QByteArray schede = "<sheet name=\"Elenco\" sheetId=\"1\" r:id=\"rId1\"/>";
    for (int i = 0; i < altri; ++i)
        schede += "<sheet name=\"Altro" + QByteArray::number(i) + "\" sheetId=\"" +
                  QByteArray::number(i + 2) + "\" r:id=\"rId1\"/>";
    // With date1904 day numbers count from 1904 instead of 1900, so the same date has a number
    // smaller by 1462.
    const QByteArray cartella =
        "<workbook xmlns=\"" + Main +
        "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
        (data1904 ? "<workbookPr date1904=\"1\"/>" : "") + "<sheets>" + schede +
        "</sheets></workbook>";
    // Format 0 always takes position 0 of cellXfs, so a cell's s="1" means the first entry of xf,
    // s="2" the second. A cell without s falls on the plain one.
    const QByteArray stili = "<styleSheet xmlns=\"" + Main + "\"><numFmts>" + formati +
                             "</numFmts><cellXfs><xf numFmtId=\"0\"/>" + xf +
                             "</cellXfs></styleSheet>";
    // Styles and shared strings are written even when empty, so the links of RelazioniCartella
    // always have a target.
    return Archivio(
        {{"[Content_Types].xml", Tipi},
         {"_rels/.rels", RelazioniPacchetto},
         {"xl/workbook.xml", cartella},
         {"xl/_rels/workbook.xml.rels", RelazioniCartella},
         {"xl/styles.xml", stili},
         {"xl/sharedStrings.xml", "<sst xmlns=\"" + Main + "\">" + condivise + "</sst>"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet xmlns=\"" + Main + "\"><sheetData>" + righe + "</sheetData></worksheet>"}});
}

// An .ods whose first table has these rows (and altre more tables).
QByteArray Ods(const QByteArray &righe, const QByteArray &stili = {}, int altre = 0,
               const QByteArray &mimetype = "application/vnd.oasis.opendocument.spreadsheet")
{
    // The rows under test go in the first table; the others are empty, and serve only to make the
    // count of other sheets come out as altre.
    QByteArray tabelle =
        "<table:table table:name=\"Elenco\"><table:table-column/>" + righe + "</table:table>";
    for (int i = 0; i < altre; ++i)
        tabelle += "<table:table table:name=\"Altra\"/>";
    // Each prefix used in the rows of a test must be declared here, or the content would not be
    // valid XML with namespaces and would be refused for the wrong reason.
    const QByteArray contenuto =
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
        "<office:automatic-styles>" +
        stili + "</office:automatic-styles><office:body><office:spreadsheet>" + tabelle +
        "</office:spreadsheet></office:body></office:document-content>";
    // The mimetype is a parameter so that a package with the same content can claim to be another
    // kind of document, as the text document among the refusals does.
    return Archivio({{"mimetype", mimetype},
                     {"META-INF/manifest.xml", "<manifest/>"},
                     {"content.xml", contenuto}});
}

// Attributes and content are pasted as they are, so the caller must have escaped them.
QByteArray Cella(const QByteArray &attributi, const QByteArray &dentro = {})
{
    return "<table:table-cell " + attributi + ">" + dentro + "</table:table-cell>";
}

// Takes a copy because QBuffer needs bytes it may change. Both the copy and the buffer are gone on
// return, so the cells checked afterwards are those the Foglio keeps by itself.
bool Leggi(Foglio &foglio, QByteArray dati)
{
    QBuffer file(&dati);
    file.open(QIODevice::ReadOnly);
    return foglio.Leggi(file);
}

// Reads what the writer made of the sheet.
QStringList Riletto(ScrittoreFoglio &scrittore, Foglio &riletto)
{
    // Contenuto gives no bytes when it fails. That and a failed reading become a single line
    // starting with ERRORE, so the caller's comparison fails and shows the reason instead of a
    // bare false.
    const QByteArray dati = scrittore.Contenuto();
    if (dati.isEmpty() || !Leggi(riletto, dati))
        return {QStringLiteral("ERRORE: ") + scrittore.Errore() + riletto.Errore()};
    return Descrivi(riletto);
}

} // namespace

// Qt Test runs the private slots in order, once for each row that the matching _data slot adds.
// The tests share the members below, so names of files in the folder must not clash between rows
// or tests.
class TestFoglio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leggeCartelleDiLibreOffice_data();
    void leggeCartelleDiLibreOffice();
    void riscritteSiApronoInLibreOffice_data();
    void riscritteSiApronoInLibreOffice();
    void leggeCartelleFatteAMano_data();
    void leggeCartelleFatteAMano();
    void rifiutaConUnMotivo_data();
    void rifiutaConUnMotivo();
    void piuFiliLeggonoEScrivonoLoStesso_data();
    void piuFiliLeggonoEScrivonoLoStesso();
    void celleImpostate();
    void salvaInUnPasso();

private:
    // Runs LibreOffice headless with a profile of its own and Italian
    // settings, in the folder of the test; the file it made, or empty.
    QString libreOffice(const QStringList &argomenti, const QString &fatto,
                        const QString &lingua = QStringLiteral("it_IT.UTF-8"));
    // The path of the converted workbook, or empty when the conversion failed. The file is shared
    // by more than one test and must not be changed: the tests copy it or write under another
    // name.
    QString cartellaLibreOffice(const QString &tipo);

    // Removed with its contents when the test object is destroyed.
    QTemporaryDir cartella_;
    // Empty when soffice is not in the PATH; SERVE_LIBREOFFICE checks it before any run.
    QString soffice_;
    // Number of the next profile folder. It only grows, so no two runs get the same one.
    int profili_ = 0;
};

// Runs once before the other tests. A missing soffice is no failure here, so the tests that do not
// need it still run. The CSV is closed when csv goes out of scope, hence complete before
// LibreOffice opens it.
void TestFoglio::initTestCase()
{
    QVERIFY(cartella_.isValid());
    soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QFile csv(cartella_.filePath(QStringLiteral("persone.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(Persone);
}

// Success is judged by the file fatto alone, so it must not be there before the call: one left by
// an earlier run would pass for the new one. The callers keep apart by an output folder for each
// purpose and type, such as us-xlsx and us-ods.
QString TestFoglio::libreOffice(const QStringList &argomenti, const QString &fatto,
                                const QString &lingua)
{
    QProcess processo;
    // The relative names in the arguments, such as persone.csv and the folder after --outdir, are
    // resolved here.
    processo.setWorkingDirectory(cartella_.path());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Decides how numbers and dates are read and shown: 3,5 is a number in Italian settings, and
    // the en_US run writes the same cell as 3.5.
    ambiente.insert(QStringLiteral("LC_ALL"), lingua);
    processo.setProcessEnvironment(ambiente);
    // Runs that share a profile fail without a word: each has its own.
    const QString profilo = cartella_.filePath(QStringLiteral("profilo%1").arg(profili_++));
    processo.start(soffice_, QStringList{QStringLiteral("-env:UserInstallation=") +
                                             QUrl::fromLocalFile(profilo).toString(),
                                         QStringLiteral("--headless")} +
                                 argomenti);
    // False also when the program could not start, not only after the two minutes. A process still
    // running is killed when processo is destroyed.
    if (!processo.waitForFinished(120000))
        return QString();
    // LibreOffice exits 0 also when it could not load the file: what counts
    // is the file it made.
    const QString percorso = cartella_.filePath(fatto);
    // A file that does not exist has size 0, so one test covers both a missing and an empty
    // result.
    return QFileInfo(percorso).size() > 0 ? percorso : QString();
}

// The workbook LibreOffice makes of the CSV of persons, made once.
QString TestFoglio::cartellaLibreOffice(const QString &tipo)
{
    const QString fatto = QStringLiteral("lo/persone.") + tipo;
    // Only a file that was made is found again; after a failed conversion the next call tries once
    // more.
    if (QFileInfo::exists(cartella_.filePath(fatto)))
        return cartella_.filePath(fatto);
    return libreOffice({QStringLiteral("--infilter=") + FiltroCsv, QStringLiteral("--convert-to"),
                        tipo, QStringLiteral("--outdir"), QStringLiteral("lo"),
                        QStringLiteral("persone.csv")},
                       fatto);
}

// A macro and not a function, because QSKIP and QFAIL return from the function they stand in: from
// a helper the test would carry on without LibreOffice. Outside Windows a missing program fails
// the test instead of skipping it. The do/while makes it one statement that takes a semicolon.
#define SERVE_LIBREOFFICE()                                                                        \
    do {                                                                                           \
        if (soffice_.isEmpty()) {                                                                  \
            if (QSysInfo::productType() == u"windows")                                             \
                QSKIP("LibreOffice is not there under Wine");                                      \
            QFAIL("soffice (LibreOffice Calc) is not installed: ./test.sh installs it");           \
        }                                                                                          \
    } while (false)

void TestFoglio::leggeCartelleDiLibreOffice_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
    QTest::newRow("ods") << QStringLiteral("ods");
}

// Reads what another program wrote, so the reader is not checked only against XML made to suit it.
void TestFoglio::leggeCartelleDiLibreOffice()
{
    SERVE_LIBREOFFICE();
    QFETCH(QString, tipo);
    const QString percorso = cartellaLibreOffice(tipo);
    QVERIFY2(!percorso.isEmpty(), "LibreOffice made no workbook");
    // Told by content, not by name.
    const QString senzaNome = cartella_.filePath(QStringLiteral("senza-estensione-") + tipo);
    // QFile::copy does not overwrite, so a copy already there would make it fail.
    QFile::remove(senzaNome);
    QVERIFY(QFile::copy(percorso, senzaNome));

    Foglio foglio;
    QVERIFY2(foglio.Leggi(senzaNome), qPrintable(foglio.Errore()));
    QCOMPARE(foglio.Tipo(), tipo == u"xlsx" ? TipoCartella::Xlsx : TipoCartella::Ods);
    QCOMPARE(foglio.Nome(), QStringLiteral("persone"));
    QCOMPARE(foglio.AltriFogli(), 0);
    // Formulas come as their results: E2*4 is 3.5 * 4 = 14, and LEN(A4) counts the 9 characters of
    // D'Àlberti. 00118 keeps its zeros because the filter imports that column as text, and the row
    // of semicolons alone stays as an empty row.
    QCOMPARE(
        Descrivi(foglio),
        (QStringList{"T:cognome|T:nome|T:codice|T:data_nascita|T:importo|T:nota|T:formula",
                     "T:Rossi|T:Mario|T:00118|D:12/03/1985|N:3.5|T:città|N:14", "",
                     "T:D'Àlberti|T:Lucia Anna|T:007|D:01/01/2000|N:-0.25|T:  due  spazi  |N:9"}));
    QCOMPARE(foglio.Colonne(), 7);
    // The same day number for both kinds, although .ods stores dates as 1985-03-12: 31118 is
    // 12/03/1985 counted in the 1900 system.
    QCOMPARE(foglio.Valore(1, 3), tipo == u"xlsx" ? 31118.0 : 31118.0);
    RigaFoglio riga;
    // The same row as UTF-8 texts, without types: the date comes as it is shown, not as 31118.
    foglio.TestiRiga(1, riga);
    QCOMPARE(riga.testi.size(), size_t(7));
    QCOMPARE(riga.testi[2], std::string_view("00118"));
    QCOMPARE(riga.testi[3], std::string_view("12/03/1985"));
    QCOMPARE(riga.testi[5], std::string_view("città"));
}

void TestFoglio::riscritteSiApronoInLibreOffice_data()
{
    leggeCartelleDiLibreOffice_data();
}

// Written back with two columns and marked rows, the workbook opens in
// LibreOffice with the cells it had, the date still a date and the marked
// rows filled.
void TestFoglio::riscritteSiApronoInLibreOffice()
{
    SERVE_LIBREOFFICE();
    QFETCH(QString, tipo);
    const QString percorso = cartellaLibreOffice(tipo);
    QVERIFY(!percorso.isEmpty());
    Foglio foglio;
    QVERIFY2(foglio.Leggi(percorso), qPrintable(foglio.Errore()));
    ScrittoreFoglio scrittore(foglio);
    // The first two free columns: the sheet has 7, so they are 7 and 8 counting from 0, next to
    // the last heading.
    const int codice = foglio.Colonne(), esito = codice + 1;
    scrittore.Imposta(0, codice, "codice_fiscale");
    scrittore.Imposta(0, esito, QStringLiteral("esito"));
    scrittore.Imposta(1, codice, "RSSMRA85C12H501Z");
    scrittore.Imposta(3, codice, "DLBLNN00A41H501K");
    scrittore.Imposta(3, esito, QStringLiteral("comune non trovato: «Città»"));
    // Row 3 is the fourth of the sheet, the one of D'Àlberti; row 2 is empty and gets nothing. The
    // two kinds of mark give the two colours looked for at the end, where only their presence is
    // checked, not which row has which.
    scrittore.Evidenzia(3, Evidenza::Errore);
    scrittore.Evidenzia(1, Evidenza::Avviso);
    const QString scritto = cartella_.filePath(QStringLiteral("scritto.") + tipo);
    QVERIFY2(scrittore.Salva(scritto), qPrintable(scrittore.Errore()));

    const QString csv = libreOffice(
        {QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true"),
         QStringLiteral("--outdir"), QStringLiteral("indietro-") + tipo, scritto},
        QStringLiteral("indietro-%1/scritto.csv").arg(tipo));
    QVERIFY2(!csv.isEmpty(), "LibreOffice could not open the written workbook");
    QFile letto(csv);
    QVERIFY(letto.open(QIODevice::ReadOnly));
    // Nine columns make eight separators, also in the empty row. Rossi has no esito, so the line
    // ends with a semicolon, and the last empty string is what follows the final newline.
    QCOMPARE(
        QString::fromUtf8(letto.readAll()).split(u'\n'),
        (QStringList{"cognome;nome;codice;data_nascita;importo;nota;formula;codice_fiscale;esito",
                     "Rossi;Mario;00118;12/03/1985;3,5;città;14;RSSMRA85C12H501Z;", ";;;;;;;;",
                     "D'Àlberti;Lucia Anna;007;01/01/2000;-0,25;  due  spazi  ;9;"
                     "DLBLNN00A41H501K;comune non trovato: «Città»",
                     ""}));

    // In US English, not as shown: a date cell comes out month first, a
    // text as it is.
    const QString americano = libreOffice(
        {QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,false"),
         QStringLiteral("--outdir"), QStringLiteral("us-") + tipo, scritto},
        QStringLiteral("us-%1/scritto.csv").arg(tipo), QStringLiteral("en_US.UTF-8"));
    QVERIFY(!americano.isEmpty());
    QFile us(americano);
    QVERIFY(us.open(QIODevice::ReadOnly));
    // 03/12/1985 proves that the cell is a date: a text would still read 12/03/1985. value(1)
    // gives an empty string when the line is missing, so the test fails without reading past the
    // list.
    QCOMPARE(QString::fromUtf8(us.readAll()).split(u'\n').value(1),
             QStringLiteral("Rossi;Mario;00118;03/12/1985;3.5;città;14;RSSMRA85C12H501Z;"));

    // The fills, as LibreOffice keeps them when it saves the file again.
    const QString piatto =
        libreOffice({QStringLiteral("--convert-to"), QStringLiteral("fods"),
                     QStringLiteral("--outdir"), QStringLiteral("fods-") + tipo, scritto},
                    QStringLiteral("fods-%1/scritto.fods").arg(tipo));
    QVERIFY(!piatto.isEmpty());
    QFile fods(piatto);
    QVERIFY(fods.open(QIODevice::ReadOnly));
    // Lower case throughout, so the colours are found however their hexadecimal letters are
    // written.
    const QByteArray xml = fods.readAll().toLower();
    QVERIFY2(xml.contains("fo:background-color=\"#ffff99\""), "no yellow fill");
    QVERIFY2(xml.contains("fo:background-color=\"#ffc7ce\""), "no red fill");
}

// Each row gives a package, its cells in the notation of Descrivi and the number of sheets besides
// the first. The test also writes the sheet back, so every case covers the writer too.
void TestFoglio::leggeCartelleFatteAMano_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<int>("altri");

    // .xlsx
    QTest::newRow("xlsx shared strings, rich text runs, phonetic runs left out")
        << Xlsx(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)",
                "<si><t>Rossi</t></si><si><r><t>Ma</t></r><r><rPr><b/></rPr><t "
                "xml:space=\"preserve\">rio </t></r><rPh><t>X</t></rPh></si>")
        << QStringList{"T:Rossi|T:Mario "} << 0;
    // _x000D_ is an escaped carriage return and _x005F_ an escaped underscore. The second yields
    // "_", and the x0041_ after it must stay as text and not be decoded again into an A. B1 is
    // missing and shows as a gap.
    QTest::newRow("xlsx inline strings, escapes, a text that looks like a number")
        << Xlsx(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>00118</t></is></c>)"
                R"(<c r="C1" t="inlineStr"><is><t>a_x000D_b_x005F_x0041_</t></is></c></row>)")
        << QStringList{"T:00118|_:|T:a\rb_x0041_"} << 0;
    // The style alone tells the type: 31118 is a date with format 14 and a plain number with
    // format 2. The fraction is the part of a day, so 0.5 is 12:00 and .75 is 18:00.
    QTest::newRow("xlsx built-in formats: date, time, date and time, a number")
        << Xlsx(R"(<row r="1"><c r="A1" s="1"><v>31118</v></c><c r="B1" s="2"><v>0.5</v></c>)"
                R"(<c r="C1" s="3"><v>31118.75</v></c><c r="D1" s="4"><v>31118</v></c></row>)",
                {}, {},
                R"(<xf numFmtId="14"/><xf numFmtId="46"/><xf numFmtId="22"/><xf numFmtId="2"/>)")
        << QStringList{"D:12/03/1985|O:12:00|d:12/03/1985 18:00|N:31118"} << 0;
    // The d and y of " days" are quoted and the d of [Red] is in brackets, so both codes are of
    // numbers. The first code has a bracket as well, but real day, month and year letters after
    // it.
    QTest::newRow("xlsx custom codes: d m y outside quotes and brackets")
        << Xlsx(
               R"(<row r="1"><c r="A1" s="1"><v>31118</v></c><c r="B1" s="2"><v>31118</v></c>)"
               R"(<c r="C1" s="3"><v>31118</v></c><c r="D1" s="4"><v>31118</v></c></row>)",
               {},
               R"(<numFmt numFmtId="164" formatCode="[$-410]dd\ mmmm\ yyyy"/>)"
               R"(<numFmt numFmtId="165" formatCode="0.00&quot; days&quot;"/>)"
               R"(<numFmt numFmtId="166" formatCode="[Red]#,##0"/>)"
               R"(<numFmt numFmtId="167" formatCode="yyyy-mm-dd"/>)",
               R"(<xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="167"/>)")
        << QStringList{"D:12/03/1985|N:31118|N:31118|D:12/03/1985"} << 0;
    // 29656 + 1462 = 31118, the number the same date has in the 1900 system.
    QTest::newRow("xlsx 1904 dates, Excel's 29/02/1900 in the 1900 system")
        << Xlsx(R"(<row r="1"><c r="A1" s="1"><v>29656</v></c></row>)", {}, {},
                R"(<xf numFmtId="14"/>)", true)
        << QStringList{"D:12/03/1985"} << 0;
    // Excel counts a 29 February 1900 that never was, as day 60. It must be kept as such, and 61
    // must be 1 March, or the dates after it would be off by one.
    QTest::newRow("xlsx 29/02/1900")
        << Xlsx(R"(<row r="1"><c r="A1" s="1"><v>60</v></c><c r="B1" s="1"><v>61</v></c></row>)",
                {}, {}, R"(<xf numFmtId="14"/>)")
        << QStringList{"D:29/02/1900|D:01/03/1900"} << 0;
    // Rows 1 and 3 and cell A2 are not in the XML, yet keep their places. G2 has a formula but no
    // cached value, so it counts as empty and the row ends at E2.
    QTest::newRow("xlsx formulas by cached value, booleans, errors, gaps, other sheets")
        << Xlsx(
               R"(<row r="2"><c r="B2"><f>1+1</f><v>2</v></c><c r="C2" t="str"><f>A1</f><v>x</v></c>)"
               R"(<c r="D2" t="b"><v>1</v></c><c r="E2" t="e"><f>1/0</f><v>#DIV/0!</v></c>)"
               R"(<c r="G2"><f>A1</f></c></row><row r="4"><c r="A4"><v>1E-3</v></c></row>)",
               {}, {}, {}, false, 2)
        << QStringList{"", "_:|N:2|T:x|B:VERO|E:#DIV/0!", "", "N:0.001"} << 2;
    // .ods
    QTest::newRow("ods value types")
        << Ods("<table:table-row>" +
                   Cella(R"(office:value-type="string")", "<text:p>00118</text:p>") +
                   Cella(R"(office:value-type="float" office:value="3.5")",
                         "<text:p>3,5</text:p>") +
                   Cella(R"(office:value-type="date" office:date-value="1985-03-12")") +
                   Cella(R"(office:value-type="date" office:date-value="1985-03-12T10:20:30")") +
                   Cella(R"(office:value-type="time" office:time-value="PT36H30M00S")") +
                   Cella(R"(office:value-type="boolean" office:boolean-value="false")") +
                   Cella(
                       R"(table:formula="of:=1/0" office:value-type="float" office:value="0" calcext:value-type="error")",
                       "<text:p>#DIV/0!</text:p>") +
                   Cella(R"(office:value-type="percentage" office:value="0.25")") +
                   "</table:table-row>",
               {}, 1)
        << QStringList{"T:00118|N:3.5|D:12/03/1985|d:12/03/1985 "
                       "10:20:30|O:36:30|B:FALSO|E:#DIV/0!|N:0.25"}
        << 1;
    // Repeated empty cells and rows count only when something follows: the two after the a's stay,
    // the 16000 at the end of the row and the 1048000 last rows go. In the text, the two typed
    // spaces collapse into one and text:s adds two, which makes three before y; a second paragraph
    // starts a new line.
    QTest::newRow("ods repeated cells and rows, an empty row among others, spaces")
        << Ods("<table:table-row>" +
               Cella(R"(office:value-type="string" table:number-columns-repeated="3")",
                     "<text:p>a</text:p>") +
               R"(<table:table-cell table:number-columns-repeated="2"/>)" +
               Cella(R"(office:value-type="string")",
                     "<text:p><text:s/>x  <text:s "
                     "text:c=\"2\"/>y<text:tab/>z</text:p><text:p>due</text:p>") +
               R"(<table:table-cell table:number-columns-repeated="16000"/></table:table-row>)"
               R"(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>)"
               "<table:table-row table:number-rows-repeated=\"2\">" +
               Cella(R"(office:value-type="float" office:value="7")") +
               "</table:table-row>"
               R"(<table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>)")
        << QStringList{"T:a|T:a|T:a|_:|_:|T: x   y\tz\ndue", "", "", "N:7", "N:7"} << 0;
}

void TestFoglio::leggeCartelleFatteAMano()
{
    QFETCH(QByteArray, dati);
    QFETCH(QStringList, righe);
    QFETCH(int, altri);
    Foglio foglio;
    QVERIFY2(Leggi(foglio, dati), qPrintable(foglio.Errore()));
    QCOMPARE(Descrivi(foglio), righe);
    QCOMPARE(foglio.AltriFogli(), altri);
    QCOMPARE(foglio.Nome(), QStringLiteral("Elenco"));

    // Written back and read again: the same cells, the same formats.
    ScrittoreFoglio scrittore(foglio);
    // Read from the writer's bytes, so a difference may come from either side; the comparisons
    // above have already settled that the first reading is right.
    Foglio riletto;
    QCOMPARE(Riletto(scrittore, riletto), righe);
    QCOMPARE(riletto.Tipo(), foglio.Tipo());
    QCOMPARE(riletto.Nome(), foglio.Nome());
    // Only the sheet that was read is written, whatever the number of others in the source.
    QCOMPARE(riletto.AltriFogli(), 0);
    // Descrivi shows neither the raw number nor the format code, so these are compared cell by
    // cell. The bounds of foglio fit riletto too, since the rows were found equal above.
    for (qsizetype r = 0; r < foglio.Righe(); ++r)
        for (int c = 0; c < foglio.ColonneRiga(r); ++c) {
            QCOMPARE(riletto.Valore(r, c), foglio.Valore(r, c));
            // A date without a date format gets one.
            if (!foglio.Formato(r, c).isEmpty())
                QCOMPARE(riletto.Formato(r, c), foglio.Formato(r, c));
        }
}

// The reason is a piece of the message, in the user's language. Rewording an error of the reader
// or of the zip code means changing it here as well.
void TestFoglio::rifiutaConUnMotivo_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("motivo");

    // A workbook that is valid, so the truncated and damaged cases made from it fail only for what
    // is done to them.
    const QByteArray buono = Xlsx(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    QByteArray danneggiato = buono;
    // The middle of the packed sheet: its bytes no longer inflate to their CRC.
    const qsizetype foglio = danneggiato.indexOf("xl/worksheets/sheet1.xml");
    // The first match is the name in the entry's own header, before the copy in the directory at
    // the end. The name is 24 characters long, so 30 is 6 bytes past it, in the packed data. XOR
    // with a value other than zero changes each of the ten bytes for certain.
    for (qsizetype i = foglio + 30; i < foglio + 40 && i < danneggiato.size(); ++i)
        danneggiato[i] = char(danneggiato[i] ^ 0x5A);

    QTest::newRow("empty") << QByteArray() << "il file è vuoto";
    QTest::newRow("a CSV") << QByteArray("cognome;nome\nRossi;Mario\n") << "non è un archivio zip";
    // 512 bytes in all, so the file is recognised by its first bytes and not refused as too short.
    QTest::newRow("an old .xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                        QByteArray(504, '\0')
                                 << "Excel 97-2003";
    // The directory of a zip is at its end, so the first half has lost it.
    QTest::newRow("truncated") << buono.left(buono.size() / 2) << "troncato";
    QTest::newRow("damaged") << danneggiato << "la voce xl/worksheets/sheet1.xml";
    QTest::newRow("a zip of other files")
        << Archivio({{"leggimi.txt", "ciao"}}) << "non un file .xlsx né .ods";
    // A zip in good order with a readable content.xml: only the mimetype makes it refused.
    QTest::newRow("a text document")
        << Ods({}, {}, 0, "application/vnd.oasis.opendocument.text") << "non un foglio di calcolo";
    QTest::newRow("xlsx without its sheet")
        << Archivio({{"[Content_Types].xml", Tipi}, {"_rels/.rels", RelazioniPacchetto}})
        << "manca la parte xl/workbook.xml";
    // The zip is whole and the c element is never closed, so the error comes from the XML of the
    // sheet.
    QTest::newRow("not XML") << Xlsx("<row><c><v>1</v></row>") << "non è XML valido";
    // 64 << 20 is 67108864 bytes, all alike, which level 9 packs into very little. The refusal is
    // for the ratio, as the message says, not for the spaces being no XML.
    QTest::newRow("a bomb: 64 MiB of spaces packed hard")
        << Archivio({{"[Content_Types].xml", Tipi}, {"xl/workbook.xml", QByteArray(64 << 20, ' ')}},
                    9)
        << "nessun foglio di calcolo si comprime tanto";
    // Rows and columns are each at the limit of a sheet, not over it, but together they are
    // 1048576 * 16384, more than 17 thousand million cells from one short element. The total must
    // be checked before the cells are made.
    QTest::newRow("a bomb of repeated rows")
        << Ods(R"(<table:table-row table:number-rows-repeated="1048576">)" +
               Cella(
                   R"(office:value-type="float" office:value="1" table:number-columns-repeated="16384")") +
               "</table:table-row>")
        << "troppe";
    // One more than the 1048576 rows of a sheet.
    QTest::newRow("a row beyond the last")
        << Xlsx(R"(<row r="1048577"><c><v>1</v></c></row>)") << "oltre l'ultima di un foglio";
    // XFD is column 16384, so XFE is the first one outside.
    QTest::newRow("a column beyond XFD")
        << Xlsx(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)") << "oltre l'ultima colonna";
    // The same limit reached by repetition, with no column name to check: 16385 cells are one too
    // many.
    QTest::newRow("ods cells beyond XFD")
        << Ods("<table:table-row>" +
               Cella(
                   R"(office:value-type="float" office:value="1" table:number-columns-repeated="16385")") +
               "</table:table-row>")
        << "oltre l'ultima colonna";
    // The table of shared strings is empty here, so index 3 points to nothing.
    QTest::newRow("a shared string that is not there")
        << Xlsx(R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)") << "testo condiviso";
    // Numbers in the XML have a point whatever the language of the user; a comma must not be read
    // as 1 or as 15.
    QTest::newRow("a number that is not one")
        << Xlsx(R"(<row r="1"><c r="A1"><v>1,5</v></c></row>)") << "non ha un numero valido";
}

// After a failure the sheet has no rows, so a caller cannot take a half-read list for a whole one.
void TestFoglio::rifiutaConUnMotivo()
{
    QFETCH(QByteArray, dati);
    QFETCH(QString, motivo);
    Foglio foglio;
    QVERIFY(!Leggi(foglio, dati));
    QVERIFY2(foglio.Errore().contains(motivo), qPrintable(foglio.Errore()));
    QCOMPARE(foglio.Righe(), 0);
}

// One dated cell is enough: the test grows the sheet through the writer, which keeps this first
// row and its format.
void TestFoglio::piuFiliLeggonoEScrivonoLoStesso_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::newRow("xlsx") << Xlsx(R"(<row r="1"><c r="A1" s="1"><v>31118</v></c></row>)", {}, {},
                                  R"(<xf numFmtId="14"/>)");
    QTest::newRow("ods") << Ods(
        "<table:table-row>" + Cella(R"(office:value-type="date" office:date-value="1985-03-12")") +
        "</table:table-row>");
}

// A sheet of 20 000 rows, read and written by one thread and by several
// (each taking the least stretch they may), gives the same cells.
void TestFoglio::piuFiliLeggonoEScrivonoLoStesso()
{
    QFETCH(QByteArray, dati);
    Foglio piccolo;
    QVERIFY(Leggi(piccolo, dati));
    ScrittoreFoglio grande(piccolo);
    // With row 0 of the source these make 20000. The second column moves from 1 to 5 and is left
    // out every seventh row: row 8 has it in column 4, row 7 not at all. Stretches cut at any
    // point thus hold rows of different shape, with gaps, accents and outer spaces.
    for (qsizetype r = 1; r < 20000; ++r) {
        grande.Imposta(r, 0, QStringLiteral("riga %1 ànno").arg(r));
        if (r % 7 != 0)
            grande.Imposta(r, 1 + r % 5, std::string_view("  x  "));
        if (r % 11 == 0)
            grande.Evidenzia(r, Evidenza::Avviso);
    }
    // The result of one writing thread is the reference for the two comparisons below.
    grande.lavoratori = 1;
    Foglio unoSolo;
    const QStringList atteso = Riletto(grande, unoSolo);
    // A failure in Riletto would give a list of one line, and two equal failures would then pass
    // for equal sheets.
    QCOMPARE(atteso.size(), 20000);

    // The writer changes first, with the reader left at its defaults. 20000 rows hold 19 whole
    // stretches of 1024, so the minimum does not keep the four threads from being used.
    grande.lavoratori = 4;
    grande.righePerLavoratore = 1024;
    Foglio scrittoDaPiu;
    QCOMPARE(Riletto(grande, scrittoDaPiu), atteso);

    Foglio lettoDaPiu;
    // Now the reader is divided as well. Both values must be set before Leggi, which is where they
    // count.
    lettoDaPiu.lavoratori = 4;
    lettoDaPiu.bytePerLavoratore = 4096;
    QVERIFY(Leggi(lettoDaPiu, grande.Contenuto()));
    QCOMPARE(Descrivi(lettoDaPiu), atteso);
}

void TestFoglio::celleImpostate()
{
    Foglio foglio;
    QVERIFY(Leggi(foglio, Xlsx(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c></row>)"
                               R"(<row r="2"><c r="A2"><v>3</v></c></row>)")));
    ScrittoreFoglio scrittore(foglio);
    scrittore.Imposta(0, 1, "sostituita");
    scrittore.Imposta(1, 0, ""); // the sheet's cell taken away
    scrittore.Imposta(0, 3, "prima");
    scrittore.Imposta(0, 3, "di nuovo"); // set again: the last one counts
    scrittore.Imposta(4, 0, "oltre");
    scrittore.Imposta(3, 5, ""); // empty beyond the sheet: nothing
    scrittore.Evidenzia(2, Evidenza::Errore);
    scrittore.Evidenzia(2, Evidenza::Nessuna);
    // Row 4 is the last one set, so 5 rows. The empty text at row 3, column 5 does not widen the
    // sheet: the last column in use is 3, hence 4.
    QCOMPARE(scrittore.Righe(), 5);
    QCOMPARE(scrittore.Colonne(), 4);
    Foglio riletto;
    // Row 1 had only A2, now taken away, and remains as an empty row. Column 2 of the first row
    // was never set and shows as a gap. The mark given and withdrawn on row 2 leaves no cell
    // behind.
    QCOMPARE(Riletto(scrittore, riletto),
             (QStringList{"N:1|T:sostituita|_:|T:di nuovo", "", "", "", "T:oltre"}));

    // Rows count from 0, so MassimoRighe is the first index outside. Imposta returns nothing: the
    // error comes out when the contents are asked for, which are then empty.
    scrittore.Imposta(Foglio::MassimoRighe, 0, "troppo in basso");
    QVERIFY(scrittore.Contenuto().isEmpty());
    QVERIFY2(scrittore.Errore().contains(u"fuori dai limiti"), qPrintable(scrittore.Errore()));
}

void TestFoglio::salvaInUnPasso()
{
    Foglio foglio;
    QVERIFY(Leggi(foglio, Ods("<table:table-row>" +
                              Cella(R"(office:value-type="string")", "<text:p>a</text:p>") +
                              "</table:table-row>")));
    ScrittoreFoglio scrittore(foglio);
    const QString percorso = cartella_.filePath(QStringLiteral("elenco.ods"));
    QFile vecchio(percorso);
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("il file di prima");
    // Closed before saving, so the old text is on disk and no open handle stands in the way of
    // replacing the file, which Windows would refuse.
    vecchio.close();
    QVERIFY2(scrittore.Salva(percorso), qPrintable(scrittore.Errore()));
    Foglio riletto;
    QVERIFY2(riletto.Leggi(percorso), qPrintable(riletto.Errore()));
    QCOMPARE(Descrivi(riletto), QStringList{"T:a"});
    // The pattern would also show a temporary file named after the destination, had one been left
    // beside it.
    QCOMPARE(QDir(cartella_.path()).entryList({QStringLiteral("elenco*")}, QDir::Files),
             QStringList{"elenco.ods"});

    // A folder that is a file: nothing written, a reason given.
    const QString impossibile = percorso + QStringLiteral("/dentro.ods");
    // percorso is a file, so nothing can be created under it. The message must name the path, and
    // the workbook saved before must still open.
    QVERIFY(!scrittore.Salva(impossibile));
    QVERIFY2(scrittore.Errore().contains(impossibile), qPrintable(scrittore.Errore()));
    QVERIFY(riletto.Leggi(percorso));
}

// Runs with a QCoreApplication, so no display is needed. The .moc must be included because a class
// with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFoglio)
#include "tst_foglio.moc"
