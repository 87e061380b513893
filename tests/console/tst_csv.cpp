/*
 * Feeds the CSV reader and writer with bytes in memory and checks what comes out. LettoreCsv fills
 * one RigaCsv for each call of Leggi, with the values, the raw bytes, the line end and the line
 * number, until Leggi returns false. DividiCsv is also tried by itself on records without quotes,
 * against Qt's own split. What ScrittoreCsv writes is compared with the expected text and then
 * read back through LettoreCsv.
 */
#include "lettorecsv.h"
#include "scrittorecsv.h"

#include <QBuffer>
#include <QTest>

using namespace sorvelo;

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
};

// Each record as its values joined by '|'.
void TestCsv::lettura_data()
{
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<char>("separatore");
    QTest::addColumn<bool>("bom");

    QTest::newRow("commas, LF") << QByteArray("a,b\n1,2\n") << QStringList{"a|b", "1|2"} << ','
                                << false;
    // The separator is taken from the header, so the commas in the next record are part of the
    // values. The blank before w is kept.
    QTest::newRow("semicolons, commas inside values")
        << QByteArray("a;b\n\"x,y\";z, w\n") << QStringList{"a|b", "x,y|z, w"} << ';' << false;
    // A semicolon between quotes does not count when the separator is chosen, which leaves the
    // comma.
    QTest::newRow("semicolon only quoted in the header")
        << QByteArray("\"a;b\",c\n1,2\n") << QStringList{"a;b|c", "1|2"} << ',' << false;
    // The literal is cut after the mark because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the a of the header is one.
    QTest::newRow("byte-order mark, CRLF") << QByteArray("\xEF\xBB\xBF"
                                                         "a;b\r\n1;2\r\n")
                                           << QStringList{"a|b", "1|2"} << ';' << true;
    QTest::newRow("doubled quotes") << QByteArray("a,b\n\"He said \"\"hi\"\"\",\"\"\"\"\n")
                                    << QStringList{"a|b", "He said \"hi\"|\""} << ',' << false;
    QTest::newRow("line breaks inside quotes")
        << QByteArray("a,b\n\"one\ntwo\",\"x\r\ny\"\n3,4\n")
        << QStringList{"a|b", "one\ntwo|x\r\ny", "3|4"} << ',' << false;
    // Empty lines give no record, whichever line end they have, and the last record counts without
    // one.
    QTest::newRow("empty lines, no final line end")
        << QByteArray("a,b\n\n1,2\r\n\r\n3,4") << QStringList{"a|b", "1|2", "3|4"} << ',' << false;
    QTest::newRow("empty values") << QByteArray("a,b,c\n,\"\",\n") << QStringList{"a|b|c", "||"}
                                  << ',' << false;
    // A quote opens a quoted value only at its beginning. Taken as an opening quote here, it would
    // swallow the line end and the record 1,2.
    QTest::newRow("quote inside an unquoted value")
        << QByteArray("a,b\nab\"c,d\n1,2\n") << QStringList{"a|b", "ab\"c|d", "1|2"} << ','
        << false;
    // What follows the closing quote is added to the value: "ab"c reads as abc.
    QTest::newRow("text after the closing quote")
        << QByteArray("a,b\n\"ab\"c,d\n") << QStringList{"a|b", "abc|d"} << ',' << false;
    QTest::newRow("UTF-8 kept as it is") << QByteArray("luogo;x\nCant\xC3\xB9;\xC3\xA8\n")
                                         << QStringList{"luogo|x", "Cantù|è"} << ';' << false;
    // With no header to judge from, the separator is the comma.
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
    while (lettore.Leggi(riga)) {
        QStringList valori;
        // The values are views, so they are copied into strings before the next call of Leggi
        // fills riga again.
        for (const std::string_view v : riga.campi)
            valori << QString::fromUtf8(v.data(), qsizetype(v.size()));
        letti << valori.join('|');
        QVERIFY(!riga.virgoletteAperte);
    }
    // Leggi returning false ends the loop; the empty error shows that it was the end of the input
    // and not a failed read.
    QVERIFY(lettore.Errore().isEmpty());
    QTEST(letti, "record");
    QTEST(lettore.Separatore(), "separatore");
    QTEST(lettore.Bom(), "bom");
}

// Records longer than the reader's block, one spanning the boundary, a quote
// never closed, and the raw bytes and line numbers the writer and messages use.
void TestCsv::bloccoPiccoloNonBasta()
{
    // 3 << 20 is 3,145,728 bytes in a single value.
    const QByteArray lungo(3 << 20, 'x');
    QByteArray ingresso = "a;b\r\n" + lungo + ";\"1\n2\"\r\n";
    for (int i = 0; i < 100000; ++i)
        ingresso += "Rossi;Mario\n";
    ingresso += "\"aperta;3\nfine";
    QBuffer buffer(&ingresso);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    LettoreCsv lettore(buffer);
    RigaCsv riga;

    QVERIFY(lettore.Leggi(riga));
    QCOMPARE(riga.fineRiga, "\r\n");
    QVERIFY(lettore.Leggi(riga));
    // The number is that of the line where the record begins.
    QCOMPARE(riga.riga, 2);
    QCOMPARE(riga.campi.size(), 2u);
    QCOMPARE(riga.campi[0].size(), size_t(lungo.size()));
    QCOMPARE(riga.campi[1], "1\n2");
    // The raw bytes keep the separator and the quotes, which the values lose, but not the line
    // end, which is held apart in fineRiga.
    QCOMPARE(riga.grezza.substr(riga.grezza.size() - 6), ";\"1\n2\"");
    QCOMPARE(riga.fineRiga, "\r\n");
    for (int i = 0; i < 100000; ++i) {
        QVERIFY(lettore.Leggi(riga));
        QCOMPARE(riga.grezza, "Rossi;Mario");
        QCOMPARE(riga.fineRiga, "\n");
    }
    QCOMPARE(riga.riga, 100003);
    QVERIFY(lettore.Leggi(riga));
    QVERIFY(riga.virgoletteAperte);
    QCOMPARE(riga.campi.size(), 1u);
    // An open quote takes in the separator and the line break up to the end of the input, so a
    // single value is left.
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
    for (const int n : {0, 1, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 80}) {
        for (const int passo : {1, 2, 15, 16, 17}) {
            QByteArray record(n, 'x');
            // With passo 16 the separators fall on bytes 15, 31 and so on, the last of each piece;
            // with 17 the first two fall on 16 and 33. The first and last bytes are separators
            // too, giving empty values at both ends.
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
    DividiCsv({record.constData(), size_t(record.size())}, ';', riga, copie);
    QStringList valori;
    for (const std::string_view v : riga.campi)
        valori << QString::fromLatin1(v.data(), qsizetype(v.size()));
    // A record of no bytes must give one empty value, as split does.
    QCOMPARE(valori, QString::fromLatin1(record).split(u';'));
}

void TestCsv::scrittura_data()
{
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("scritto");

    // The writer puts the separator before the value, so each expected text begins with one.
    QTest::newRow("plain") << "Rossi"
                           << ";Rossi";
    QTest::newRow("empty") << ""
                           << ";";
    QTest::newRow("comma needs no quotes") << "a,b"
                                           << ";a,b";
    QTest::newRow("separator") << "a;b"
                               << ";\"a;b\"";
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
    QVERIFY(scrittore.Svuota());
    QTEST(QString::fromUtf8(uscita), "scritto");

    // What is written reads back as the same value.
    QByteArray riletto = "x;y\n" + uscita.mid(1) + ";z\n";
    QBuffer ingresso(&riletto);
    QVERIFY(ingresso.open(QIODevice::ReadOnly));
    LettoreCsv lettore(ingresso);
    RigaCsv riga;
    QVERIFY(lettore.Leggi(riga));
    QVERIFY(lettore.Leggi(riga));
    QCOMPARE(riga.campi.size(), 2u);
    QCOMPARE(QString::fromUtf8(riga.campi[0].data(), qsizetype(riga.campi[0].size())), valore);
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
