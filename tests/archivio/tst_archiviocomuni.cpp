/*
 * Checks the reader of the municipalities' archive by comparing its rows, counts and messages with
 * expected ones. In the small cases Record builds CSV lines, Leggi wraps the bytes in a QBuffer
 * for an ArchivioComuni, and Testo turns the resulting rows into bar-separated strings that are
 * easy to compare and to read in a failure. The 2023 archive is parsed once in Del2023 and shared
 * as const by two tests; the other tests make a reader of their own, so no test depends on another
 * having run first.
 */
#include "archiviocomuni.h"

#include <QBuffer>
#include <QTest>

using namespace sorvelo;

// The catalogue's rows from the archive of municipalities: the real download
// of 2023 and the archive of 2024 the catalogue is built from, small archives
// that show how periods join, and the files it must refuse.
class TestArchivioComuni : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots as tests. A slot whose name ends in _data is not a test itself:
    // it fills the table for the slot of the same name, which then runs once for each row.
    void archivioDel2023();
    void periodiDel2023_data();
    void periodiDel2023();
    void archivioDel2024();
    void unione_data();
    void unione();
    void secondiNomi_data();
    void secondiNomi();
    void formeAccettate_data();
    void formeAccettate();
    void rifiuti_data();
    void rifiuti();
    void fileMancante();
};

namespace {

// The 18 column names in file order, without a line end, so that a test can choose what follows: a
// newline, a CRLF or nothing. Record must write its fields in this same order and number.
const QByteArray Intestazione =
    "\"ID\",\"DATAISTITUZIONE\",\"DATACESSAZIONE\",\"CODISTAT\",\"CODCATASTALE\","
    "\"DENOMINAZIONE_IT\",\"DENOMTRASLITTERATA\",\"ALTRADENOMINAZIONE\","
    "\"ALTRADENOMTRASLITTERATA\",\"ID_PROVINCIA\",\"IDPROVINCIAISTAT\",\"IDREGIONE\","
    "\"IDPREFETTURA\",\"STATO\",\"SIGLAPROVINCIA\",\"FONTE\",\"DATAULTIMOAGG\",\"COD_DENOM\"";
// The UTF-8 byte-order mark. Some tests put it before the header and others do not, as both forms
// must be read.
const QByteArray Bom = "\xEF\xBB\xBF";

// One record as the Ministry writes it, with its line end.
QByteArray Record(const char *dal, const char *al, const char *codice, const char *nome,
                  const char *provincia = "TO", const char *codiceIstat = "001999",
                  const char *aggiornato = "2016-06-17", const char *altro = "")
{
    // Starting from a QByteArray makes each + join text; two plain char pointers could not be
    // added. The name and the second name are each written twice, for the column and its
    // transliterated twin, which brings the line to 18 fields. Nothing is escaped, so an argument
    // must not contain a double quote unless the test wants a broken line.
    return QByteArray("1,\"") + dal + "\",\"" + al + "\",\"" + codiceIstat + "\",\"" + codice +
           "\",\"" + nome + "\",\"" + nome + "\",\"" + altro + "\",\"" + altro +
           "\",1,\"001\",\"01\",\"\",\"C\",\"" + provincia + "\",\"\",\"" + aggiornato +
           "\",\"\"\n";
}

// A row as "name|province|code|first|last", an open day empty, and "|" and
// the name in the other language where it has one.
QString Testo(const Comune &p)
{
    // An invalid QDate gives an empty string, which is how an open first or last day shows: a row
    // still in force ends in a bar, as in "Abano|TO|A001|1861-03-17|".
    QStringList campi{p.nome, p.provincia, p.codice, p.dal.toString(Qt::ISODate),
                      p.al.toString(Qt::ISODate)};
    // The sixth field is added only when there is a second name, so rows without one have four
    // bars and rows with one have five. An open last day followed by a second name therefore shows
    // as two bars together.
    if (!p.altroNome.isEmpty())
        campi << p.altroNome;
    return campi.join(u'|');
}

// The rows of one code, in the order of their first day.
QStringList DelCodice(const QList<Comune> &righe, const QString &codice)
{
    QList<Comune> scelte;
    for (const Comune &riga : righe) {
        if (riga.codice == codice)
            scelte.append(riga);
    }
    // The archive's rows come by name, which is not the order of time: for C592 "Villa
    // Sant'Anselmo" sorts after "Challant S. Anselme e Challant S. Victor" but starts earlier, in
    // 1939 against 1946. The sort is stable so that rows with the same first day keep the
    // archive's order, as Filago and Marne do for D588, both from 1861-03-17.
    std::stable_sort(scelte.begin(), scelte.end(),
                     [](const Comune &a, const Comune &b) { return a.dal < b.dal; });
    QStringList testi;
    for (const Comune &riga : scelte)
        testi << Testo(riga);
    return testi;
}

// The rows of the small archives, foreign states left out.
QStringList Comuni(const QList<Comune> &righe)
{
    QStringList testi;
    for (const Comune &riga : righe) {
        // Even a small archive yields rows for foreign states, which no record in these tests
        // supplies; they carry the province EE. The remaining rows are not sorted here, so the
        // expected lists check the reader's own order too.
        if (riga.provincia != u"EE")
            testi << Testo(riga);
    }
    return testi;
}

bool Leggi(ArchivioComuni &archivio, QByteArray contenuto)
{
    // QBuffer wants a pointer to a QByteArray it may change, hence the parameter taken by value.
    // The buffer lives only for this call, so the reader must have finished with it when Leggi
    // returns.
    QBuffer buffer(&contenuto);
    buffer.open(QIODevice::ReadOnly);
    return archivio.Leggi(buffer);
}

// The real archive of 2023, read once.
const ArchivioComuni &Del2023()
{
    // A static local is initialised on the first call, whichever test makes it, and later calls
    // get the same object. The result of Leggi is not looked at here: archivioDel2023 checks
    // Errore() instead, and a failed read would also leave periodiDel2023 without its rows.
    static const ArchivioComuni archivio = [] {
        ArchivioComuni letto;
        letto.Leggi(QStringLiteral(ARCHIVIO_2023));
        return letto;
    }();
    return archivio;
}

} // namespace

void TestArchivioComuni::archivioDel2023()
{
    const ArchivioComuni &archivio = Del2023();
    // The message comes first because QCOMPARE leaves the test at the first failure: if the file
    // cannot be read, the report shows the reason rather than a wrong date or count.
    QCOMPARE(archivio.Errore(), QString());
    QCOMPARE(archivio.DataAggiornamento(), QDate(2023, 5, 16));
    const ArchivioComuni::Conteggi &conteggi = archivio.Conteggio();
    QCOMPARE(conteggi.record, 19352);
    QCOMPARE(conteggi.senzaCodice, 28);
    QCOMPARE(conteggi.unite, 4194);
    QCOMPARE(conteggi.stati, 222);
    // Every record with a code gives a row or joins one.
    QCOMPARE(conteggi.righe,
             conteggi.record - conteggi.senzaCodice - conteggi.unite + conteggi.stati);
    QCOMPARE(archivio.Righe().size(), conteggi.righe);

    for (const Comune &riga : archivio.Righe()) {
        QVERIFY2(riga.nome.size() <= ArchivioComuni::LunghezzaMassimaNome, qPrintable(riga.nome));
        // The order of the days is checked only where both are known, since an open first or last
        // day is an invalid date. Equal days pass: a period may last a single day.
        QVERIFY2(!riga.dal.isValid() || !riga.al.isValid() || riga.dal <= riga.al,
                 qPrintable(Testo(riga)));
    }
    // In the order of their names without regard to case, then of code.
    const QList<Comune> &righe = archivio.Righe();
    // Comparing each row with the one before is enough to prove the whole order. Equal name and
    // code are allowed, because one place can have several periods, such as Calliano under B418
    // first in AL and then in AT.
    for (qsizetype i = 1; i < righe.size(); ++i) {
        const int nome = QString::compare(righe[i - 1].nome, righe[i].nome, Qt::CaseInsensitive);
        QVERIFY2(nome < 0 || (nome == 0 && righe[i - 1].codice <= righe[i].codice),
                 qPrintable(Testo(righe[i - 1]) + u' ' + Testo(righe[i])));
    }
}

// Every row of a code, as "name|province|code|first|last".
void TestArchivioComuni::periodiDel2023_data()
{
    // The column names are looked up as strings at run time, so they must match those in QFETCH
    // and QTEST, and the types must match as well.
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QStringList>("righe");

    QTest::newRow("Lonato, then Lonato del Garda under another code")
        << "E667" << QStringList{"Lonato|BS|E667|1861-03-17|2007-11-01"};
    QTest::newRow("Lonato del Garda from the day after")
        << "M312" << QStringList{"Lonato del Garda|BS|M312|2007-11-02|"};
    // A change of province ends a row even when name and code stay the same and the periods touch:
    // 1974-08-19 closes the row in CA and 1974-08-20 opens the one in OR.
    QTest::newRow("Oristano: five records in Cagliari's province joined, then its own")
        << "G113"
        << QStringList{"Oristano|CA|G113|1861-03-17|1974-08-19", "Oristano|OR|G113|1974-08-20|"};
    QTest::newRow("merged away the day before its successor's first")
        << "A012" << QStringList{"Abetone|PT|A012|1936-07-26|2016-12-31"};
    QTest::newRow("the successor")
        << "M376" << QStringList{"Abetone Cutigliano|PT|M376|2017-01-01|"};
    QTest::newRow("renamed in 2022, after the list of 2020")
        << "B418"
        << QStringList{"Calliano|AL|B418|1861-03-17|1935-04-07",
                       "Calliano|AT|B418|1935-04-08|2022-08-11",
                       "Calliano Monferrato|AT|B418|2022-08-12|"};
    // ISTAT's 2024 spelling, the Italian part of "Montagna sulla strada del
    // vino/Montan an der Weinstraße": the rule would write "Strada del Vino".
    QTest::newRow("renamed in 2023, as ISTAT writes it")
        << "F392"
        << QStringList{"Montagna|TN|F392|1920-10-16|1948-03-13|Montan",
                       "Montagna|BZ|F392|1948-03-14|2023-04-13|Montan",
                       QString::fromUtf8("Montagna sulla strada del vino|BZ|F392|2023-04-14||"
                                         "Montan an der Weinstraße")};
    // Rows are told apart by name, so two names of one code may cover the same days. Filago also
    // appears twice, since the years from 1928 to 1958 lie between its two periods and they cannot
    // join.
    QTest::newRow("two names for the same years, both kept")
        << "D588"
        << QStringList{"Filago|BG|D588|1861-03-17|1928-01-25",
                       "Marne|BG|D588|1861-03-17|1958-09-09", "Filago|BG|D588|1958-09-10|"};
    // Ceased before ISTAT's lists: names by the rule, and the one name longer
    // than the place box in its short form.
    QTest::newRow("ceased names, one in its short form")
        << "C592"
        << QStringList{"Challant|AO|C592|1928-06-15|1939-10-20",
                       "Villa Sant'Anselmo|AO|C592|1939-10-21|1946-01-29",
                       "Challant S. Anselme e Challant S. Victor|AO|C592|1946-01-30|1946-09-27"};
    QTest::newRow("a ceased name with its accent, then today's")
        << "A056"
        << QStringList{QString::fromUtf8("Adernò|CT|A056|1861-03-17|1929-08-22"),
                       "Adrano|CT|A056|1929-08-23|"};
    // States have EE in place of a province and no first day. One that still exists has both days
    // empty; one that has ceased has only its last day.
    QTest::newRow("a foreign state") << "Z110" << QStringList{"Francia|EE|Z110||"};
    QTest::newRow("a ceased state") << "Z105" << QStringList{"Cecoslovacchia|EE|Z105||1993-01-01"};
}

void TestArchivioComuni::periodiDel2023()
{
    QFETCH(QString, codice);
    // QTEST compares the value with the "righe" column of the current table row, list against
    // list, so an extra or missing period fails as well as a wrong one.
    QTEST(DelCodice(Del2023().Righe(), codice), "righe");
}

// The archive the catalogue is built from, with the changes up to 2024.
void TestArchivioComuni::archivioDel2024()
{
    ArchivioComuni archivio;
    QVERIFY2(archivio.Leggi(QStringLiteral(ARCHIVIO_2024)), qPrintable(archivio.Errore()));
    QCOMPARE(archivio.DataAggiornamento(), QDate(2024, 5, 31));
    QCOMPARE(archivio.Conteggio().record, 19359);
    QCOMPARE(archivio.Conteggio().senzaCodice, 28);
    // Popoli Terme starts on 2023-07-13, after the 2023 archive's date of 2023-05-16, so this row
    // can come only from the newer file. The parentheses round the list are needed because the
    // preprocessor would otherwise take its commas as separators between macro arguments.
    QCOMPARE(
        DelCodice(archivio.Righe(), QStringLiteral("G878")),
        (QStringList{"Popoli|AQ|G878|1861-03-17|1927-01-11", "Popoli|PE|G878|1927-01-12|2023-07-12",
                     "Popoli Terme|PE|G878|2023-07-13|"}));
}

void TestArchivioComuni::unione_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("righe");

    // The second record starts on 1900-01-02, the day after the first one ends, so no day is
    // missing and they make one row. The last day 9999-12-31 stands for a period still open and
    // comes out empty.
    QTest::newRow("periods that touch join")
        << Record("1861-03-17", "1900-01-01", "A001", "ABANO") +
               Record("1900-01-02", "9999-12-31", "A001", "ABANO")
        << QStringList{"Abano|TO|A001|1861-03-17|"};
    // The record that starts later is written first. The joined row must take the earliest first
    // day, 1861-03-17, and the latest last day, 1920-12-31, which here come from different
    // records.
    QTest::newRow("periods that overlap join, in any order")
        << Record("1890-01-01", "1920-12-31", "A001", "ABANO") +
               Record("1861-03-17", "1900-01-01", "A001", "ABANO")
        << QStringList{"Abano|TO|A001|1861-03-17|1920-12-31"};
    // The record that starts later ends earlier. Taking the last day from it would cut the row at
    // 1910-01-01 instead of 1950-01-01.
    QTest::newRow("a period within another")
        << Record("1861-03-17", "1950-01-01", "A001", "ABANO") +
               Record("1900-01-01", "1910-01-01", "A001", "ABANO")
        << QStringList{"Abano|TO|A001|1861-03-17|1950-01-01"};
    // Here 1900-01-02 belongs to neither record. One uncovered day is enough for two rows, so the
    // rule is tested on both sides of its limit together with the first case.
    QTest::newRow("a day between them keeps them apart")
        << Record("1861-03-17", "1900-01-01", "A001", "ABANO") +
               Record("1900-01-03", "9999-12-31", "A001", "ABANO")
        << QStringList{"Abano|TO|A001|1861-03-17|1900-01-01", "Abano|TO|A001|1900-01-03|"};
    QTest::newRow("another province keeps them apart")
        << Record("1861-03-17", "1900-01-01", "A001", "ABANO", "PD") +
               Record("1900-01-02", "9999-12-31", "A001", "ABANO", "VE")
        << QStringList{"Abano|PD|A001|1861-03-17|1900-01-01", "Abano|VE|A001|1900-01-02|"};
    QTest::newRow("another code keeps them apart")
        << Record("1861-03-17", "1900-01-01", "A001", "ABANO") +
               Record("1900-01-02", "9999-12-31", "A002", "ABANO")
        << QStringList{"Abano|TO|A001|1861-03-17|1900-01-01", "Abano|TO|A002|1900-01-02|"};
    // Bbano stands between the two Abano records in the file. Joining a record only with the line
    // just before it would miss this case and give three rows instead of two.
    QTest::newRow("another name between them does not part them")
        << Record("1861-03-17", "1900-01-01", "A001", "ABANO") +
               Record("1861-03-17", "1900-01-01", "A001", "BBANO") +
               Record("1900-01-02", "9999-12-31", "A001", "ABANO")
        << QStringList{"Abano|TO|A001|1861-03-17|", "Bbano|TO|A001|1861-03-17|1900-01-01"};
    // The record with ND touches the next one and has the same name. If it took part in the
    // joining, the row would start on 1861-03-17 and not on 1900-01-02.
    QTest::newRow("a record without a code is left out")
        << Record("1861-03-17", "1900-01-01", "ND", "ABANO") +
               Record("1900-01-02", "9999-12-31", "A001", "ABANO")
        << QStringList{"Abano|TO|A001|1900-01-02|"};
    // ISTAT's lists hold Bolzano/Bozen under 021008: its Italian part where
    // the capitals are the same, the rule where they are not.
    QTest::newRow("ISTAT's spelling only for the same capitals")
        << Record("1920-10-16", "9999-12-31", "A952", "BOLZANO", "BZ", "021008") +
               Record("1861-03-17", "1920-10-15", "A951", "BOLZANO DEL MONTE", "BZ", "021008")
        << QStringList{"Bolzano|BZ|A952|1920-10-16|",
                       "Bolzano del Monte|BZ|A951|1861-03-17|1920-10-15"};
}

void TestArchivioComuni::unione()
{
    QFETCH(QByteArray, record);
    ArchivioComuni archivio;
    QVERIFY2(Leggi(archivio, Bom + Intestazione + '\n' + record), qPrintable(archivio.Errore()));
    QTEST(Comuni(archivio.Righe()), "righe");
    const ArchivioComuni::Conteggi &conteggi = archivio.Conteggio();
    // Record ends each line with one newline and the header is added apart, so counting newlines
    // in the body counts the records.
    QCOMPARE(conteggi.record, record.count('\n'));
    // The rows of states come from no record here and are taken off first. For two records that
    // join, this gives 2 - 0 - 1 = 1 row.
    QCOMPARE(conteggi.righe - conteggi.stati,
             conteggi.record - conteggi.senzaCodice - conteggi.unite);
}

void TestArchivioComuni::secondiNomi_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<int>("lunghi"); // second names left out as too long

    const char *aperto = "9999-12-31";
    QTest::newRow("ISTAT's spelling, with its sharp s")
        << Record("1971-09-22", aperto, "A332", "APPIANO SULLA STRADA DEL VINO", "BZ", "021004",
                  "2016-06-17", "EPPAN AN DER WEINSTRAßE")
        << QStringList{QString::fromUtf8(
               "Appiano sulla strada del vino|BZ|A332|1971-09-22||Eppan an der Weinstraße")}
        << 0;
    QTest::newRow("an earlier second name ISTAT does not list: the rule's")
        << Record("1927-01-12", "1971-09-21", "A332", "APPIANO", "BZ", "021004", "2016-06-17",
                  "EPPAN")
        << QStringList{"Appiano|BZ|A332|1927-01-12|1971-09-21|Eppan"} << 0;
    // A second name equal to the first adds nothing, so the row has no sixth field. It does not
    // count as too long either.
    QTest::newRow("the same name twice: none other")
        << Record("1861-03-17", aperto, "A001", "ABANO", "TO", "001999", "2016-06-17", "ABANO")
        << QStringList{"Abano|TO|A001|1861-03-17|"} << 0;
    // The second name has 47 characters. It is dropped and counted while the row stays, unlike a
    // first name that is too long and has no short form, for which the whole file is refused.
    QTest::newRow("a formal title longer than the place box: left out")
        << Record("2009-01-29", aperto, "D383", "DUINO AURISINA-DEVIN NABREŽINA", "TS", "032001",
                  "2016-06-17", "COMUNE DI DUINO AURISINA-OBCINA DEVIN NABREŽINA")
        << QStringList{QString::fromUtf8("Duino Aurisina-Devin Nabrežina|TS|D383|2009-01-29|")}
        << 1;
    // The periods touch, and name, province and code are equal; only the second name differs.
    // Joining them would lose one of the two German names.
    QTest::newRow("another second name keeps periods apart")
        << Record("1920-10-16", "1927-01-11", "G140", "ORTISEI", "BZ", "001999", "2016-06-17",
                  "ST. ULRICH") +
               Record("1927-01-12", aperto, "G140", "ORTISEI", "BZ", "001999", "2016-06-17",
                      "ST. ULRICH IN GRÖDEN")
        << QStringList{"Ortisei|BZ|G140|1920-10-16|1927-01-11|St. Ulrich",
                       QString::fromUtf8("Ortisei|BZ|G140|1927-01-12||St. Ulrich in Gröden")}
        << 0;
}

// The name a place has in its region's second language, as the row's other
// name.
void TestArchivioComuni::secondiNomi()
{
    QFETCH(QByteArray, record);
    ArchivioComuni archivio;
    QVERIFY2(Leggi(archivio, Intestazione + '\n' + record), qPrintable(archivio.Errore()));
    QTEST(Comuni(archivio.Righe()), "righe");
    // QTEST needs a value of the column's own type, so the count is cast to the int declared in
    // the table.
    QTEST(int(archivio.Conteggio().altriNomiLunghi), "lunghi");
}

// The forms of the official file that must read alike.
void TestArchivioComuni::formeAccettate_data()
{
    QTest::addColumn<QByteArray>("contenuto");

    // The second record has no code, so every form of the file is also checked for counting it as
    // read and as left out, while only Abano gives a row.
    const QByteArray record = Record("1861-03-17", "9999-12-31", "A001", "ABANO") +
                              Record("1861-03-17", "1900-01-01", "ND", "ARIZZANO");
    QTest::newRow("with the byte-order mark") << Bom + Intestazione + '\n' + record;
    QTest::newRow("without it") << Intestazione + '\n' + record;
    QTest::newRow("no line end at the end") << Intestazione + '\n' + record.chopped(1);
    // The header gets the CRLF too. A carriage return left on the last column name or the last
    // field would make the header or the record differ from the plain form.
    QTest::newRow("CRLF") << QByteArray(Intestazione + '\n' + record).replace("\n", "\r\n");
}

void TestArchivioComuni::formeAccettate()
{
    QFETCH(QByteArray, contenuto);
    ArchivioComuni archivio;
    QVERIFY2(Leggi(archivio, contenuto), qPrintable(archivio.Errore()));
    QCOMPARE(Comuni(archivio.Righe()), QStringList{"Abano|TO|A001|1861-03-17|"});
    QCOMPARE(archivio.Conteggio().record, 2);
    QCOMPARE(archivio.Conteggio().senzaCodice, 1);
    QCOMPARE(archivio.DataAggiornamento(), QDate(2016, 6, 17));
}

void TestArchivioComuni::rifiuti_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("errore");

    const QByteArray testa = Bom + Intestazione + '\n';
    const QByteArray buono = Record("1861-03-17", "9999-12-31", "A001", "ABANO");
    QTest::newRow("empty file") << QByteArray() << "riga 1: non è un archivio dei comuni";
    QTest::newRow("no header") << buono + buono << "riga 1: non è un archivio dei comuni";
    QTest::newRow("the header of the catalogue's CSV")
        << QByteArray("COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL\nAbano,PD,A001,,\n")
        << "riga 1: non è un archivio dei comuni: l'intestazione deve essere ID,DATAISTITUZIONE,";
    QTest::newRow("a column missing from the header")
        << QByteArray(Intestazione).replace(",\"COD_DENOM\"", "") + '\n' + buono
        << "riga 1: non è un archivio dei comuni";
    QTest::newRow("the header alone")
        << Bom + Intestazione << "riga 2: l'archivio non ha nessun comune";
    QTest::newRow("records without a code only")
        << testa + Record("1861-03-17", "9999-12-31", "ND", "ABANO")
        << "riga 3: l'archivio non ha nessun comune";
    // The cut falls after "AB", inside the quotes of the name, so the file ends with a value still
    // open. This must be reported as a record cut short, not as a wrong number of fields.
    QTest::newRow("cut short inside a quoted value")
        << testa + buono + buono.left(buono.indexOf("ABANO") + 2)
        << "riga 3: il record è troncato: un valore tra virgolette";
    // The first ",1," is the number after the ninth field, and the cut keeps the comma before it.
    // That leaves nine fields and an empty tenth, hence the 10 in the message.
    QTest::newRow("cut short between fields")
        << testa + buono + buono.left(buono.indexOf(",1,") + 1)
        << "riga 3: il record è troncato: 10 campi invece di 18";
    // Removing the last empty field leaves 17. A good record follows and the short line has its
    // newline, so the message speaks of a wrong count and not of a cut file.
    QTest::newRow("a field too few inside the file")
        << testa + QByteArray(buono).replace(",\"\"\n", "\n") + buono
        << "riga 2: 17 campi invece di 18";
    QTest::newRow("a field too many") << testa + buono.chopped(1) + ",\"\"\n"
                                      << "riga 2: 19 campi invece di 18";
    // 2023 is not a leap year, so the text has the right form but names no day. The check must go
    // beyond the pattern of digits.
    QTest::newRow("a day that does not exist")
        << testa + buono + Record("1861-03-17", "2023-02-29", "A002", "ABBADIA")
        << "riga 3: l'ultimo giorno \"2023-02-29\" non è una data aaaa-mm-gg";
    QTest::newRow("a day in another form")
        << testa + Record("17/03/1861", "9999-12-31", "A001", "A")
        << "riga 2: il primo giorno \"17/03/1861\" non è";
    QTest::newRow("a change day that is no day")
        << testa + Record("1861-03-17", "9999-12-31", "A001", "A", "TO", "001999", "ieri")
        << "riga 2: il giorno dell'ultima modifica \"ieri\" non è una data aaaa-mm-gg";
    QTest::newRow("first day after the last")
        << testa + Record("1928-03-07", "1863-02-23", "A002", "ABBADIA SOPRA ADDA")
        << "riga 2: il primo giorno 1928-03-07 viene dopo l'ultimo 1863-02-23";
    QTest::newRow("a code in small letters")
        << testa + Record("1861-03-17", "9999-12-31", "a001", "A")
        << "riga 2: il codice catastale \"a001\" non è né";
    QTest::newRow("a code of three characters")
        << testa + Record("1861-03-17", "9999-12-31", "A01", "A")
        << "riga 2: il codice catastale \"A01\" non è né";
    QTest::newRow("no code") << testa + Record("1861-03-17", "9999-12-31", "", "A")
                             << "riga 2: il codice catastale \"\" non è né";
    QTest::newRow("no name") << testa + Record("1861-03-17", "9999-12-31", "A001", "")
                             << "riga 2: manca il nome";
    QTest::newRow("no province") << testa + Record("1861-03-17", "9999-12-31", "A001", "A", "")
                                 << "riga 2: la provincia \"\" non è di due lettere maiuscole";
    // The byte C8 opens a two-byte sequence in UTF-8, but the closing quote follows it, so the
    // line cannot be decoded.
    QTest::newRow("not UTF-8") << testa + Record("1861-03-17", "9999-12-31", "A001", "AGLI\xC8")
                               << "riga 2: non è UTF-8 valido";
    // The name has 42 characters. Going over the limit is an error here because no short form
    // exists; "Challant S. Anselme e Challant S. Victor", with exactly 40, shows the other
    // outcome.
    QTest::newRow("a long name without a short form")
        << testa + Record("1861-03-17", "9999-12-31", "A001",
                          "COMUNE DAL NOME PIUTTOSTO LUNGO DI PROVA X")
        << "riga 2: il nome \"COMUNE DAL NOME PIUTTOSTO LUNGO DI PROVA X\" supera i 40";
}

void TestArchivioComuni::rifiuti()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, errore);

    // A good archive first: a refused one must leave nothing of it.
    ArchivioComuni archivio;
    QVERIFY(
        Leggi(archivio, Intestazione + '\n' + Record("1861-03-17", "9999-12-31", "A001", "ABANO")));
    // The same object is used again on purpose: after the refusal its rows, record count and date
    // must be back to empty, and only the message remains to tell what happened.
    QVERIFY(!Leggi(archivio, contenuto));
    QVERIFY2(archivio.Errore().startsWith(errore), qPrintable(archivio.Errore()));
    QVERIFY(archivio.Righe().isEmpty());
    QCOMPARE(archivio.Conteggio().record, 0);
    QVERIFY(!archivio.DataAggiornamento().isValid());
}

void TestArchivioComuni::fileMancante()
{
    ArchivioComuni archivio;
    QVERIFY(!archivio.Leggi(QStringLiteral("/nessuna/cartella/archivio.csv")));
    // A file that cannot be opened has no line to name, so the message starts with the path
    // instead of "riga". What follows the colon is not checked.
    QVERIFY2(archivio.Errore().startsWith(QStringLiteral("/nessuna/cartella/archivio.csv: ")),
             qPrintable(archivio.Errore()));
}

// Supplies a main function with a QCoreApplication and no graphical interface. The moc output is
// included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same translation unit.
QTEST_GUILESS_MAIN(TestArchivioComuni)
#include "tst_archiviocomuni.moc"
