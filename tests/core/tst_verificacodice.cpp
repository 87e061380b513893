/*
 * Tests VerificaCodFis, which takes a code, a source of place validity periods and the day to
 * count as today. The tables give codes with the expected fields, rejection reasons or centuries,
 * and a last test feeds it codes built by CalcoloCodFis. LuoghiProva and the constant Oggi replace
 * the real catalogue and the clock, so results do not depend on installed data or on the day of
 * the run. Changing a period or Oggi can therefore change the expected dates in several tables.
 */
#include "codicefiscale.h"
#include "verificacodice.h"

#include <QHash>
#include <QTest>

using namespace sorvelo;

namespace {

// A few places of the real catalogue, with their periods.
class LuoghiProva : public ValiditaLuoghi
{
public:
    // A code not in the table gives an empty list, since QHash::value returns a default value. The
    // "unknown place" row relies on this to get "luogo sconosciuto".
    QList<PeriodoValidita> Periodi(QStringView codice) const override
    {
        return periodi.value(codice.toString());
    }

    // Each place has a list of periods, given as first and last day. An empty {} is an invalid
    // QDate and stands for an open bound: H501 has no end, Z404 neither start nor end.
    QHash<QString, QList<PeriodoValidita>> periodi{
        {"H501", {{QDate(1884, 9, 11), {}}}},                 // Roma
        {"F205", {{QDate(1873, 6, 23), {}}}},                 // Milano
        {"A121", {{QDate(1867, 4, 12), QDate(2024, 1, 22)}}}, // Alano di Piave, ceased
        {"A003", {{QDate(1864, 4, 1), QDate(1928, 12, 6)}}},  // Abbadia Alpina, ceased
        {"M430", {{QDate(2020, 1, 1), {}}}},                  // Novella, created 2020
        {"Z404", {{{}, {}}}},                                 // Stati Uniti d'America
    };
};

// Fixed because the century of a two-digit year is chosen relative to today: with this date, year
// 26 means 2026 for January but 1926 for December.
const QDate Oggi(2026, 6, 1);

} // namespace

// Qt Test runs the private slots as tests and fills a test's table from the slot of the same name
// ending in _data. Renaming one of a pair without the other leaves QFETCH with no data.
class TestVerificaCodice : public QObject
{
    Q_OBJECT

private slots:
    void validi_data();
    void validi();
    void nonValidi_data();
    void nonValidi();
    void secolo_data();
    void secolo();
    void calcolatiSonoValidi();
};

void TestVerificaCodice::validi_data()
{
    // Values are streamed in column order and must match the column types. String literals are
    // stored as QString, but the sex needs an explicit QChar.
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("normalizzato");
    QTest::addColumn<bool>("omocodico");
    QTest::addColumn<QChar>("sesso");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("luogo");

    const QString rossi = "RSSMRA85C12H501J";
    const QDate nascita(1985, 3, 12);
    QTest::newRow("plain") << rossi << rossi << false << QChar('M') << nascita << "H501";
    QTest::newRow("lower case, blanks around")
        << "  rssmra85c12h501j\t" << rossi << false << QChar('M') << nascita << "H501";
    QTest::newRow("in groups") << "RSS MRA 85C12 H501J" << rossi << false << QChar('M') << nascita
                               << "H501";
    // A woman's day is increased by 40: A45 is 45 - 40 = 5 January.
    QTest::newRow("woman") << "DLCNNA90A45F205O"
                           << "DLCNNA90A45F205O" << false << QChar('F') << QDate(1990, 1, 5)
                           << "F205";
    QTest::newRow("foreign state")
        << "XXXXXX85C12Z404O"
        << "XXXXXX85C12Z404O" << false << QChar('M') << nascita << "Z404";
    // The month's length applies after the 40 is removed: D70 is 30 April, the last day allowed.
    QTest::newRow("woman, 30 April")
        << "XXXXXX85D70H501V"
        << "XXXXXX85D70H501V" << false << QChar('F') << QDate(1985, 4, 30) << "H501";
    // Digits replaced from the right, one more each time, as codes are re-issued.
    const char *omocodici[] = {"RSSMRA85C12H50MB", "RSSMRA85C12H5LMM", "RSSMRA85C12HRLMH",
                               "RSSMRA85C1NHRLMW", "RSSMRA85CMNHRLMH", "RSSMRA8RCMNHRLMT",
                               "RSSMRAURCMNHRLMQ"};
    // Letters stand for digits, here 1 as M, 0 as L, 5 as R, 2 as N and 8 as U. The check letter
    // changes with each replacement, yet every row must normalise to the plain code, check letter
    // included.
    for (const char *omocodice : omocodici)
        QTest::newRow(omocodice) << omocodice << rossi << true << QChar('M') << nascita << "H501";
    QTest::newRow("one digit replaced, not the last")
        << "RSSMRAU5C12H501G" << rossi << true << QChar('M') << nascita << "H501";
    // Only 2000 fits, since 1900 was not a leap year.
    QTest::newRow("29 February 2000")
        << "XXXXXX00B29H501G"
        << "XXXXXX00B29H501G" << false << QChar('M') << QDate(2000, 2, 29) << "H501";
    // Both 1904 and 2004 are leap years and H501 is valid in both, so the later date not after
    // today is expected.
    QTest::newRow("29 February 2004")
        << "XXXXXX04B29H501K"
        << "XXXXXX04B29H501K" << false << QChar('M') << QDate(2004, 2, 29) << "H501";
}

void TestVerificaCodice::validi()
{
    QFETCH(QString, codice);
    const EsitoVerifica esito = VerificaCodFis(codice, LuoghiProva(), Oggi);
    // On failure the message shows the reason returned; an accepted code must leave that reason
    // empty.
    QVERIFY2(esito.valido, qPrintable(esito.motivo));
    QVERIFY(esito.motivo.isEmpty());
    QTEST(esito.normalizzato, "normalizzato");
    QTEST(esito.omocodico, "omocodico");
    QTEST(esito.sesso, "sesso");
    QTEST(esito.dataNascita, "data");
    QTEST(esito.codiceCatastale, "luogo");
}

void TestVerificaCodice::nonValidi_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("empty") << ""
                           << "lunghezza di 0 caratteri invece di 16";
    QTest::newRow("15 characters") << "RSSMRA85C12H501"
                                   << "lunghezza di 15 caratteri invece di 16";
    QTest::newRow("17 characters") << "RSSMRA85C12H501JJ"
                                   << "lunghezza di 17 caratteri invece di 16";
    // Blanks are dropped before counting, so the gap shortens the code instead of being reported
    // as a wrong character.
    QTest::newRow("a blank for a letter: one short") << "RSSMRA85 12H501J"
                                                     << "lunghezza di 15 caratteri invece di 16";
    // This change also makes the check letter wrong, so the row shows that character errors are
    // reported first. Positions count from 1.
    QTest::newRow("digit for a letter") << "1SSMRA85C12H501J"
                                        << "carattere non valido in posizione 1";
    QTest::newRow("letter that stands for no digit") << "RSSMRA8AC12H501J"
                                                     << "carattere non valido in posizione 8";
    QTest::newRow("place starting with a digit") << "RSSMRA85C121501J"
                                                 << "carattere non valido in posizione 12";
    // The accented letter takes two bytes in UTF-8 but is one QChar, so the length is still 16 and
    // the position is what gets reported.
    QTest::newRow("accented letter")
        << QString::fromUtf8("RSSMRÀ85C12H501J") << "carattere non valido in posizione 6";
    QTest::newRow("digit as check letter") << "RSSMRA85C12H5011"
                                           << "carattere non valido in posizione 16";
    QTest::newRow("check letter") << "RSSMRA85C12H501K"
                                  << "carattere di controllo errato (atteso J)";
    // The check letter is computed on the code as written, with M in place of 1, hence B and not
    // the plain code's J.
    QTest::newRow("omocode with the plain code's check letter")
        << "RSSMRA85C12H50MJ"
        << "carattere di controllo errato (atteso B)";
    // From here on the check letters are correct for the codes as written, so only the month, day
    // or place can be the reason. A new row needs its own computed check letter.
    QTest::newRow("month letter") << "XXXXXX85Z12H501J"
                                  << "mese non valido";
    QTest::newRow("day 00") << "XXXXXX85C00H501M"
                            << "giorno non valido";
    QTest::newRow("day 32") << "XXXXXX85C32H501T"
                            << "giorno non valido";
    QTest::newRow("day 40") << "XXXXXX85C40H501Q"
                            << "giorno non valido";
    // 72 - 40 = 32, one past the longest month.
    QTest::newRow("day 72") << "XXXXXX85C72H501X"
                            << "giorno non valido";
    QTest::newRow("31 April") << "XXXXXX85D31H501Q"
                              << "giorno non valido";
    QTest::newRow("31 April, woman") << "XXXXXX85D71H501U"
                                     << "giorno non valido";
    QTest::newRow("30 February") << "XXXXXX85B30H501K"
                                 << "giorno non valido";
    // Neither 1901 nor 2001 is a leap year, so the date fails whatever the century.
    QTest::newRow("29 February, no leap year ends in 01") << "XXXXXX01B29H501H"
                                                          << "giorno non valido";
    QTest::newRow("unknown place") << "XXXXXX85C12Z999V"
                                   << "luogo sconosciuto";
    // The place starts on 1 January 2020, so both 2019 and 1919 come too early.
    QTest::newRow("place created after the date") << "XXXXXX19A01M430X"
                                                  << "luogo non valido alla data di nascita";
}

void TestVerificaCodice::nonValidi()
{
    QFETCH(QString, codice);
    const EsitoVerifica esito = VerificaCodFis(codice, LuoghiProva(), Oggi);
    QVERIFY(!esito.valido);
    QTEST(esito.motivo, "motivo");
}

void TestVerificaCodice::secolo_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QDate>("data");  // invalid: no year fits
    QTest::addColumn<QDate>("altra"); // the earlier day it may mean too; invalid: none

    QTest::newRow("this year, before today")
        << "XXXXXX26A01H501U" << Oggi << QDate(2026, 1, 1) << QDate(1926, 1, 1);
    // 31 December 2026 is still to come, so 1926 is taken. 1826 precedes the place's start in
    // 1884, so there is no other date.
    QTest::newRow("this year, after today")
        << "XXXXXX26T31H501K" << Oggi << QDate(1926, 12, 31) << QDate();
    QTest::newRow("born today") << "XXXXXX26H01H501K" << Oggi << QDate(2026, 6, 1)
                                << QDate(1926, 6, 1);
    // The place already existed in 1880, so its periods alone would allow that year as the other
    // date; the limit on a life's length excludes it.
    QTest::newRow("ceased place, recent year: 1880 past a life's years")
        << "XXXXXX80H15A121O" << Oggi << QDate(1980, 6, 15) << QDate();
    QTest::newRow("ceased place, year after it ceased")
        << "XXXXXX25H15A121F" << Oggi << QDate(1925, 6, 15) << QDate();
    // On 14 June 2070 the 2070 date is one day ahead and the place had ceased by 1970, which
    // leaves 1870, just under two hundred years back.
    QTest::newRow("place valid two centuries back")
        << "XXXXXX70H15A003S" << QDate(2070, 6, 14) << QDate(1870, 6, 15) << QDate();
    // Two days later 1870 is more than two hundred years back, and the place is valid in neither
    // 2070 nor 1970.
    QTest::newRow("place valid only beyond two centuries")
        << "XXXXXX70H15A003S" << QDate(2070, 6, 16) << QDate() << QDate();
    QTest::newRow("created place, after its creation")
        << "XXXXXX21A01M430U" << Oggi << QDate(2021, 1, 1) << QDate();
    QTest::newRow("a foreign state: two centuries within a life's years")
        << "XXXXXX25C12Z404A" << Oggi << QDate(2025, 3, 12) << QDate(1925, 3, 12);
    // 1 July 1984 is a month ahead, and 1 July 1884 precedes the place's start on 11 September
    // 1884.
    QTest::newRow("date after today, place not yet valid a century before")
        << "XXXXXX84L01H501J" << QDate(1984, 6, 1) << QDate() << QDate();
}

void TestVerificaCodice::secolo()
{
    QFETCH(QString, codice);
    QFETCH(QDate, oggi);
    QFETCH(QDate, data);
    const EsitoVerifica esito = VerificaCodFis(codice, LuoghiProva(), oggi);
    // An invalid expected date marks a code to be rejected. The rows of this kind fail because of
    // the place's periods, so one fixed reason serves them all.
    if (data.isValid()) {
        QVERIFY2(esito.valido, qPrintable(esito.motivo));
        QCOMPARE(esito.dataNascita, data);
        QTEST(esito.altraDataNascita, "altra");
    } else {
        QVERIFY(!esito.valido);
        QCOMPARE(esito.motivo, QStringLiteral("luogo non valido alla data di nascita"));
        QVERIFY(!esito.altraDataNascita.isValid());
    }
}

// A code computed for a birth in a place on a day it was valid decodes to that
// person, on either side of a century.
void TestVerificaCodice::calcolatiSonoValidi()
{
    // A121 ceased on 22 January 2024, and that day is among the births below: the last day of a
    // period counts as valid. Were it excluded, the code would decode to 1924.
    const LuoghiProva luoghi;
    for (const QDate nascita :
         {QDate(1927, 2, 28), QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(2024, 1, 22)}) {
        for (const QString sesso : {"M", "F"}) {
            const QString codice = CalcoloCodFis("Rossi", "Maria", nascita, sesso, "A121");
            const EsitoVerifica esito = VerificaCodFis(codice, luoghi, Oggi);
            const QString dettaglio = codice + ' ' + esito.motivo;
            QVERIFY2(esito.valido, qPrintable(dettaglio));
            QCOMPARE(esito.dataNascita, nascita);
            QCOMPARE(esito.sesso, sesso[0]);
            QCOMPARE(esito.normalizzato, codice);
        }
    }
}

// Needs no display, as it creates a QCoreApplication. The moc file is included because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestVerificaCodice)
#include "tst_verificacodice.moc"
