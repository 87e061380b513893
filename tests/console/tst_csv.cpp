/*
 * Checks a CSV reader and writer against inputs built in memory: separator and encoding detection,
 * quoting, line limits, empty lines and conversion of the output. Table-driven tests mostly go
 * through LeggiTutto, which reads an input to its end, notes each record as text and at the same
 * time writes its raw bytes back, so one pass proves both the values read and that no byte was
 * lost. Many inputs are read again with tiny blocks and in batches of whole lines, and must give
 * the same result each way. The writer must be flushed before its output is compared.
 */
#include "codifiche.h"
#include "lettorecsv.h"
#include "scrittorecsv.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace sorvelo;

// Lets the test tables carry the enum as a column type, for addColumn and QFETCH.
Q_DECLARE_METATYPE(sorvelo::Codifica)

namespace {

// A record as the tests compare it: its values joined by '|', and its flags.
QString Descrizione(const RigaCsv &riga)
{
    // Tested first because LeggiTutto does not split an empty line: riga.campi may still hold what
    // an earlier record left there.
    if (riga.vuota)
        return QStringLiteral("[vuota]");
    QStringList valori;
    // The values are views, so they are copied into QString here, before riga is filled again.
    for (const std::string_view v : riga.campi)
        valori << QString::fromUtf8(v.data(), qsizetype(v.size()));
    QString testo = valori.join('|');
    // Both flags can be added, this one first, so an expected text must list them in that order.
    if (riga.virgoletteAperte)
        testo += QStringLiteral(" [aperte]");
    if (riga.troppoLunga)
        testo += QStringLiteral(" [lunga]");
    return testo;
}

// All that a reading gave.
struct Letto
{
    QStringList record;   // each as Descrizione gives it
    QList<qint64> righe;  // the line of each; 0 for those taken as whole lines
    QByteArray riscritto; // the sep= line, then each record's grezza and fineRiga,
                          // written in the input's encoding
    Codifica codifica = Codifica::Utf8;
    // Stays 0 until the reading is over; LeggiTutto fills the fields from codifica to errore, utf8
    // apart, after its loop.
    char separatore = 0;
    QByteArray rigaSeparatore;
    qint64 nonValidi = 0;
    qint64 rigaNonValida = 0;
    // Starts true and is and-ed with each record's result, so one bad record leaves it false to
    // the end.
    bool utf8 = true; // every record handed over was valid UTF-8
    QString errore;
};

// Reads the whole of ingresso. With perBlocco, as the list's pipeline does:
// the header alone, then up to perBlocco whole lines at a time through
// LeggiRighe and RigheIntere, a record alone where none come.
Letto LeggiTutto(QByteArray ingresso, const OpzioniCsv &opzioni = {}, qsizetype blocco = 1 << 18,
                 qsizetype perBlocco = 0)
{
    // ingresso is taken by value, so the buffer can point at this function's own copy for as long
    // as the reader lives.
    QBuffer dispositivo(&ingresso);
    dispositivo.open(QIODevice::ReadOnly);
    LettoreCsv lettore(dispositivo, opzioni, blocco);
    Letto letto;
    QBuffer uscita(&letto.riscritto);
    uscita.open(QIODevice::WriteOnly);
    // Made at the first record and not before, since the separator and encoding it needs come from
    // the reader once it has read something. Input without a record makes no writer, and riscritto
    // stays empty.
    std::optional<ScrittoreCsv> scrittore;
    RigaCsv riga;
    // Declared beside riga, outside the lambda, so that views DividiCsv may set into it are still
    // good when Descrizione copies the values.
    std::string copie;
    // Takes the record now in riga, whichever way it was read. LeggiRecord and RigheIntere are
    // followed by a split here, while Leggi, used by other tests, gives the values already split.
    const auto prendi = [&] {
        if (!scrittore) {
            scrittore.emplace(uscita, lettore.Separatore(), lettore.CodificaIngresso());
            scrittore->Grezzo(lettore.RigaSeparatore());
        }
        // An empty line has no values to split, and Descrizione shows it by its flag alone.
        if (!riga.vuota)
            DividiCsv(riga.grezza, lettore.Separatore(), riga, copie);
        letto.record << Descrizione(riga);
        letto.righe << riga.riga;
        // A record is valid when the prefix PrefissoUtf8 returns is as long as the record itself.
        letto.utf8 =
            letto.utf8 && PrefissoUtf8(riga.grezza.data(), qsizetype(riga.grezza.size())) ==
                              qsizetype(riga.grezza.size());
        // The raw bytes and the line end are written, not the split values, so quotes and line
        // ends can be compared with the input byte for byte.
        scrittore->Grezzo(riga.grezza);
        scrittore->Grezzo(riga.fineRiga);
    };
    // A batch of no lines does not mean the end of the input: the loop then asks for one record
    // alone, and stops when LeggiRecord has none either. With perBlocco 0 the batch is skipped and
    // each record comes from LeggiRecord.
    for (;;) {
        std::string testo;
        if (perBlocco > 0 && lettore.LeggiRighe(testo, perBlocco) > 0) {
            // Gets the same righeVuote as the reader, so that both ways of reading treat empty
            // lines alike. The records may look into testo, so each is taken before testo goes out
            // of scope at the next turn.
            RigheIntere righe(testo, opzioni.righeVuote);
            while (righe.Prossima(riga))
                prendi();
            continue;
        }
        if (!lettore.LeggiRecord(riga))
            break;
        prendi();
    }
    // Pushes what the writer still holds into riscritto; the comparisons would otherwise see a
    // shorter output.
    if (scrittore)
        scrittore->Svuota();
    letto.codifica = lettore.CodificaIngresso();
    // Read after the loop, when the counts cover the whole input. These are asked even where no
    // record came: an input of nothing, or of a sep= line alone, still has a separator.
    letto.separatore = lettore.Separatore();
    letto.rigaSeparatore =
        QByteArray(lettore.RigaSeparatore().data(), qsizetype(lettore.RigaSeparatore().size()));
    letto.nonValidi = lettore.NonValidi();
    letto.rigaNonValida = lettore.RigaNonValida();
    letto.errore = lettore.Errore();
    return letto;
}

// Empty for an encoding that has no mark, so it can be put before a text, or tested with
// startsWith, without asking which encoding it is.
QByteArray Marca(Codifica codifica)
{
    const std::string_view bom = BomDi(codifica);
    return QByteArray(bom.data(), qsizetype(bom.size()));
}

// Text in an encoding, with its mark, through Qt's own encoders; Windows-1252
// for the few characters above Latin-1 the tests use.
QByteArray Codificato(const QString &testo, Codifica codifica)
{
    QByteArray byte = Marca(codifica);
    switch (codifica) {
    case Codifica::Utf8:
    case Codifica::Utf8Bom:
        return byte + testo.toUtf8();
    // The encoder adds no mark with its default flags; the one from Marca is the only one in the
    // result.
    case Codifica::Utf16Le:
        return byte + QStringEncoder(QStringConverter::Utf16LE)(testo);
    case Codifica::Utf16Be:
        return byte + QStringEncoder(QStringConverter::Utf16BE)(testo);
    case Codifica::Windows1252:
        for (const QChar c : testo) {
            // Windows-1252 and Latin-1 give the accented letters the same number: ù is U+00F9 and
            // becomes 0xF9. The euro is U+20AC and has to be mapped by hand to 0x80. Another
            // character above Latin-1 stops the test in a debug build, since the cast would cut it
            // to its low byte.
            Q_ASSERT(c.unicode() < 0x100 || c == u'€');
            byte += c == u'€' ? '\x80' : char(c.unicode());
        }
        return byte;
    }
    return byte;
}

// Used to build row names, so that a failing row tells which encoding it ran with.
const char *Nome(Codifica codifica)
{
    switch (codifica) {
    case Codifica::Utf8:
        return "UTF-8";
    case Codifica::Utf8Bom:
        return "UTF-8 with mark";
    case Codifica::Utf16Le:
        return "UTF-16LE";
    case Codifica::Utf16Be:
        return "UTF-16BE";
    case Codifica::Windows1252:
        return "Windows-1252";
    }
    return "";
}

// The spreadsheet settings with two of them open to the caller. The default limit of 1 << 20 bytes
// is far above what most rows need; tests of the limit pass 16 to reach it with short lines.
OpzioniCsv Opzioni(bool righeVuote = false, qsizetype lunghezza = 1 << 20)
{
    OpzioniCsv o = OpzioniCsv::FoglioDiCalcolo();
    o.righeVuote = righeVuote;
    o.lunghezzaMassima = lunghezza;
    return o;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once for each row that
// partner adds. The four without one, bloccoPiccoloNonBasta, ogniByte1252, virgoletteASfilza and
// scritturaAPezzi, build their input themselves. A new table needs both slots declared here, with
// matching names.
class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void lettura_data();
    void lettura();
    void bloccoPiccoloNonBasta();
    void divisioneSenzaVirgolette_data();
    void divisioneSenzaVirgolette();
    void scrittura_data();
    void scrittura();

    void codifiche_data();
    void codifiche();
    void rilevamento_data();
    void rilevamento();
    void ogniByte1252();
    void separatori_data();
    void separatori();
    void virgoletteAperte_data();
    void virgoletteAperte();
    void righeLunghe_data();
    void righeLunghe();
    void virgoletteASfilza();
    void righeVuote_data();
    void righeVuote();
    void scritturaCodifiche_data();
    void scritturaCodifiche();
    void scritturaAPezzi();
};

// Each record as its values joined by '|'.
void TestCsv::lettura_data()
{
    // These rows are read with the reader's default options, not with those of Opzioni, so the
    // separator is a semicolon or a comma and empty lines are skipped.
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<char>("separatore");
    QTest::addColumn<bool>("bom");

    QTest::newRow("commas, LF") << QByteArray("a,b\n1,2\n") << QStringList{"a|b", "1|2"} << ','
                                << false;
    // The space before w belongs to the value: nothing is trimmed.
    QTest::newRow("semicolons, commas inside values")
        << QByteArray("a;b\n\"x,y\";z, w\n") << QStringList{"a|b", "x,y|z, w"} << ';' << false;
    // The header's semicolon stands inside quotes and does not count, so the comma is chosen
    // although a semicolon comes first.
    QTest::newRow("semicolon only quoted in the header")
        << QByteArray("\"a;b\",c\n1,2\n") << QStringList{"a;b|c", "1|2"} << ',' << false;
    // The literal is cut after \xBF because a and b are hexadecimal digits: written together, the
    // escape would swallow the a.
    QTest::newRow("byte-order mark, CRLF") << QByteArray("\xEF\xBB\xBF"
                                                         "a;b\r\n1;2\r\n")
                                           << QStringList{"a|b", "1|2"} << ';' << true;
    // Inside quotes two quotes stand for one. The second value is four quotes: one opens, two make
    // a single quote, the last closes.
    QTest::newRow("doubled quotes") << QByteArray("a,b\n\"He said \"\"hi\"\"\",\"\"\"\"\n")
                                    << QStringList{"a|b", "He said \"hi\"|\""} << ',' << false;
    // A line break inside quotes is kept as it was written, so one value holds LF and the other
    // CRLF, and four lines below the header's make two records.
    QTest::newRow("line breaks inside quotes")
        << QByteArray("a,b\n\"one\ntwo\",\"x\r\ny\"\n3,4\n")
        << QStringList{"a|b", "one\ntwo|x\r\ny", "3|4"} << ',' << false;
    QTest::newRow("empty lines, no final line end")
        << QByteArray("a,b\n\n1,2\r\n\r\n3,4") << QStringList{"a|b", "1|2", "3|4"} << ',' << false;
    QTest::newRow("empty values") << QByteArray("a,b,c\n,\"\",\n") << QStringList{"a|b|c", "||"}
                                  << ',' << false;
    // A quote opens a quoted value only as its first character. Here it is plain text, so the
    // record ends at its line end and 1,2 is read as the next one.
    QTest::newRow("quote inside an unquoted value")
        << QByteArray("a,b\nab\"c,d\n1,2\n") << QStringList{"a|b", "ab\"c|d", "1|2"} << ','
        << false;
    // What follows the closing quote is added to the value: "ab" and c give abc.
    QTest::newRow("text after the closing quote")
        << QByteArray("a,b\n\"ab\"c,d\n") << QStringList{"a|b", "abc|d"} << ',' << false;
    QTest::newRow("UTF-8 kept as it is") << QByteArray("luogo;x\nCant\xC3\xB9;\xC3\xA8\n")
                                         << QStringList{"luogo|x", "Cantù|è"} << ';' << false;
    // Without a header to look at, the separator falls back to the comma, and reading ends without
    // an error.
    QTest::newRow("nothing") << QByteArray() << QStringList{} << ',' << false;
    QTest::newRow("mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList{} << ',' << true;
}

void TestCsv::lettura()
{
    QFETCH(QByteArray, ingresso);
    QBuffer buffer(&ingresso);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    LettoreCsv lettore(buffer);
    QStringList letti;
    RigaCsv riga;
    // Leggi reads and splits in one call, so the values are ready here without DividiCsv.
    while (lettore.Leggi(riga)) {
        QStringList valori;
        for (const std::string_view v : riga.campi)
            valori << QString::fromUtf8(v.data(), qsizetype(v.size()));
        letti << valori.join('|');
        QVERIFY(!riga.virgoletteAperte);
    }
    // The loop ends when Leggi returns false; the empty error text shows that it was the end of
    // the input and not a failure.
    QVERIFY(lettore.Errore().isEmpty());
    QTEST(letti, "record");
    QTEST(lettore.Separatore(), "separatore");
    QTEST(lettore.Bom(), "bom");
}

// Records longer than the reader's block, one spanning the boundary, a quote
// never closed on the last lines, and the raw bytes and line numbers the
// writer and messages use.
void TestCsv::bloccoPiccoloNonBasta()
{
    // 614400 bytes in one value, so the reader has to gather the record from several blocks before
    // it can hand it over.
    const QByteArray lungo(600 << 10, 'x');
    QByteArray ingresso = "a;b\r\n" + lungo + ";\"1\n2\"\r\n";
    for (int i = 0; i < 100000; ++i)
        ingresso += "Rossi;Mario\n";
    // The quote is open when the input ends, and the last line has no line end.
    ingresso += "\"aperta;3\nfine";
    QBuffer buffer(&ingresso);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    LettoreCsv lettore(buffer);
    RigaCsv riga;

    QVERIFY(lettore.Leggi(riga));
    QCOMPARE(riga.fineRiga, "\r\n");
    QVERIFY(lettore.Leggi(riga));
    // A record over several lines carries the number of its first line.
    QCOMPARE(riga.riga, 2);
    QCOMPARE(riga.campi.size(), 2u);
    QCOMPARE(riga.campi[0].size(), size_t(lungo.size()));
    QCOMPARE(riga.campi[1], "1\n2");
    // The raw bytes keep the quotes that the value above has lost; the six compared are the
    // separator, both quotes, 1, the break and 2.
    QCOMPARE(riga.grezza.substr(riga.grezza.size() - 6), ";\"1\n2\"");
    QCOMPARE(riga.fineRiga, "\r\n");
    for (int i = 0; i < 100000; ++i) {
        QVERIFY(lettore.Leggi(riga));
        QCOMPARE(riga.grezza, "Rossi;Mario");
        QCOMPARE(riga.fineRiga, "\n");
    }
    // Three lines for the header and the long record, then 100000 rows of one line each. A break
    // inside quotes that was not counted would give 100002.
    QCOMPARE(riga.riga, 100003);
    QVERIFY(lettore.Leggi(riga));
    QVERIFY(riga.virgoletteAperte);
    // One value, because the semicolon after aperta is inside the open quote. With the default
    // options an unclosed quote this near the end takes all the rest; the tables of
    // virgoletteAperte show the other outcomes.
    QCOMPARE(riga.campi.size(), 1u);
    QCOMPARE(riga.campi[0], "aperta;3\nfine");
    QCOMPARE(riga.fineRiga, "");
    QVERIFY(!lettore.Leggi(riga));
}

// Records without quotes of every length around 16 and 64 bytes, where the
// split of a short record works in pieces of 16 bytes, with separators at the
// pieces' edges: the same values as a plain split.
void TestCsv::divisioneSenzaVirgolette_data()
{
    QTest::addColumn<QByteArray>("record");
    // The lengths lie on both sides of 16, 32 and 64, so a record fills its pieces exactly, falls
    // one byte short, or leaves one byte over.
    for (const int n : {0, 1, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 80}) {
        // Steps of 15, 16 and 17 let the separators drift across the piece edges, and a step of 1
        // makes the whole record separators. The first and last bytes are separators too. With 17
        // bytes and a step of 16 they stand at 0, 15 and 16, giving four values: an empty one,
        // fourteen letters, and two more empty ones.
        for (const int passo : {1, 2, 15, 16, 17}) {
            QByteArray record(n, 'x');
            for (int i = 0; i < n; ++i)
                record[i] =
                    i % passo == passo - 1 || i == 0 || i == n - 1 ? ';' : char('a' + i % 26);
            QTest::addRow("%d bytes, every %d", n, passo) << record;
        }
    }
}

void TestCsv::divisioneSenzaVirgolette()
{
    QFETCH(QByteArray, record);
    RigaCsv riga;
    std::string copie;
    // Called directly, without a reader, so the record reaches the split exactly as built. It
    // holds no quotes, which is what makes a plain split a fair comparison.
    DividiCsv({record.constData(), size_t(record.size())}, ';', riga, copie);
    QStringList valori;
    for (const std::string_view v : riga.campi)
        valori << QString::fromLatin1(v.data(), qsizetype(v.size()));
    // An empty record must give one empty value, as QString::split does, and not an empty list.
    QCOMPARE(valori, QString::fromLatin1(record).split(u';'));
}

void TestCsv::scrittura_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("scritto");

    // Each expected text starts with a separator, because Campo writes one before its value even
    // when it is the first call; PrimoCampo is the call that does not.
    QTest::newRow("plain") << "Rossi"
                           << ";Rossi";
    QTest::newRow("empty") << ""
                           << ";";
    // Quotes depend on the separator in use: a comma is plain text in a file of semicolons.
    QTest::newRow("comma needs no quotes") << "a,b"
                                           << ";a,b";
    QTest::newRow("separator") << "a;b"
                               << ";\"a;b\"";
    // The quote is doubled and the value quoted, so a"b takes six characters.
    QTest::newRow("quote") << "a\"b"
                           << ";\"a\"\"b\"";
    QTest::newRow("line break") << "a\r\nb"
                                << ";\"a\r\nb\"";
}

void TestCsv::scrittura()
{
    QFETCH(QString, valore);
    QByteArray uscita;
    QBuffer buffer(&uscita);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    ScrittoreCsv scrittore(buffer, ';');
    const QByteArray utf8 = valore.toUtf8();
    scrittore.Campo(std::string_view(utf8.constData(), size_t(utf8.size())));
    // Needed before uscita is looked at, since the writer may still hold the bytes.
    QVERIFY(scrittore.Svuota());
    QTEST(QString::fromUtf8(uscita), "scritto");

    // What is written reads back as the same value.
    QByteArray riletto = "x;y\n" + uscita.mid(1) + ";z\n";
    QBuffer ingresso(&riletto);
    QVERIFY(ingresso.open(QIODevice::ReadOnly));
    LettoreCsv lettore(ingresso);
    RigaCsv riga;
    // The first record is the header x;y put in front so that the reader finds the semicolon; the
    // second holds the value. mid(1) dropped the separator Campo had written, and the ;z after it
    // shows that the value ends where it should.
    QVERIFY(lettore.Leggi(riga));
    QVERIFY(lettore.Leggi(riga));
    QCOMPARE(riga.campi.size(), 2u);
    QCOMPARE(QString::fromUtf8(riga.campi[0].data(), qsizetype(riga.campi[0].size())), valore);
}

// The same list in every encoding, with every separator and line end: the
// same values, the encoding and separator found, the bytes written back in
// the input's encoding the input's own; through blocks of every size, and
// through whole lines as the list's pipeline reads them.
void TestCsv::codifiche_data()
{
    QTest::addColumn<Codifica>("codifica");
    QTest::addColumn<char>("separatore");
    QTest::addColumn<QString>("fineRiga");
    QTest::addColumn<bool>("ultimaIntera"); // the last line has its line end

    // Five encodings, three separators and three line endings make 45 rows, each read six ways by
    // the test.
    for (const Codifica c : {Codifica::Utf8, Codifica::Utf8Bom, Codifica::Utf16Le,
                             Codifica::Utf16Be, Codifica::Windows1252}) {
        for (const char separatore : {';', ',', '\t'}) {
            const char *nome = separatore == '\t' ? "tab" : separatore == ';' ? "';'" : "','";
            QTest::addRow("%s, %s, LF", Nome(c), nome) << c << separatore << "\n" << true;
            QTest::addRow("%s, %s, CRLF", Nome(c), nome) << c << separatore << "\r\n" << true;
            QTest::addRow("%s, %s, CRLF, the last line without one", Nome(c), nome)
                << c << separatore << "\r\n"
                << false;
        }
    }
}

void TestCsv::codifiche()
{
    QFETCH(Codifica, codifica);
    QFETCH(char, separatore);
    QFETCH(QString, fineRiga);
    QFETCH(bool, ultimaIntera);

    const QString s(QChar::fromLatin1(separatore));
    // The rows as they stand in the file, quotes included where a value needs them: one holds the
    // separator and doubled quotes, another a line break of the kind under test.
    const QStringList righe[] = {
        {"cognome", "nome", "luogo", "note"},
        {"Rossi", "Niccolò", "Cantù", "\"dice \"\"sì\"\"" + s + " poi va\""},
        {"Bianchi", "Zoë", "Forlì", "\"due" + fineRiga + "righe\""},
        {"Ferrari", "Anna", "Roma", "€ 5"},
    };
    // The same rows after reading. No value may contain '|', since the list is both compared with
    // Descrizione's text and split on that character further down.
    const QStringList attesi = {
        "cognome|nome|luogo|note", "Rossi|Niccolò|Cantù|dice \"sì\"" + s + " poi va",
        "Bianchi|Zoë|Forlì|due" + fineRiga + "righe", "Ferrari|Anna|Roma|€ 5"};
    QString testo;
    for (const QStringList &riga : righe)
        testo += riga.join(s) + fineRiga;
    if (!ultimaIntera)
        testo.chop(fineRiga.size());
    const QByteArray ingresso = Codificato(testo, codifica);

    // A block of 1 byte cuts every UTF-16 unit, every accented UTF-8 letter and every CRLF in two,
    // and a block of 5 cuts them at shifting places; the last size holds the whole input.
    for (const qsizetype blocco : {1, 5, 1 << 18}) {
        for (const qsizetype perBlocco : {0, 2}) {
            const Letto letto = LeggiTutto(ingresso, Opzioni(), blocco, perBlocco);
            QVERIFY(letto.errore.isEmpty());
            QCOMPARE(letto.record, attesi);
            QCOMPARE(letto.codifica, codifica);
            QCOMPARE(letto.separatore, separatore);
            QCOMPARE(letto.nonValidi, 0);
            // Equal to the last byte, mark included: the reader leaves the mark out of the
            // records, and the writer puts back the one of its encoding.
            QCOMPARE(letto.riscritto, ingresso);
        }
    }

    // Written value by value in the input's encoding: the same values again.
    QByteArray scritto;
    QBuffer uscita(&scritto);
    QVERIFY(uscita.open(QIODevice::WriteOnly));
    ScrittoreCsv scrittore(uscita, separatore, codifica);
    // This time the writer does the quoting itself from the bare values, so the bytes may differ
    // from ingresso; the last line also gets a line end here in every row. Only values and
    // encoding are compared.
    for (const QString &record : attesi) {
        const QStringList valori = record.split('|');
        for (qsizetype i = 0; i < valori.size(); ++i) {
            const QByteArray v = valori[i].toUtf8();
            const std::string_view vista(v.constData(), size_t(v.size()));
            i == 0 ? scrittore.PrimoCampo(vista) : scrittore.Campo(vista);
        }
        scrittore.Grezzo(fineRiga.toStdString());
    }
    QVERIFY(scrittore.Svuota());
    // Each character used here, the euro included, exists in Windows-1252, so nothing is replaced
    // in any of the encodings.
    QCOMPARE(scrittore.Sostituiti(), 0);
    const Letto riletto = LeggiTutto(scritto, Opzioni());
    QCOMPARE(riletto.record, attesi);
    QCOMPARE(riletto.codifica, codifica);
}

// How the encoding is found, and what is read of bytes that are not valid in
// it.
void TestCsv::rilevamento_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<int>("nota"); // the encoding known beforehand, or -1
    QTest::addColumn<Codifica>("codifica");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<qint64>("nonValidi");
    QTest::addColumn<qint64>("rigaNonValida");

    using C = Codifica;
    // 0xF9 before a semicolon cannot be UTF-8, so the input is taken as Windows-1252. The byte is
    // then valid in the encoding found and is not counted.
    QTest::newRow("Windows-1252, an ù alone")
        << QByteArray("luogo;provincia\r\nCant\xF9;CO\r\n") << -1 << C::Windows1252
        << QStringList{"luogo|provincia", "Cantù|CO"} << qint64(0) << qint64(0);
    QTest::newRow("UTF-8 without a mark")
        << QByteArray("luogo;provincia\nCant\xC3\xB9;CO\n") << -1 << C::Utf8
        << QStringList{"luogo|provincia", "Cantù|CO"} << qint64(0) << qint64(0);
    QTest::newRow("ASCII") << QByteArray("a;b\n1;2\n") << -1 << C::Utf8 << QStringList{"a|b", "1|2"}
                           << qint64(0) << qint64(0);
    QTest::newRow("UTF-8, a Windows-1252 byte later")
        << QByteArray("luogo\nCant\xC3\xB9\nForl\xEC\n") << -1 << C::Utf8
        << QStringList{"luogo", "Cantù", "Forlì"} << qint64(1) << qint64(3);
    // The mark settles the encoding before any accent is seen, so the same kind of byte counts as
    // not valid even though it is the first one above ASCII.
    QTest::newRow("UTF-8 with its mark, a Windows-1252 byte later")
        << QByteArray("\xEF\xBB\xBFluogo\nCant\xF9\n") << -1 << C::Utf8Bom
        << QStringList{"luogo", "Cantù"} << qint64(1) << qint64(2);
    // 0xC3 asks for one more byte and finds the line end. It is read alone as Ã, and the line end
    // still ends the record.
    QTest::newRow("UTF-8, a sequence cut short by a line end")
        << QByteArray("luogo\nCant\xC3\xB9\nPatern\xC3\n") << -1 << C::Utf8
        << QStringList{"luogo", "Cantù", "PaternÃ"} << qint64(1) << qint64(3);
    // The reverse order: 0xEC comes first and settles Windows-1252, so the later pair 0xC3 0xB9 is
    // two characters, Ã and ¹.
    QTest::newRow("Windows-1252, what reads as UTF-8 later kept as Windows-1252")
        << QByteArray("luogo\nForl\xEC\nCant\xC3\xB9\n") << -1 << C::Windows1252
        << QStringList{"luogo", "Forlì", "CantÃ¹"} << qint64(0) << qint64(0);
    QTest::newRow("a sequence cut short by the end of the input")
        << QByteArray("luogo\nCant\xC3") << -1 << C::Windows1252 << QStringList{"luogo", "CantÃ"}
        << qint64(0) << qint64(0);
    {
        // Beyond the look-ahead the input is taken as UTF-8 already, and the
        // byte is still read right.
        QByteArray ingresso = "luogo\n";
        QStringList record{"luogo"};
        // Each line is 5 bytes. The division rounds down and the added line makes up for it, so
        // these lines together are longer than the look-ahead, whatever its value.
        const qsizetype righe = OpzioniCsv::Anticipo / 5 + 1;
        ingresso += QByteArray("Roma\n").repeated(righe);
        for (qsizetype i = 0; i < righe; ++i)
            record << "Roma";
        ingresso += "Cant\xF9\n";
        record << "Cantù";
        QTest::newRow("Windows-1252, the first accent beyond the look-ahead")
            << ingresso << -1 << C::Utf8 << record << qint64(1) << qint64(righe + 2);
    }
    QTest::newRow("UTF-16LE, a pair of surrogates and a half alone")
        << QByteArray("\xFF\xFE"
                      "a\0\n\0\x3D\xD8\x00\xDE\n\0\x00\xD8"
                      "b\0\n\0",
                      18)
        << -1 << C::Utf16Le << QStringList{"a", "😀", "\uFFFDb"} << qint64(1) << qint64(3);
    // Nine bytes: the mark, three whole units and the byte of A, which is half a unit and is read
    // as one U+FFFD.
    QTest::newRow("UTF-16BE, an odd last byte")
        << QByteArray("\xFE\xFF\0a\0\n\0bA", 9) << -1 << C::Utf16Be << QStringList{"a", "b\uFFFD"}
        << qint64(1) << qint64(2);
    // A known encoding is not put to the test against the bytes: 0xC3 0xA8, valid as è in UTF-8,
    // stays two characters.
    QTest::newRow("known as Windows-1252, though it reads as UTF-8")
        << QByteArray("x\n\xC3\xA8\n") << int(C::Windows1252) << C::Windows1252
        << QStringList{"x", "Ã¨"} << qint64(0) << qint64(0);
    // The writer puts a mark before UTF-16, which this input lacks, so the test leaves the row out
    // of the comparison with riscritto.
    QTest::newRow("known as UTF-16LE, without a mark")
        << QByteArray("a\0;\0b\0\n\0", 8) << int(C::Utf16Le) << C::Utf16Le << QStringList{"a|b"}
        << qint64(0) << qint64(0);
    // Known as plain UTF-8, the input still has its mark taken off the first value, and the
    // encoding is reported as the one with a mark.
    QTest::newRow("known as UTF-8, with its mark")
        << QByteArray("\xEF\xBB\xBF"
                      "a\n")
        << int(C::Utf8) << C::Utf8Bom << QStringList{"a"} << qint64(0) << qint64(0);
}

void TestCsv::rilevamento()
{
    QFETCH(QByteArray, ingresso);
    QFETCH(int, nota);
    QFETCH(Codifica, codifica);

    OpzioniCsv opzioni = Opzioni();
    // With -1 codificaNota is left as the options set it, and the reader has to find the encoding.
    if (nota >= 0)
        opzioni.codificaNota = Codifica(nota);
    // Blocks of 1 and 3 bytes cut marks, sequences and surrogate pairs, so what is found must not
    // depend on how much arrives at once.
    for (const qsizetype blocco : {1, 3, 1 << 18}) {
        for (const qsizetype perBlocco : {0, 2}) {
            const Letto letto = LeggiTutto(ingresso, opzioni, blocco, perBlocco);
            QCOMPARE(letto.codifica, codifica);
            QTEST(letto.record, "record");
            // Records are UTF-8 whatever the input was, the ones with bytes that were not valid
            // too.
            QVERIFY(letto.utf8);
            // Where this count is not 0 the output cannot equal the input: a lone 0xEC read as ì
            // is written to UTF-8 as 0xC3 0xAC.
            QTEST(letto.nonValidi, "nonValidi");
            QTEST(letto.rigaNonValida, "rigaNonValida");
            // Valid input, with the mark of its encoding if it has one, is
            // written back as it was.
            if (letto.nonValidi == 0 && ingresso.startsWith(Marca(codifica)))
                QCOMPARE(letto.riscritto, ingresso);
        }
    }
}

// Every byte of Windows-1252 is read as Qt's own converter reads it (the five
// it leaves undefined as the control characters of their number), and
// written back as the same byte.
void TestCsv::ogniByte1252()
{
    QByteArray valore;
    // The four left out would end the record, open quotes or split the value. The other 252 bytes,
    // zero included, must make one value; semicolon and tab may stay, since the header v has no
    // separator and the comma is then used.
    for (int c = 0; c < 256; ++c)
        if (c != '\n' && c != '\r' && c != '"' && c != ',')
            valore += char(c);
    const QByteArray ingresso = "v\n" + valore + '\n';
    OpzioniCsv opzioni = Opzioni();
    // Set beforehand, so that the result does not rest on detection.
    opzioni.codificaNota = Codifica::Windows1252;
    const Letto letto = LeggiTutto(ingresso, opzioni);
    QCOMPARE(letto.record.size(), 2);
    QCOMPARE(letto.riscritto, ingresso);

    // Qt has this converter on some platforms and builds only. The skip comes after the checks
    // above, which therefore run everywhere.
    QStringDecoder qt("windows-1252");
    if (!qt.isValid())
        QSKIP("Qt has no converter of Windows-1252 here");
    QString atteso = qt(valore);
    QCOMPARE(letto.record[1], atteso);
}

// The separator found, and Excel's line that names it.
void TestCsv::separatori_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<bool>("predefinite"); // read without OpzioniCsv::separatori
    QTest::addColumn<char>("separatore");
    QTest::addColumn<QByteArray>("rigaSeparatore");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QList<qint64>>("righe");

    using R = QList<qint64>;
    // Two semicolons against one comma in the header. With these options the most frequent
    // separator outside quotes wins.
    QTest::newRow("semicolons") << QByteArray("a;b,c;d\n1;2,3;4\n") << false << ';' << QByteArray()
                                << QStringList{"a|b,c|d", "1|2,3|4"} << R{1, 2};
    QTest::newRow("tabs") << QByteArray("a\tb\tc\n1\t2;3\t4\n") << false << '\t' << QByteArray()
                          << QStringList{"a|b|c", "1|2;3|4"} << R{1, 2};
    QTest::newRow("commas more than semicolons") << QByteArray("a,b,c;d\n") << false << ','
                                                 << QByteArray() << QStringList{"a|b|c;d"} << R{1};
    // One of each. The order in a tie is semicolon, tab, comma, which this row and the next pin
    // down.
    QTest::newRow("a tie, the semicolon first") << QByteArray("a;b\tc,d\n") << false << ';'
                                                << QByteArray() << QStringList{"a|b\tc,d"} << R{1};
    QTest::newRow("a tie, the tab before the comma")
        << QByteArray("a\tb,c\n") << false << '\t' << QByteArray() << QStringList{"a|b,c"} << R{1};
    QTest::newRow("separators in quotes do not count")
        << QByteArray("\"a;b;c\",d\n") << false << ',' << QByteArray() << QStringList{"a;b;c|d"}
        << R{1};
    // With none of the separators in the header the comma is used.
    QTest::newRow("one column") << QByteArray("cognome\nRossi\n") << false << ',' << QByteArray()
                                << QStringList{"cognome", "Rossi"} << R{1, 2};
    QTest::newRow("sep=; over the header's commas")
        << QByteArray("sep=;\na,b,c;d\n1,2,3;4\n") << false << ';' << QByteArray("sep=;\n")
        << QStringList{"a,b,c|d", "1,2,3|4"} << R{2, 3};
    // The name is matched in capitals too, and the line end kept with it is CRLF.
    QTest::newRow("SEP=, and CRLF") << QByteArray("SEP=,\r\na;b;c,d\r\n") << false << ','
                                    << QByteArray("SEP=,\r\n") << QStringList{"a;b;c|d"} << R{2};
    QTest::newRow("sep= and a tab") << QByteArray("sep=\t\na;b\tc\n") << false << '\t'
                                    << QByteArray("sep=\t\n") << QStringList{"a;b|c"} << R{2};
    // rigaSeparatore holds the line without the mark before it.
    QTest::newRow("sep= after a mark") << QByteArray("\xEF\xBB\xBFsep=;\na,b\n") << false << ';'
                                       << QByteArray("sep=;\n") << QStringList{"a,b"} << R{2};
    QTest::newRow("sep= alone") << QByteArray("sep=;") << false << ';' << QByteArray("sep=;")
                                << QStringList{} << R{};
    // A character that is not one of the separators leaves the line an ordinary header. The '|' in
    // the expected text is part of its single value, and the second line is one value as well.
    QTest::newRow("sep= of another character is the header")
        << QByteArray("sep=|\na;b\n") << false << ',' << QByteArray() << QStringList{"sep=|", "a;b"}
        << R{1, 2};
    QTest::newRow("sep= on the second line is a record")
        << QByteArray("a;b\nsep=,\n") << false << ';' << QByteArray() << QStringList{"a|b", "sep=,"}
        << R{1, 2};
    // Here the same text does mean two values, sep= and an empty one, split at the semicolon.
    QTest::newRow("without separatori: sep= is the header")
        << QByteArray("sep=;\na;b\n") << true << ';' << QByteArray() << QStringList{"sep=|", "a|b"}
        << R{1, 2};
    QTest::newRow("without separatori: a tab is no separator")
        << QByteArray("a\tb\n") << true << ',' << QByteArray() << QStringList{"a\tb"} << R{1};
    // The default rule does not count: one semicolon beats two commas.
    QTest::newRow("without separatori: any semicolon wins")
        << QByteArray("a,b,c;d\n") << true << ';' << QByteArray() << QStringList{"a,b,c|d"} << R{1};
}

void TestCsv::separatori()
{
    QFETCH(QByteArray, ingresso);
    QFETCH(bool, predefinite);

    const Letto letto = LeggiTutto(ingresso, predefinite ? OpzioniCsv() : Opzioni());
    QTEST(letto.separatore, "separatore");
    QTEST(letto.rigaSeparatore, "rigaSeparatore");
    QTEST(letto.record, "record");
    QTEST(letto.righe, "righe");
    // The row with a sep= line alone gives no record, so LeggiTutto made no writer and there is
    // nothing to compare.
    if (!letto.record.isEmpty())
        QCOMPARE(letto.riscritto, ingresso);
}

// A quote that is never closed takes its first line alone, and the lines after
// it are read; a quoted value over a few lines is one value, as the RFC has it.
void TestCsv::virgoletteAperte_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<bool>("predefinite");
    QTest::addColumn<qsizetype>("lunghezza");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QList<qint64>>("righe");

    QByteArray ingresso = "a;b\n";
    QStringList record{"a|b"};
    QList<qint64> righe{1};
    for (int i = 1; i <= 1000; ++i) {
        ingresso += (i == 500 ? "\"r" : "r") + QByteArray::number(i) + ";x\n";
        record << (i == 500 ? "r500;x [aperte]" : QStringLiteral("r%1|x").arg(i));
        righe << i + 1;
    }
    for (const bool predefinite : {true, false})
        QTest::addRow("a stray quote among many rows%s", predefinite ? ", as by default" : "")
            << ingresso << predefinite << qsizetype(1 << 20) << record << righe;

    // The input ends before the quote is closed. With the spreadsheet options the record still
    // shrinks to its first line, and 5;6 and 7;8 are read on their own.
    QTest::newRow("a stray quote near the end")
        << QByteArray("a;b\n1;2\n\"3;4\n5;6\n7;8\n") << false << qsizetype(1 << 20)
        << QStringList{"a|b", "1|2", "3;4 [aperte]", "5|6", "7|8"} << QList<qint64>{1, 2, 3, 4, 5};
    // By default the same input gives one record of all the rest, its last line end inside the
    // value.
    QTest::newRow("a stray quote near the end, as by default")
        << QByteArray("a;b\n1;2\n\"3;4\n5;6\n7;8\n") << true << qsizetype(1 << 20)
        << QStringList{"a|b", "1|2", "3;4\n5;6\n7;8\n [aperte]"} << QList<qint64>{1, 2, 3};
    QTest::newRow("a stray quote on the last line")
        << QByteArray("a;b\n\"1;2\n") << false << qsizetype(1 << 20)
        << QStringList{"a|b", "1;2 [aperte]"} << QList<qint64>{1, 2};
    // The open quote is in the second value, so the first is split off as usual.
    QTest::newRow("a stray quote on the last line, without its line end")
        << QByteArray("a;b\n1;\"2") << false << qsizetype(1 << 20)
        << QStringList{"a|b", "1|2 [aperte]"} << QList<qint64>{1, 2};

    QByteArray dieci = "a;b\n\"1";
    for (int i = 2; i <= 11; ++i)
        dieci += '\n' + QByteArray::number(i);
    for (const bool predefinite : {true, false})
        QTest::addRow("ten line breaks in quotes%s", predefinite ? ", as by default" : "")
            << dieci + "\";x\r\ny;z\n"
            << predefinite << qsizetype(1 << 20)
            << QStringList{"a|b", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11|x", "y|z"}
            << QList<qint64>{1, 2, 13};
    QStringList undici{"a|b", "1 [aperte]"};
    for (int i = 2; i <= 11; ++i)
        undici << QString::number(i);
    undici << "12\"|x"
           << "y|z";
    QList<qint64> righeUndici;
    for (qint64 i = 1; i <= 14; ++i)
        righeUndici << i;
    for (const bool predefinite : {true, false})
        QTest::addRow("eleven line breaks in quotes%s", predefinite ? ", as by default" : "")
            << dieci + "\n12\";x\ny;z\n"
            << predefinite << qsizetype(1 << 20) << undici << righeUndici;
    QTest::newRow("CRLF in quotes")
        << QByteArray("a;b\r\n\"x\r\ny\";z\r\n") << false << qsizetype(1 << 20)
        << QStringList{"a|b", "x\r\ny|z"} << QList<qint64>{1, 2};
    // The whole quoted record is 25 bytes, over the limit of 16, though it closes on its second
    // line. It falls back to its first line of 11 bytes, and the second, 13 bytes long, is read by
    // itself.
    QTest::newRow("a record of two lines past the limit")
        << QByteArray("a;b\n\"0123456789\n0123456789\";x\nc;d\n") << false << qsizetype(16)
        << QStringList{"a|b", "0123456789 [aperte]", "0123456789\"|x", "c|d"}
        << QList<qint64>{1, 2, 3, 4};
}

void TestCsv::virgoletteAperte()
{
    QFETCH(QByteArray, ingresso);
    QFETCH(bool, predefinite);
    QFETCH(qsizetype, lunghezza);
    QFETCH(QStringList, record);

    OpzioniCsv opzioni = predefinite ? OpzioniCsv() : Opzioni();
    opzioni.lunghezzaMassima = lunghezza;
    for (const qsizetype perBlocco : {0, 3}) {
        for (const qsizetype blocco : {4, 1 << 18}) {
            const Letto letto = LeggiTutto(ingresso, opzioni, blocco, perBlocco);
            QCOMPARE(letto.record, record);
            // Records taken from whole lines carry 0 as their line, so the numbers are compared
            // only where each record was read alone.
            if (perBlocco == 0)
                QTEST(letto.righe, "righe");
            // Going back to the first line of an open quote must neither lose nor repeat a byte;
            // the flag does not change what is written.
            QCOMPARE(letto.riscritto, ingresso);
        }
    }
}

// Lines longer than the limit: their first bytes handed over, flagged, and
// the lines after them read.
void TestCsv::righeLunghe_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<qsizetype>("lunghezza");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QByteArray>("riscritto");

    const QByteArray testa = "a;b\n";
    const QByteArray coda = "c;d\n";
    const QStringList c{"a|b", "c|d"};
    // Places the long line between a header and a last row, which shows that reading goes on after
    // the cut.
    const auto con = [&c](const QString &lunga) { return QStringList{c[0], lunga, c[1]}; };
    // Exactly 16 bytes: the limit itself is still allowed.
    QTest::newRow("a line as long as the limit")
        << testa + "0123456789abcdef\n" + coda << qsizetype(16) << con("0123456789abcdef")
        << testa + "0123456789abcdef\n" + coda;
    // Of 17 bytes the g is dropped. It is not in riscritto either, since the writer gets the
    // shortened raw bytes, but the line end is.
    QTest::newRow("a byte longer")
        << testa + "0123456789abcdefg\n" + coda << qsizetype(16) << con("0123456789abcdef [lunga]")
        << testa + "0123456789abcdef\n" + coda;
    // The CR makes 17 bytes, so the line is flagged although none of its text is lost.
    QTest::newRow("a CR counts") << testa + "0123456789abcdef\r\n" + coda << qsizetype(16)
                                 << con("0123456789abcdef [lunga]")
                                 << testa + "0123456789abcdef\r\n" + coda;
    // The 16 bytes end after cdef, inside a quoted value. The record is split as far as it goes
    // and flagged as long, not as having an open quote.
    QTest::newRow("separators and quotes")
        << testa + "01;3\"5;\"89\"\"cdefgh;\"ij\"\n" + coda << qsizetype(16)
        << con("01|3\"5|89\"cdef [lunga]") << testa + "01;3\"5;\"89\"\"cdef\n" + coda;
    // The limit falls between the two bytes of ù. The cut moves back to 15 bytes so that the
    // record stays valid UTF-8.
    QTest::newRow("a character not cut")
        << testa + "0123456789abcde\xC3\xB9\n" + coda << qsizetype(16)
        << con("0123456789abcde [lunga]") << testa + "0123456789abcde\n" + coda;
    QTest::newRow("the last line, without its line end")
        << testa + QByteArray(40, 'x') << qsizetype(16)
        << QStringList{"a|b", QString(16, 'x') + " [lunga]"} << testa + QByteArray(16, 'x');
    // A CR that ends the input counts as the line end: it is not in the value, and it is written
    // back.
    QTest::newRow("the last line, ending in CR")
        << testa + QByteArray(40, 'x') + '\r' << qsizetype(16)
        << QStringList{"a|b", QString(16, 'x') + " [lunga]"} << testa + QByteArray(16, 'x') + '\r';

    // One line of three MiB and two bytes, with the limit at one. The second value lies beyond the
    // cut and is lost; the CRLF is kept.
    const QByteArray mega(1 << 20, 'x');
    QTest::newRow("three MiB") << "a;b\r\n" + mega.repeated(3) + ";y\r\n1;2\r\n"
                               << qsizetype(1 << 20)
                               << QStringList{"a|b", QString::fromLatin1(mega) + " [lunga]", "1|2"}
                               << "a;b\r\n" + mega + "\r\n1;2\r\n";
}

void TestCsv::righeLunghe()
{
    QFETCH(QByteArray, ingresso);
    QFETCH(qsizetype, lunghezza);

    for (const qsizetype perBlocco : {0, 3}) {
        for (const qsizetype blocco : {3, 1 << 18}) {
            const Letto letto = LeggiTutto(ingresso, Opzioni(false, lunghezza), blocco, perBlocco);
            QTEST(letto.record, "record");
            QTEST(letto.riscritto, "riscritto");
            if (perBlocco == 0)
                QCOMPARE(letto.righe, QList<qint64>({1, 2, 3}).mid(0, letto.record.size()));
        }
    }
}

// A buffer that returns at most 64 KiB a read, as a pipe does.
class Tubo : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    // A read that returns less than was asked for is not the end of the input, and a reader on
    // this device has to go on asking.
    qint64 readData(char *dati, qint64 massimo) override
    {
        return QBuffer::readData(dati, qMin<qint64>(massimo, 1 << 16));
    }
};

// Megabytes of quotes, read through a pipe: each byte is looked at a bounded
// number of times (the look for a record's end resumes where it stopped), so
// this ends at once; and the lines after them are read.
void TestCsv::virgoletteASfilza()
{
    QByteArray ingresso = "a;b\n" + QByteArray(20 << 20, '"') + "\nc;d\n";
    // A quote left open over lines of doubled quotes, which as records of
    // their own close on their line.
    ingresso += QByteArray(999, '"') + '\n' + (QByteArray(998, '"') + '\n').repeated(20000);
    ingresso += "e;f\n";
    Tubo tubo(&ingresso);
    QVERIFY(tubo.open(QIODevice::ReadOnly));
    LettoreCsv lettore(tubo, Opzioni());
    RigaCsv r;
    QVERIFY(lettore.Leggi(r));
    QVERIFY(lettore.Leggi(r));
    QVERIFY(r.troppoLunga);
    // The cut record holds exactly as many bytes as the limit, every quote being a whole
    // character.
    QCOMPARE(r.grezza.size(), size_t(1 << 20));
    QVERIFY(lettore.Leggi(r));
    QCOMPARE(Descrizione(r), "c|d");
    QCOMPARE(r.riga, 3);
    QVERIFY(lettore.Leggi(r));
    QVERIFY(r.virgoletteAperte);
    QCOMPARE(r.riga, 4);
    for (int i = 0; i < 20000; ++i) {
        QVERIFY(lettore.Leggi(r));
        QVERIFY(!r.virgoletteAperte);
        QCOMPARE(r.campi.size(), 1u);
        // 498 pairs give 498 quotes.
        QCOMPARE(r.campi[0], std::string(498, '"'));
        QCOMPARE(r.riga, 5 + i);
    }
    QVERIFY(lettore.Leggi(r));
    QCOMPARE(Descrizione(r), "e|f");
    QVERIFY(!lettore.Leggi(r));
}

// Empty lines handed over, when asked for, so that an output keeps its rows
// in step with the input's lines.
void TestCsv::righeVuote_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<bool>("tenute");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QList<qint64>>("righe");

    // Six lines, of which 2, 4 and 6 are empty, ended by LF or CRLF.
    const QByteArray vuote = "a;b\n\n1;2\r\n\r\n3;4\n\n";
    QTest::newRow("kept") << vuote << true
                          << QStringList{"a|b", "[vuota]", "1|2", "[vuota]", "3|4", "[vuota]"}
                          << QList<qint64>{1, 2, 3, 4, 5, 6};
    // Skipped lines still count, so the numbers remain those of the input.
    QTest::newRow("skipped") << vuote << false << QStringList{"a|b", "1|2", "3|4"}
                             << QList<qint64>{1, 3, 5};
    // The empty lines are handed over before the header has been reached, yet the semicolon is
    // found; the test checks it for every row.
    QTest::newRow("kept, before the header")
        << QByteArray("\n\r\na;b\n1;2") << true << QStringList{"[vuota]", "[vuota]", "a|b", "1|2"}
        << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("skipped, before the header: its separator still found")
        << QByteArray("\n\r\na;b\n1;2") << false << QStringList{"a|b", "1|2"}
        << QList<qint64>{3, 4};
    // The line holds a separator, so it is a record of two empty values, shown as a single '|'.
    QTest::newRow("one empty value is not an empty line")
        << QByteArray("a;b\n\"\";\n\n") << true << QStringList{"a|b", "|", "[vuota]"}
        << QList<qint64>{1, 2, 3};
}

void TestCsv::righeVuote()
{
    QFETCH(QByteArray, ingresso);
    QFETCH(bool, tenute);

    for (const qsizetype perBlocco : {0, 2}) {
        const Letto letto = LeggiTutto(ingresso, Opzioni(tenute), 1 << 18, perBlocco);
        QTEST(letto.record, "record");
        QCOMPARE(letto.separatore, ';');
        if (perBlocco == 0)
            QTEST(letto.righe, "righe");
        // Skipped lines are not written back, so the output equals the input only when they are
        // kept.
        if (tenute)
            QCOMPARE(letto.riscritto, ingresso);
    }
    // Without the options of a spreadsheet too.
    OpzioniCsv opzioni;
    opzioni.righeVuote = tenute;
    QTEST(LeggiTutto(ingresso, opzioni).record, "record");
}

// UTF-8 written in each encoding, after its mark; what an encoding cannot
// hold replaced, and counted.
void TestCsv::scritturaCodifiche_data()
{
    QTest::addColumn<Codifica>("codifica");
    QTest::addColumn<QByteArray>("valore"); // UTF-8, or bytes that are not
    QTest::addColumn<QByteArray>("scritto");
    QTest::addColumn<qint64>("sostituiti");

    using C = Codifica;
    QTest::newRow("1252: Cantù") << C::Windows1252 << QByteArray("Cant\xC3\xB9")
                                 << QByteArray("Cant\xF9") << qint64(0);
    // These four lie above Latin-1 and have bytes between 0x80 and 0x9F: 80, 84, 8A and 93.
    QTest::newRow("1252: the euro, quotes, Š")
        << C::Windows1252 << QByteArray("€ „Š“") << QByteArray("\x80 \x84\x8A\x93") << qint64(0);
    // The counterpart of ogniByte1252: an undefined byte is read as the control character of its
    // number, and that character gives the byte back.
    QTest::newRow("1252: a control character of an undefined byte")
        << C::Windows1252 << QByteArray("\xC2\x81\xC2\x9D") << QByteArray("\x81\x9D") << qint64(0);
    // Byte 0x80 is the euro, so writing U+0080 as 0x80 would change the character; it is replaced
    // and counted.
    QTest::newRow("1252: a control character of a defined byte")
        << C::Windows1252 << QByteArray("\xC2\x80") << QByteArray("?") << qint64(1);
    // The nearest letter of Windows-1252 is written: Č gives C, ő gives o, and ễ gives ê, which
    // loses one of its two accents. Each counts as a replacement although the word stays readable.
    QTest::newRow("1252: letters made of one it has")
        << C::Windows1252 << QByteArray("Čapek Erdős Nguyễn") << QByteArray("Capek Erdos Nguy\xEAn")
        << qint64(3);
    // Ł has no such letter and becomes a question mark, ó exists as 0xF3, ź becomes z, and the
    // emoji is one question mark, not two. Ł, ź and the emoji make three.
    QTest::newRow("1252: characters it has not") << C::Windows1252 << QByteArray("Łódź 😀")
                                                 << QByteArray("?\xF3"
                                                               "dz ?")
                                                 << qint64(3);
    // One question mark for 0xFF and one for 0xC3, a sequence whose second byte does not come
    // before the end.
    QTest::newRow("1252: bytes that are not UTF-8")
        << C::Windows1252 << QByteArray("a\xFF\xC3") << QByteArray("a??") << qint64(2);
    QTest::newRow("UTF-16LE") << C::Utf16Le << QByteArray("aù😀")
                              << QByteArray("a\0\xF9\0\x3D\xD8\x00\xDE", 8) << qint64(0);
    QTest::newRow("UTF-16BE") << C::Utf16Be << QByteArray("aù😀")
                              << QByteArray("\0a\0\xF9\xD8\x3D\xDE\x00", 8) << qint64(0);
    // In UTF-16 the replacement is U+FFFD, here FD FF with the low byte first.
    QTest::newRow("UTF-16: bytes that are not UTF-8") << C::Utf16Le
                                                      << QByteArray("\xFF"
                                                                    "a")
                                                      << QByteArray("\xFD\xFF"
                                                                    "a\0",
                                                                    4)
                                                      << qint64(1);
    // To UTF-8 nothing is converted or checked: the bytes pass through, and none is counted.
    QTest::newRow("UTF-8: bytes as they are")
        << C::Utf8 << QByteArray("a\xFF") << QByteArray("a\xFF") << qint64(0);
    // The value is listed without the mark, as in every row; the test adds Marca in front.
    QTest::newRow("UTF-8 with its mark")
        << C::Utf8Bom << QByteArray("ù") << QByteArray("ù") << qint64(0);
}

void TestCsv::scritturaCodifiche()
{
    QFETCH(Codifica, codifica);
    QFETCH(QByteArray, valore);
    QFETCH(QByteArray, scritto);

    QByteArray uscita;
    QBuffer buffer(&uscita);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    ScrittoreCsv scrittore(buffer, ';', codifica);
    scrittore.Grezzo(valore.toStdString());
    QVERIFY(scrittore.Svuota());
    // The mark comes out although only Grezzo was called: the writer puts it there itself.
    QCOMPARE(uscita, Marca(codifica) + scritto);
    QTEST(scrittore.Sostituiti(), "sostituiti");
}

// A large text, converted in pieces whose edges fall inside characters, and
// a character given in two calls: the same as Qt's own converters make of it.
void TestCsv::scritturaAPezzi()
{
    // Ten bytes of UTF-8 in each repeat, from characters of 2, 3, 1 and 4 bytes, 500000 in all.
    const QString testo = QStringLiteral("ù€a😀").repeated(50000);
    const QByteArray utf8 = testo.toUtf8();
    QByteArray atteso1252 = QByteArray("\xF9\x80"
                                       "a?")
                                .repeated(50000);
    const QByteArray attesi[] = {atteso1252, QStringEncoder(QStringConverter::Utf16LE)(testo),
                                 QStringEncoder(QStringConverter::Utf16BE)(testo)};
    const Codifica codifiche[] = {Codifica::Windows1252, Codifica::Utf16Le, Codifica::Utf16Be};
    for (int i = 0; i < 3; ++i) {
        QByteArray uscita;
        QBuffer buffer(&uscita);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        ScrittoreCsv scrittore(buffer, ';', codifiche[i]);
        // The writer has to hold this first byte until the next call brings the second; converted
        // alone it would count as a replacement and shift the rest.
        scrittore.Grezzo(std::string_view(utf8.constData(), 1)); // half of the ù
        scrittore.Grezzo(std::string_view(utf8.constData() + 1, size_t(utf8.size() - 1)));
        QVERIFY(scrittore.Svuota());
        QCOMPARE(uscita, Marca(codifiche[i]) + attesi[i]);
        // One replacement for each emoji in Windows-1252, and none in UTF-16, which can hold every
        // character used.
        QCOMPARE(scrittore.Sostituiti(), i == 0 ? 50000 : 0);
    }
}

// Supplies main with a core application and no GUI. The moc output is included after it because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
