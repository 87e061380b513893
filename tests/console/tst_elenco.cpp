/*
 * Runs Elenco on lists held in memory and compares what it writes, counts and reports with exact
 * expected values. For delimited text, a test passes its bytes to esegui, which builds the places
 * and the Elenco, lets the test adjust it through a callback, and returns output, counts and error
 * together. The table-driven tests get their inputs from the function of the same name ending in
 * _data, and In re-encodes text for the encoding test. The workbook test drives Elenco directly,
 * because its input is a Foglio that must first be read and its output a workbook that has to be
 * read back.
 */
#include "cartelleprova.h"
#include "elenco.h"
#include "foglio.h"
#include "luoghiprova.h"

#include <QBuffer>
#include <QTest>

#include <atomic>
#include <functional>

using namespace sorvelo;

namespace {

// One run of Elenco on bytes in memory.
struct Esecuzione
{
    // Starts as false, so a result nobody filled in cannot pass for a successful run.
    bool riuscita = false;
    QByteArray scritto;
    RiepilogoElenco riepilogo;
    QString errore;
};

// The input is taken by value, so the buffer below reads from a copy that lives as long as the
// run. The callback is applied after the block size is set and before Esegui, so it can change any
// public setting, the block size included; an empty callback is skipped, since calling an empty
// std::function throws.
Esecuzione esegui(QByteArray ingresso, int righePerBlocco = 4096,
                  const std::function<void(Elenco &)> &prepara = {})
{
    // The date handed over is fixed, not the current one, so this argument cannot make the
    // expected lines change from one day to the next.
    const ElencoComuni luoghi(LuoghiProva());
    Elenco elenco(luoghi, QDate(2026, 6, 1));
    elenco.righePerBlocco = righePerBlocco;
    if (prepara)
        prepara(elenco);
    QBuffer in(&ingresso);
    in.open(QIODevice::ReadOnly);
    Esecuzione e;
    // QBuffer writes straight into the array it is given, so e.scritto already holds the output
    // when Esegui returns, with nothing to flush. This also holds for a failed run, which is how
    // tests check that a refused list leaves no output at all.
    QBuffer out(&e.scritto);
    out.open(QIODevice::WriteOnly);
    e.riuscita = elenco.Esegui(in, out, e.riepilogo, e.errore);
    return e;
}

} // namespace

// QTest runs each private slot as a test, and a slot named like another plus _data is called first
// to fill its table. A renamed test therefore needs its _data function renamed with it, or its
// QFETCH calls find no data.
class TestElenco : public QObject
{
    Q_OBJECT

private slots:
    void elenco_data();
    void elenco();
    void colonneMancanti_data();
    void colonneMancanti();
    void intestazioni_data();
    void intestazioni();
    void ancoraSulRisultato();
    void codifiche_data();
    void codifiche();
    void righeStrane_data();
    void righeStrane();
    void righeConMotivo_data();
    void righeConMotivo();
    void colonneScelte();
    void fermato();
    void cartella();
};

void TestElenco::elenco_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QByteArray>("atteso");
    QTest::addColumn<qint64>("calcolate");
    QTest::addColumn<qint64>("conMotivo");

    // Twelve rows hold text: five get a code and seven a reason, while the blank line is copied
    // and not counted. A woman's day is written plus 40, so the 5th gives 45 and the 30th gives
    // 70. Castro shows the birth date narrowing places of the same name: 1960 leaves one, 1990
    // leaves two and asks for the province. The last input line has no line end, but its output
    // line does.
    QTest::newRow("semicolons, awkward rows")
        << QByteArray("cognome;nome;data_nascita;sesso;luogo;provincia\n"
                      "\"D'Amico; detto \"\"Tot\xC3\xB2\"\"\";Anna;1990-01-05;f;milano;\n"
                      "\n"
                      "Bianchi;Gianfranco;01/07/1970;M;CANTU';\n"
                      "Verdi;Luca;02/02/1980;M;Calliano;\n"
                      "Verdi;Luca;02/02/1980;M;Calliano;tn\n"
                      "Gallo;Pietro;20/05/1960;M;Castro;\n"
                      "Gallo;Pietro;20/05/1990;M;Castro;\n"
                      "Neri;Carla;15/06/2025;F;Alano di Piave;\n"
                      "Dubois;Claire;30/11/1975;F;Z110;\n"
                      "Bassi;Ugo;31/02/1980;M;Roma;\n"
                      "Bassi;Ugo;01/02/1980;X;Roma;\n"
                      "Bassi;Ugo;01/02/1980;M;Atlantide;\n"
                      ";Ugo;01/02/1980;M;Roma;")
        << QByteArray(
               "cognome;nome;data_nascita;sesso;luogo;provincia;codice_fiscale;esito\n"
               "\"D'Amico; detto \"\"Tot\xC3\xB2\"\"\";Anna;1990-01-05;f;milano;;"
               "DMCNNA90A45F205P;\n"
               "\n"
               "Bianchi;Gianfranco;01/07/1970;M;CANTU';;BNCGFR70L01B639L;\n"
               "Verdi;Luca;02/02/1980;M;Calliano;;;luogo Calliano presente in pi\xC3\xB9 province "
               "(AT, TN): indicare la provincia\n"
               "Verdi;Luca;02/02/1980;M;Calliano;tn;VRDLCU80B02B419W;\n"
               "Gallo;Pietro;20/05/1960;M;Castro;;GLLPTR60E20C337C;\n"
               "Gallo;Pietro;20/05/1990;M;Castro;;;luogo Castro presente in pi\xC3\xB9 province "
               "(BG, LE): indicare la provincia\n"
               "Neri;Carla;15/06/2025;F;Alano di Piave;;;luogo Alano di Piave non valido alla "
               "data di nascita\n"
               "Dubois;Claire;30/11/1975;F;Z110;;DBSCLR75S70Z110I;\n"
               "Bassi;Ugo;31/02/1980;M;Roma;;;data_nascita non valida: 31/02/1980\n"
               "Bassi;Ugo;01/02/1980;X;Roma;;;sesso non valido: X (M o F)\n"
               "Bassi;Ugo;01/02/1980;M;Atlantide;;;luogo non trovato: Atlantide\n"
               ";Ugo;01/02/1980;M;Roma;;;cognome vuoto\n")
        << qint64(5) << qint64(7);

    // The mark and the CRLF ends come back, and only esito is added because the code column
    // exists. Two codes match although written differently: H50M is H501 with its last digit
    // replaced by a letter, as the code's rules allow for namesakes, with its own control
    // character B; the other has a leading blank and small letters, which stay as they were.
    // Matching rows count as calculated, hence three: two matches and the empty cell filled in.
    QTest::newRow("commas, mark, CRLF, existing codes")
        << QByteArray("\xEF\xBB\xBF"
                      "Cognome,Nome,Data_Nascita,Sesso,Luogo,Codice_Fiscale\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma,RSSMRA85C12H50MB\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma, rssmra85c12h501j\r\n"
                      "Rossi,Maria,12/03/1985,F,Roma,RSSMRA85C12H501J\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma,RSSMRA85C12H501K\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma,\r\n")
        << QByteArray("\xEF\xBB\xBF"
                      "Cognome,Nome,Data_Nascita,Sesso,Luogo,Codice_Fiscale,esito\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma,RSSMRA85C12H50MB,corrisponde\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma, rssmra85c12h501j,corrisponde\r\n"
                      "Rossi,Maria,12/03/1985,F,Roma,RSSMRA85C12H501J,codice_fiscale diverso da "
                      "quello calcolato RSSMRA85C52H501N (sesso)\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma,RSSMRA85C12H501K,codice_fiscale non valido: "
                      "carattere di controllo errato (atteso J) (calcolato RSSMRA85C12H501J)\r\n"
                      "Rossi,Mario,12/03/1985,M,Roma,RSSMRA85C12H501J,\r\n")
        << qint64(3) << qint64(2);

    // Ò counts as O, and a surname too short is filled with X, so Fò gives FOX. Ö is read as OE:
    // Öz has the consonant Z, then the vowels O and E, giving ZOE. Ç is read as C, so Çelik gives
    // CLK. The literal is cut before "elik" because e is a hex digit and would otherwise be taken
    // into the escape \x87.
    QTest::newRow("letters the tax registry reads")
        << QByteArray("cognome;nome;data_nascita;sesso;luogo\n"
                      "F\xC3\xB2;No\xC3\xA8;12/03/1985;M;Roma\n"
                      "\xC3\x96z;\xC3\x87"
                      "elik;1990-01-05;F;Milano\n")
        << QByteArray("cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
                      "F\xC3\xB2;No\xC3\xA8;12/03/1985;M;Roma;FOXNOE85C12H501F;\n"
                      "\xC3\x96z;\xC3\x87"
                      "elik;1990-01-05;F;Milano;ZOECLK90A45F205U;\n")
        << qint64(2) << qint64(0);

    // The new columns keep their place whatever the length of the row. The four-field row is
    // filled up with two empty fields before the empty code and the reason; in the eight-field row
    // the first six stay put, code and esito follow, and the surplus "nota" and "altra" move
    // behind them, so no value is lost.
    QTest::newRow("rows shorter and longer than the header")
        << QByteArray("cognome;nome;data_nascita;sesso;luogo;provincia\n"
                      "Rossi;Mario;12/03/1985;M\n"
                      "Rossi;Mario;12/03/1985;M;Roma;;nota;altra\n"
                      "Rossi;Mario;12/03/1985;M;Roma;\n")
        << QByteArray("cognome;nome;data_nascita;sesso;luogo;provincia;codice_fiscale;esito\n"
                      "Rossi;Mario;12/03/1985;M;;;;4 campi invece di 6\n"
                      "Rossi;Mario;12/03/1985;M;Roma;;;8 campi invece di 6;nota;altra\n"
                      "Rossi;Mario;12/03/1985;M;Roma;;RSSMRA85C12H501J;\n")
        << qint64(1) << qint64(2);

    // The open quote is in the last column, so the row still has its six fields and its code is
    // written. It counts among the rows with a reason all the same, not among the calculated ones:
    // one and one.
    QTest::newRow("columns in another order, a quote never closed")
        << QByteArray("luogo,sesso,data_nascita,nome,cognome,note\n"
                      "Roma,M,12/03/1985,Mario,Rossi,\"a, b\"\n"
                      "Roma,M,12/03/1985,Mario,Rossi,\"aperta\n")
        << QByteArray("luogo,sesso,data_nascita,nome,cognome,note,codice_fiscale,esito\n"
                      "Roma,M,12/03/1985,Mario,Rossi,\"a, b\",RSSMRA85C12H501J,\n"
                      "Roma,M,12/03/1985,Mario,Rossi,aperta,RSSMRA85C12H501J,"
                      "virgolette non chiuse dalla riga 3\n")
        << qint64(1) << qint64(1);
}

void TestElenco::elenco()
{
    QFETCH(QByteArray, ingresso);
    QFETCH(QByteArray, atteso);
    // One block, then blocks of one and two rows, which the two threads share:
    // the same lines, in the same order, and the same counts.
    for (const int righePerBlocco : {4096, 1, 2}) {
        const Esecuzione e = esegui(ingresso, righePerBlocco);
        QVERIFY2(e.riuscita, qPrintable(e.errore));
        // Line by line, so that a failure names the line that differs.
        QCOMPARE(QString::fromUtf8(e.scritto).split(u'\n'), QString::fromUtf8(atteso).split(u'\n'));
        // QTEST compares with the column of that name in the current table row, and the types must
        // agree, which is why the columns are declared as qint64.
        QTEST(e.riepilogo.calcolate, "calcolate");
        QTEST(e.riepilogo.conMotivo, "conMotivo");
        // The two counts must not overlap or leave a row out. Blank lines are outside lette: the
        // first table row has thirteen lines after the header, one of them blank, and 5 + 7 = 12.
        QCOMPARE(e.riepilogo.lette, e.riepilogo.calcolate + e.riepilogo.conMotivo);
    }
}

void TestElenco::colonneMancanti_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QString>("errore");

    // One missing column takes the singular wording, several take the plural with the names in a
    // fixed order. The header and the separator found are quoted in the message, so a wrongly
    // guessed separator shows at once.
    QTest::newRow("one") << QByteArray("cognome;nome;sesso;luogo\nRossi;Mario;M;Roma\n")
                         << "manca la colonna data_nascita (intestazione letta: "
                            "\"cognome;nome;sesso;luogo\", separatore \";\")";
    // Province and code are also absent here but not listed: only the five columns needed to
    // calculate a code are required.
    QTest::newRow("several") << QByteArray("cognome,nome\nRossi,Mario\n")
                             << "mancano le colonne data_nascita, sesso, luogo (intestazione "
                                "letta: \"cognome,nome\", separatore \",\")";
    QTest::newRow("empty file") << QByteArray()
                                << QString::fromUtf8("il file è vuoto, senza intestazione");
}

void TestElenco::intestazioni_data()
{
    QTest::addColumn<QByteArray>("intestazione");

    // Each heading line names the same seven columns in the same order, because intestazioni()
    // puts one fixed data row under it. A new line here must keep that order.
    QTest::newRow("as the output writes them")
        << QByteArray("cognome;nome;data_nascita;sesso;luogo;provincia;codice_fiscale");
    QTest::newRow("words, capitals, accents")
        << QByteArray("Cognome;Nome;Data di nascita;Sesso;Luogo di nascita;Prov.;Codice Fiscale");
    QTest::newRow("as Italian forms have them")
        << QByteArray("COGNOME;NOME;DATA_NASCITA;GENERE;COMUNE DI NASCITA;PR;CF");
    QTest::newRow("dots and blanks") << QByteArray(" Cognome ;Nome;Data nascita;Sesso;Comune;"
                                                   "Provincia di nascita;Cod. fiscale");
}

// The columns found whatever the heading: a wrong code in the code column is
// compared, never ignored.
void TestElenco::intestazioni()
{
    QFETCH(QByteArray, intestazione);
    // The code ends in K where J is right. Were the code heading not recognised, a new column with
    // a calculated code would be added and the comparison below would fail.
    const Esecuzione e = esegui(intestazione + "\nRossi;Mario;12/03/1985;M;Roma;RM;"
                                               "RSSMRA85C12H501K\n");
    QVERIFY2(e.riuscita, qPrintable(e.errore));
    QCOMPARE(e.scritto, intestazione + ";esito\nRossi;Mario;12/03/1985;M;Roma;RM;"
                                       "RSSMRA85C12H501K;codice_fiscale non valido: carattere di "
                                       "controllo errato (atteso J) (calcolato "
                                       "RSSMRA85C12H501J)\n");
}

// A list computed again: its codice_fiscale and esito columns taken up, not
// added again, the codes compared, the empty ones filled in.
void TestElenco::ancoraSulRisultato()
{
    const Esecuzione prima = esegui("cognome;nome;data_nascita;sesso;luogo\n"
                                    "Rossi;Mario;12/03/1985;M;Roma\n"
                                    "Rossi;Mario;12/03/1985;M;Atlantide\n");
    QVERIFY(prima.riuscita);
    // The first row now has a code to compare, so its empty esito becomes "corrisponde". The
    // reason in the second row is written afresh in the same column, not appended to the old one.
    const Esecuzione dopo = esegui(prima.scritto);
    QVERIFY2(dopo.riuscita, qPrintable(dopo.errore));
    QCOMPARE(dopo.scritto, QByteArray("cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
                                      "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J;corrisponde\n"
                                      "Rossi;Mario;12/03/1985;M;Atlantide;;luogo non trovato: "
                                      "Atlantide\n"));
    QCOMPARE(dopo.riepilogo.calcolate, 1);
    QCOMPARE(dopo.riepilogo.conMotivo, 1);
}

namespace {

// Text of the tests in another encoding: "ù", "ò", "è" and "’" as
// Windows-1252 has them, or UTF-16 with its mark.
QByteArray In(const QByteArray &utf8, const QString &codifica)
{
    if (codifica == u"UTF-8")
        return utf8;
    if (codifica == u"UTF-8 con BOM")
        return "\xEF\xBB\xBF" + utf8;
    // Just these four characters are converted. Any other accented letter added to the test text
    // would stay as two UTF-8 bytes and needs a replacement of its own here.
    if (codifica == u"Windows-1252")
        return QByteArray(utf8)
            .replace("\xC3\xB9", "\xF9")
            .replace("\xC3\xB2", "\xF2")
            .replace("\xC3\xA8", "\xE8")
            .replace("\xE2\x80\x99", "\x92");
    const QString testo = QString::fromUtf8(utf8);
    // Any name not handled above and other than UTF-16LE ends up as big-endian, so a new encoding
    // needs its own branch before this point.
    QByteArray utf16 = codifica == u"UTF-16LE" ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    // The bytes are put in order by hand, so the result does not depend on the machine. "’" is
    // U+2019: alto is 0x20 and basso 0x19, written 19 20 in little-endian and 20 19 in big-endian.
    // Appending single chars matters, since the high byte of plain letters is zero and would end a
    // C string.
    for (const QChar c : testo) {
        const char alto = char(c.unicode() >> 8), basso = char(c.unicode() & 0xFF);
        if (codifica == u"UTF-16LE")
            utf16 += basso, utf16 += alto;
        else
            utf16 += alto, utf16 += basso;
    }
    return utf16;
}

} // namespace

void TestElenco::codifiche_data()
{
    QTest::addColumn<QString>("codifica");
    QTest::addColumn<QByteArray>("separatore");
    QTest::addColumn<QByteArray>("fineRiga");

    // Five encodings, three separators and two line ends make 30 table rows. QTest stores a
    // streamed const char* as a QString, which suits the first column; the other two are declared
    // as QByteArray and need the explicit conversion.
    for (const char *codifica : {"UTF-8", "UTF-8 con BOM", "Windows-1252", "UTF-16LE", "UTF-16BE"})
        for (const char *separatore : {";", ",", "\t"})
            for (const char *fineRiga : {"\n", "\r\n"})
                QTest::addRow("%s, %s, %s", codifica, *separatore == '\t' ? "tab" : separatore,
                              fineRiga[0] == '\r' ? "CRLF" : "LF")
                    << codifica << QByteArray(separatore) << QByteArray(fineRiga);
}

// A list in each encoding, separator and line end that spreadsheets save
// comes back in the same, its accents read right.
void TestElenco::codifiche()
{
    QFETCH(QString, codifica);
    QFETCH(QByteArray, separatore);
    QFETCH(QByteArray, fineRiga);
    // Separators and line ends are replaced while the text is still UTF-8, where each is one byte;
    // after encoding to UTF-16 a one-byte replacement would break the two-byte units. The values
    // must hold no semicolon, comma or tab of their own, as they are not quoted.
    const auto testo = [&](QByteArray utf8) {
        return In(utf8.replace(";", separatore).replace("\n", fineRiga), codifica);
    };
    // The typographic apostrophe in D’Amico is left out of the code like the plain one, giving
    // DMC. The literal is cut after \x99 because A is a hex digit.
    const Esecuzione e = esegui(testo("cognome;nome;data_nascita;sesso;luogo\n"
                                      "Bianchi;Gianfranco;01/07/1970;M;Cant\xC3\xB9\n"
                                      "F\xC3\xB2;No\xC3\xA8;12/03/1985;M;Roma\n"
                                      "D\xE2\x80\x99"
                                      "Amico;Anna;05/01/1990;F;Milano\n"));
    QVERIFY2(e.riuscita, qPrintable(e.errore));
    QCOMPARE(e.scritto, testo("cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
                              "Bianchi;Gianfranco;01/07/1970;M;Cant\xC3\xB9;BNCGFR70L01B639L;\n"
                              "F\xC3\xB2;No\xC3\xA8;12/03/1985;M;Roma;FOXNOE85C12H501F;\n"
                              "D\xE2\x80\x99"
                              "Amico;Anna;05/01/1990;F;Milano;DMCNNA90A45F205P;\n"));
}

void TestElenco::righeStrane_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QByteArray>("atteso");

    const QByteArray testa = "cognome;nome;data_nascita;sesso;luogo\n";
    const QByteArray rossi = "Rossi;Mario;12/03/1985;M;Roma";
    const QByteArray calcolato = rossi + ";RSSMRA85C12H501J;\n";
    QTest::newRow("Excel's sep= line, kept")
        << "sep=;\n" + testa + rossi + "\n"
        << "sep=;\ncognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n" + calcolato;
    // The quote is closed at the end of its own line, so the 20 rows after it are calculated. What
    // it enclosed becomes a single value, written quoted because it contains separators. The row
    // then has two fields instead of five, but the reason given is the open quote, not the field
    // count.
    QTest::newRow("a stray quote swallows no row")
        << testa + "Rossi;\"Mario;12/03/1985;M;Roma\n" + (rossi + "\n").repeated(20)
        << "cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
           "Rossi;\"Mario;12/03/1985;M;Roma\";;;;;virgolette non chiuse dalla riga 2\n" +
               calcolato.repeated(20);
    // 2 << 20 is 2,097,152 bytes, twice the limit of 1 MiB. None of the values of such a line are
    // copied, not even the readable ones at its start: five empty fields and an empty code precede
    // the reason, and reading resumes at the next line.
    QTest::newRow("a line of more than a MiB")
        << testa + rossi + QByteArray(2 << 20, 'x') + "\n" + rossi + "\n"
        << "cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
           ";;;;;;riga 2 di oltre 1 MiB, non letta\n" +
               calcolato;
    // The blank line before the header is kept too, so the header need not be on the first line.
    QTest::newRow("empty lines stay") << "\n" + testa + "\n" + rossi + "\n\n"
                                      << "\ncognome;nome;data_nascita;sesso;luogo;codice_fiscale;"
                                         "esito\n\n" +
                                             calcolato + "\n";
}

void TestElenco::righeStrane()
{
    QFETCH(QByteArray, ingresso);
    const Esecuzione e = esegui(ingresso);
    QVERIFY2(e.riuscita, qPrintable(e.errore));
    QTEST(e.scritto, "atteso");
}

void TestElenco::righeConMotivo_data()
{
    QTest::addColumn<int>("righePerBlocco");
    QTest::newRow("a row a block") << 1;
    QTest::newRow("one block") << 4096;
}

// The rows with a reason handed over in order, each with the line it starts
// on as the file counts them (empty lines and a value over two lines
// included), its values and its reason; counted by kind.
void TestElenco::righeConMotivo()
{
    QFETCH(int, righePerBlocco);
    QList<RigaConMotivo> righe;
    const Esecuzione e = esegui("cognome;nome;data_nascita;sesso;luogo;codice_fiscale\n"
                                "Rossi;Mario;12/03/1985;M;Roma;\n"
                                "\n"
                                "Rossi;Mario;12/03/1985;M;Atlantide;\n"
                                "\"Ros\nsi\";Mario;12/03/1985;X;Roma;\n"
                                "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J\n"
                                "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501K\n"
                                "Rossi;Mario;12/03/1985;M\n",
                                righePerBlocco, [&](Elenco &elenco) {
                                    elenco.conMotivo = [&](const RigaConMotivo &r) { righe << r; };
                                });
    QVERIFY2(e.riuscita, qPrintable(e.errore));
    QCOMPARE(righe.size(), 4);
    QCOMPARE(righe[0].riga, 4);
    // The empty code field is handed over as well, so valori has one entry for each of the six
    // fields.
    QCOMPARE(righe[0].valori, QStringList({"Rossi", "Mario", "12/03/1985", "M", "Atlantide", ""}));
    QCOMPARE(righe[0].motivo, QStringLiteral("luogo non trovato: Atlantide"));
    QCOMPARE(righe[1].riga, 5);
    QCOMPARE(righe[1].valori.first(), QStringLiteral("Ros\nsi"));
    QVERIFY(righe[1].motivo.startsWith(u"sesso non valido"));
    QCOMPARE(righe[2].riga, 8);
    QVERIFY(righe[2].motivo.startsWith(u"codice_fiscale non valido"));
    QCOMPARE(righe[3].riga, 9);
    QCOMPARE(righe[3].motivo, QStringLiteral("4 campi invece di 6"));
    QCOMPARE(e.riepilogo.lette, 6);
    QCOMPARE(e.riepilogo.calcolate, 2);
    QCOMPARE(e.riepilogo.corrispondenti, 1);
    QCOMPARE(e.riepilogo.conMotivo, 4);
    // The braces set each count to zero, so comparing the whole array also fails if a row is
    // counted under a kind not named below.
    std::array<qint64, NumeroTipiMotivo> perTipo{};
    perTipo[size_t(TipoMotivo::Luogo)] = 1;
    perTipo[size_t(TipoMotivo::Sesso)] = 1;
    perTipo[size_t(TipoMotivo::CodiceFiscale)] = 1;
    perTipo[size_t(TipoMotivo::Riga)] = 1;
    QVERIFY(e.riepilogo.perTipo == perTipo);
}

// Columns chosen by their place: headings nobody would recognise are taken,
// and a choice beyond the header is refused before anything is written.
void TestElenco::colonneScelte()
{
    // Places count from 0: the surname is in the fifth column, "e", so its index is 4. No code
    // column is chosen, so one is added.
    ColonneElenco colonne;
    colonne[ColonnaElenco::Cognome] = 4;
    colonne[ColonnaElenco::Nome] = 3;
    colonne[ColonnaElenco::DataNascita] = 2;
    colonne[ColonnaElenco::Sesso] = 1;
    colonne[ColonnaElenco::Luogo] = 0;
    const QByteArray ingresso = "a;b;c;d;e\nRoma;M;12/03/1985;Mario;Rossi\n";
    const Esecuzione e = esegui(ingresso, 4096, [&](Elenco &elenco) { elenco.colonne = colonne; });
    QVERIFY2(e.riuscita, qPrintable(e.errore));
    QCOMPARE(e.scritto, QByteArray("a;b;c;d;e;codice_fiscale;esito\n"
                                   "Roma;M;12/03/1985;Mario;Rossi;RSSMRA85C12H501J;\n"));

    // Index 5 lies just past the five columns 0 to 4. The message counts from 1, hence "colonna
    // scelta 6".
    colonne[ColonnaElenco::Provincia] = 5;
    const Esecuzione fuori =
        esegui(ingresso, 4096, [&](Elenco &elenco) { elenco.colonne = colonne; });
    QVERIFY(!fuori.riuscita);
    QCOMPARE(fuori.errore,
             QStringLiteral("la colonna scelta 6 non è nell'intestazione, che ne ha 5"));
    QCOMPARE(fuori.scritto, QByteArray());
}

// Stopped from the hand-over of a row: nothing after its block is read or
// counted, and the run says it was stopped.
void TestElenco::fermato()
{
    // Atomic because the flag is read by the run while the callback sets it. It is declared before
    // the run and passed by pointer, so it has to outlive it.
    std::atomic_bool ferma = false;
    QByteArray ingresso = "cognome;nome;data_nascita;sesso;luogo\n";
    for (int i = 0; i < 50; ++i)
        ingresso +=
            i == 2 ? "Rossi;Mario;12/03/1985;M;Atlantide\n" : "Rossi;Mario;12/03/1985;M;Roma\n";
    // With one row to a block, the block holding the third row (i == 2) ends with that row. That
    // is what makes the count below exactly 3 out of 50; with larger blocks, the other rows of the
    // same block could be counted too.
    const Esecuzione e = esegui(ingresso, 1, [&](Elenco &elenco) {
        elenco.ferma = &ferma;
        elenco.conMotivo = [&](const RigaConMotivo &) { ferma = true; };
    });
    QVERIFY(!e.riuscita);
    QCOMPARE(e.errore, QStringLiteral("elaborazione fermata"));
    QCOMPARE(e.riepilogo.lette, 3);
}

// A workbook's sheet goes through the same rows' judge: the code and esito
// after the sheet's last column, or in the columns it has for them; empty
// rows stay empty; the rows with a reason are numbered as the spreadsheet
// numbers them, and marked.
void TestElenco::cartella()
{
    // The first row is empty, so the header is on row 2 and the data rows on 3, 5 and 6. "nota"
    // stands in a seventh column that has no heading. In a text list such a surplus field would be
    // a reason; here the row is calculated.
    const QByteArray ods = OdsDiTesti({
        {},
        {"Cognome", "Nome", "Data di nascita", "Sesso", "Comune di nascita", "CF"},
        {"Rossi", "Mario", "12/03/1985", "M", "Roma", "", "nota"},
        {},
        {"Rossi", "Mario", "12/03/1985", "M", "Atlantide", "", ""},
        {"Rossi", "Mario", "12/03/1985", "M", "Roma", "RSSMRA85C12H501K"},
    });
    Foglio foglio;
    QBuffer file;
    // The data must be set before the buffer is opened, since QBuffer ignores setData while open.
    file.setData(ods);
    file.open(QIODevice::ReadOnly);
    QVERIFY2(foglio.Leggi(file), qPrintable(foglio.Errore()));
    const ElencoComuni luoghi(LuoghiProva());
    Elenco elenco(luoghi, QDate(2026, 6, 1));
    QList<RigaConMotivo> motivi;
    elenco.conMotivo = [&](const RigaConMotivo &r) { motivi << r; };
    QByteArray cartella;
    QBuffer uscita(&cartella);
    uscita.open(QIODevice::WriteOnly);
    RiepilogoElenco riepilogo;
    QString errore;
    QVERIFY2(elenco.Esegui(foglio, uscita, riepilogo, errore), qPrintable(errore));
    QCOMPARE(riepilogo.lette, 3);
    QCOMPARE(riepilogo.calcolate, 1);
    QCOMPARE(riepilogo.conMotivo, 2);

    // The written workbook is read back and compared by the text of its cells, so the test does
    // not depend on how the file is packed.
    Foglio scritto;
    QBuffer riletto;
    riletto.setData(cartella);
    riletto.open(QIODevice::ReadOnly);
    QVERIFY2(scritto.Leggi(riletto), qPrintable(scritto.Errore()));
    QList<QStringList> righe;
    for (qsizetype r = 0; r < scritto.Righe(); ++r)
        righe << scritto.TestiRigaQt(r);
    // The existing code column (CF) takes the code; esito comes after the
    // sheet's last column, which a note beyond the header reaches.
    const QList<QStringList> attese = {
        {},
        {"Cognome", "Nome", "Data di nascita", "Sesso", "Comune di nascita", "CF", "", "esito"},
        {"Rossi", "Mario", "12/03/1985", "M", "Roma", "RSSMRA85C12H501J", "nota"},
        {},
        {"Rossi", "Mario", "12/03/1985", "M", "Atlantide", "", "", "luogo non trovato: Atlantide"},
        {"Rossi", "Mario", "12/03/1985", "M", "Roma", "RSSMRA85C12H501K", "",
         "codice_fiscale non valido: carattere di controllo errato (atteso J) (calcolato "
         "RSSMRA85C12H501J)"},
    };
    // The header has six names, but "nota" reaches index 6, so esito goes to index 7 with an empty
    // heading between. The calculated row ends at "nota" because its empty esito leaves no
    // trailing cell in the list.
    QCOMPARE(righe, attese);
    QCOMPARE(motivi.size(), 2);
    QCOMPARE(motivi[0].riga, 5);
    QCOMPARE(motivi[1].riga, 6);
}

// A missing column stops the run before anything is written.
void TestElenco::colonneMancanti()
{
    QFETCH(QByteArray, ingresso);
    const Esecuzione e = esegui(ingresso);
    QVERIFY(!e.riuscita);
    QTEST(e.errore, "errore");
    QCOMPARE(e.scritto, QByteArray());
}

// Makes a main() without a graphical application, so the tests run with no display. The .moc file
// has to be included after the class, because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestElenco)
#include "tst_elenco.moc"
