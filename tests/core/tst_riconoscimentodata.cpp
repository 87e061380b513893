/*
 * Checks how a typed date is read under a given locale and a given today. LeggiData returns the
 * date and whether its year had two digits; RiconosciData returns just a date, and none after
 * today. The first table covers the accepted and refused forms, the second repeats a set of texts
 * under five locales, and the third compares both functions on two-digit years. In the tables an
 * invalid QDate stands for a refusal. Locale and today are passed as arguments, so neither the
 * machine's settings nor its clock affects the results.
 */
#include "riconoscimentodata.h"

#include <QTest>

using sorvelo::LeggiData;
using sorvelo::RiconosciData;

// The tests are private slots so that Qt Test can find and run them; each one is paired with a
// _data slot that fills its table.
class TestRiconoscimentoData : public QObject
{
    Q_OBJECT

private slots:
    void riconoscimento_data();
    void riconoscimento();
    void ogniImpostazione_data();
    void ogniImpostazione();
    void dueCifre_data();
    void dueCifre();
};

namespace {

// Today, for the rows whose dates are all in the past.
const QDate Oggi(2026, 12, 15);

} // namespace

// Rows of accepted forms come first, then mostly refusals, with accepted neighbours beside them to
// mark where a limit lies.
void TestRiconoscimentoData::riconoscimento_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("attesa"); // invalid: not a date

    const QDate no;
    // Day and month are both at most 12, so a swapped reading would still be a date, 3 December
    // 1985, and the comparison would catch it.
    const QDate d(1985, 3, 12);

    QTest::newRow("it d/m/yyyy") << "it_IT"
                                 << "12/03/1985" << d;
    QTest::newRow("it single digits") << "it_IT"
                                      << "12/3/1985" << d;
    QTest::newRow("it dashes") << "it_IT"
                               << "12-03-1985" << d;
    QTest::newRow("it dots") << "it_IT"
                             << "12.3.1985" << d;
    // 2085 would be after today, so 85 means 1985.
    QTest::newRow("it two-digit year 85") << "it_IT"
                                          << "12/03/85" << d;
    // 1/1/2029 is after 15/12/2026, so the year goes back a century to 1929. The next row does the
    // same with 30.
    QTest::newRow("it two-digit year 29") << "it_IT"
                                          << "1/1/29" << QDate(1929, 1, 1);
    QTest::newRow("it two-digit year 30") << "it_IT"
                                          << "1/1/30" << QDate(1930, 1, 1);
    // 2000 is the latest year ending in 00 that is not after today, and it is a leap year; 1900
    // was not, so a wrong century would lose the date.
    QTest::newRow("it two-digit year 00") << "it_IT"
                                          << "29/2/00" << QDate(2000, 2, 29);
    QTest::newRow("it blanks around") << "it_IT"
                                      << "  12/03/1985 \t" << d;
    QTest::newRow("it ISO") << "it_IT"
                            << "1985-03-12" << d;
    QTest::newRow("it long format") << "it_IT" << QString::fromUtf8("martedì 12 marzo 1985") << d;
    QTest::newRow("it month in words") << "it_IT"
                                       << "12 marzo 1985" << d;
    QTest::newRow("it abbreviated month") << "it_IT"
                                          << "12 mar 1985" << d;
    // Month names match whatever their case, here and in the rows with "Mar" and "Martedì".
    QTest::newRow("it capitals") << "it_IT"
                                 << "12 MARZO 1985" << d;
    QTest::newRow("it mixed case, abbreviated") << "it_IT"
                                                << "12 Mar 1985" << d;
    QTest::newRow("it weekday and comma")
        << "it_IT" << QString::fromUtf8("Martedì, 12 marzo 1985") << d;
    // "mar" shortens both martedì and marzo: the first is read as the weekday, the second as the
    // month. 12 March 1985 was a Tuesday, so they agree.
    QTest::newRow("it abbreviated weekday and month") << "it_IT"
                                                      << "mar 12 mar 1985" << d;
    QTest::newRow("it words, two-digit year 85") << "it_IT"
                                                 << "12 marzo 85" << d;
    QTest::newRow("it words, two-digit year 29") << "it_IT"
                                                 << "1 gen 29" << QDate(1929, 1, 1);
    QTest::newRow("us month in words") << "en_US"
                                       << "March 12, 1985" << d;
    // Here the leading "mar" is the month, with the day after it, and the comma may be missing.
    QTest::newRow("us abbreviated, no comma") << "en_US"
                                              << "mar 12 1985" << d;
    QTest::newRow("us long format") << "en_US"
                                    << "Tuesday, March 12, 1985" << d;
    QTest::newRow("us abbreviated weekday, capitals") << "en_US"
                                                      << "TUE MARCH 12, 1985" << d;
    // Under en_US a month in words may stand before or after the day.
    QTest::newRow("us day before month") << "en_US"
                                         << "12 March 1985" << d;
    // The Turkish word is "salı", whose capitals are SALI with a plain I. The next row types it
    // with a dotted "i", and that is accepted too.
    QTest::newRow("tr weekday last, capitals")
        << "tr_TR" << QString::fromUtf8("12 MART 1985 SALI") << d;
    QTest::newRow("tr weekday typed without its dotless i")
        << "tr_TR" << QString::fromUtf8("12 mart 1985 sali") << d;
    // The capital of the Turkish "i" is "İ", so matching the month must cope with that letter.
    QTest::newRow("tr month with a dotted capital I")
        << "tr_TR" << QString::fromUtf8("12 NİSAN 1985") << QDate(1985, 4, 12);
    // Digits are read day first even under en_US, where the usual order would make this 12 March.
    QTest::newRow("us day first in digits") << "en_US"
                                            << "3/12/1985" << QDate(1985, 12, 3);
    QTest::newRow("us ISO") << "en_US"
                            << "1985-03-12" << d;

    QTest::newRow("empty") << "it_IT"
                           << "" << no;
    QTest::newRow("blanks only") << "it_IT"
                                 << "   " << no;
    QTest::newRow("31 February") << "it_IT"
                                 << "31/02/1985" << no;
    // 1900 is divisible by 100 but not by 400, so it had no 29 February; 2004, two rows on, did.
    QTest::newRow("29 February, not leap") << "it_IT"
                                           << "29/02/1900" << no;
    QTest::newRow("29 February, leap") << "it_IT"
                                       << "29/02/2004" << QDate(2004, 2, 29);
    QTest::newRow("month 13") << "it_IT"
                              << "12/13/1985" << no;
    // With this row and the next, the order is shown to be fixed: 13/03 is a day and a month,
    // while 03/13 is refused rather than swapped.
    QTest::newRow("us day above 12 first") << "en_US"
                                           << "13/03/1985" << QDate(1985, 3, 13);
    QTest::newRow("us month first, day above 12") << "en_US"
                                                  << "03/13/1985" << no;
    QTest::newRow("three-digit year") << "it_IT"
                                      << "12/03/198" << no;
    // Four digits are not enough by themselves: 0099 is refused and does not become a two-digit
    // 99. The next row accepts 0100, the lowest year taken.
    QTest::newRow("year below 100") << "it_IT"
                                    << "12/03/0099" << no;
    QTest::newRow("year 100") << "it_IT"
                              << "12/03/0100" << QDate(100, 3, 12);
    // A day of three digits is refused, though its value would be 12.
    QTest::newRow("three-digit day") << "it_IT"
                                     << "012/03/1985" << no;
    QTest::newRow("two fields") << "it_IT"
                                << "12/03" << no;
    QTest::newRow("four fields") << "it_IT"
                                 << "12/03/1985/1" << no;
    QTest::newRow("empty field") << "it_IT"
                                 << "12//1985" << no;
    QTest::newRow("letters") << "it_IT"
                             << "abc" << no;
    // Blanks around the text are dropped, as in an earlier row, but one inside a numeric date
    // makes it invalid.
    QTest::newRow("blank inside") << "it_IT"
                                  << "12/ 03/1985" << no;
    // The day is written in Arabic-Indic digits. They spell 12, yet just the ASCII digits count.
    QTest::newRow("non-ASCII digits") << "it_IT" << QString::fromUtf8("١٢/03/1985") << no;
    QTest::newRow("it 31 febbraio") << "it_IT"
                                    << "31 febbraio 1985" << no;
    // The weekday is checked against the date: 12 March 1985 was a Tuesday, so Wednesday refuses
    // the whole text.
    QTest::newRow("it weekday not the date's")
        << "it_IT" << QString::fromUtf8("mercoledì 12 marzo 1985") << no;
    QTest::newRow("it English month") << "it_IT"
                                      << "12 March 1985" << no;
    // A missing year is not filled in from today.
    QTest::newRow("it no year") << "it_IT"
                                << "12 marzo" << no;
    QTest::newRow("it three-digit year in words") << "it_IT"
                                                  << "12 marzo 198" << no;
    // One comma after the weekday is accepted above, two are not.
    QTest::newRow("it two commas") << "it_IT" << QString::fromUtf8("martedì,, 12 marzo 1985") << no;
    QTest::newRow("us February 31") << "en_US"
                                    << "February 31, 1985" << no;
    QTest::newRow("us weekday not the date's") << "en_US"
                                               << "Wednesday, March 12, 1985" << no;
    // Italian month names are read under en_US as well, while the Italian locale refuses the
    // English "March" above. The next row refuses an English weekday beside an Italian month.
    QTest::newRow("us Italian month") << "en_US"
                                      << "12 marzo 1985" << d;
    QTest::newRow("us Italian month, English weekday")
        << "en_US" << QString::fromUtf8("Tuesday 12 marzo 1985") << no;
    // Twenty digits exceed the range of a 64-bit integer; the text must be refused, not wrapped
    // round to some valid day.
    QTest::newRow("huge number") << "it_IT"
                                 << "99999999999999999999/1/1985" << no;
    // A time after a numeric or ISO date is accepted and dropped. It must still be a real time:
    // 25:00 refuses the text, and so does a time after a date in words.
    QTest::newRow("it with a time") << "it_IT"
                                    << "12/03/1985 00:00" << d;
    QTest::newRow("us ISO with a time") << "en_US"
                                        << "1985-03-12 00:00:00" << d;
    QTest::newRow("it a time of 25 hours") << "it_IT"
                                           << "12/03/1985 25:00" << no;
    QTest::newRow("it words with a time") << "it_IT"
                                          << "12 marzo 1985 00:00" << no;
}

void TestRiconoscimentoData::riconoscimento()
{
    QFETCH(QString, locale);
    QFETCH(QString, testo);
    QFETCH(QDate, attesa);

    const auto data = RiconosciData(testo, Oggi, QLocale(locale));
    // An empty optional turns into a null QDate, which equals the invalid date in the table, so
    // one comparison covers both outcomes.
    QCOMPARE(data.value_or(QDate()), attesa);
}

// The forms every regional setting reads, each to the same day: numeric day,
// month and year, ISO and the Italian month names; and, as of the test's
// today, no date after today.
void TestRiconoscimentoData::ogniImpostazione_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("attesa"); // invalid: not a date

    const QDate no;
    const QDate d(1985, 3, 12);
    // 23 texts with one expected day each, whatever the locale. Those with a month above 12, such
    // as 03/25/1985, are refused even under en_US.
    const std::pair<const char *, QDate> casi[] = {
        {"12/03/1985", d},
        {"12/3/85", d},
        {"12-03-1985", d},
        {"12.03.1985", d},
        {"3/12/1985", QDate(1985, 12, 3)},
        {"25/03/1985", QDate(1985, 3, 25)},
        {"1985-03-12", d},
        {"12 marzo 1985", d},
        {"12 MAR 85", d},
        {"martedì, 12 marzo 1985", d},
        {"03/25/1985", no},
        {"3/25/85", no},
        {"12/13/1985", no},
        // Today is 15 December 2026.
        {"15/12/2026", QDate(2026, 12, 15)},
        {"2026-12-15", QDate(2026, 12, 15)},
        {"15 dicembre 2026", QDate(2026, 12, 15)},
        {"14/12/26", QDate(2026, 12, 14)},
        {"16/12/2026", no},
        {"2026-12-16", no},
        {"16 dicembre 2026", no},
        {"01/01/2030", no},
        {"1/1/27", QDate(1927, 1, 1)},
        {"31/12/9999", no},
    };
    // 5 locales by 23 texts make 115 rows. The locale is part of the row name because the same
    // text comes back under each of them.
    for (const char *locale : {"it_IT", "en_US", "en_GB", "de_DE", "C"})
        for (const auto &[testo, attesa] : casi)
            QTest::addRow("%s %s", locale, testo) << locale << QString::fromUtf8(testo) << attesa;
}

void TestRiconoscimentoData::ogniImpostazione()
{
    QFETCH(QString, locale);
    QFETCH(QString, testo);
    QFETCH(QDate, attesa);

    const auto data = RiconosciData(testo, Oggi, QLocale(locale));
    QCOMPARE(data.value_or(QDate()), attesa);
}

// A year of two digits in every form the window reads, as of a today early
// in its year: the latest year whose whole date is not after today. A
// weekday typed with the date must be that year's. LeggiData tells that the
// year had two digits, and reads a four-digit date after today, which
// RiconosciData refuses.
void TestRiconoscimentoData::dueCifre_data()
{
    // The values streamed into a row must follow the order of these six columns.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QDate>("letta");        // by LeggiData; invalid: not a date
    QTest::addColumn<bool>("dueCifre");      // by LeggiData
    QTest::addColumn<QDate>("riconosciuta"); // by RiconosciData

    const QDate oggi(2027, 1, 3);
    // Adds one row and derives its last column: RiconosciData should give what LeggiData read,
    // unless that is after today. 12/03/2027 is read but not recognised on 3 January 2027. With an
    // invalid date, either branch yields an invalid one.
    const auto riga = [&](const char *nome, const char *locale, const char *testo,
                          const QDate &giorno, const QDate &letta, bool dueCifre = true) {
        QTest::newRow(nome) << locale << QString::fromUtf8(testo) << giorno << letta << dueCifre
                            << (letta <= giorno ? letta : QDate());
    };
    riga("the day before today", "it_IT", "02/01/27", oggi, QDate(2027, 1, 2));
    riga("today", "it_IT", "3/1/27", oggi, QDate(2027, 1, 3));
    riga("the day after today", "it_IT", "04.01.27", oggi, QDate(1927, 1, 4));
    riga("months after today", "it_IT", "12-03-27", oggi, QDate(1927, 3, 12));
    // Today differs in these two rows. On 28/02/2028 the 29th is still to come, so 28 means 1928,
    // also a leap year; a day later it means 2028.
    riga("29 February the day before it comes", "it_IT", "29/02/28", QDate(2028, 2, 28),
         QDate(1928, 2, 29));
    riga("29 February on the day", "it_IT", "29/02/28", QDate(2028, 2, 29), QDate(2028, 2, 29));
    riga("in words, before today", "it_IT", "2 gennaio 27", oggi, QDate(2027, 1, 2));
    riga("in words, after today", "it_IT", "12 mar 27", oggi, QDate(1927, 3, 12));
    // 4 January 1927 was a Tuesday and 4 January 2027 is a Monday. The year is settled by today,
    // so "lunedì" in the next row refuses the text instead of selecting 2027.
    riga("in words, the weekday of 1927", "it_IT", "martedì 4 gennaio 27", oggi, QDate(1927, 1, 4));
    riga("in words, the weekday of 2027", "it_IT", "lunedì 4 gennaio 27", oggi, QDate());
    riga("US words", "en_US", "January 4, 27", oggi, QDate(1927, 1, 4));
    // The Korean short format is year first, with a two-digit year.
    riga("locale format, before today", "ko_KR", "27. 1. 2.", oggi, QDate(2027, 1, 2));
    riga("locale format, after today", "ko_KR", "27. 1. 4.", oggi, QDate(1927, 1, 4));
    riga("locale format, 29 February 00", "ko_KR", "00. 2. 29.", oggi, QDate(2000, 2, 29));
    // No year ending in 27 is divisible by 4, so going back a century cannot help and there is no
    // date.
    riga("locale format, 29 February 27", "ko_KR", "27. 2. 29.", oggi, QDate());
    riga("four digits", "it_IT", "12/03/1985", oggi, QDate(1985, 3, 12), false);
    riga("four digits in words", "it_IT", "12 marzo 1985", oggi, QDate(1985, 3, 12), false);
    riga("four digits, after today", "it_IT", "12/03/2027", oggi, QDate(2027, 3, 12), false);
    // Without a valid today nothing is read, not even a year of four digits.
    riga("no today", "it_IT", "12/03/1985", QDate(), QDate());
}

void TestRiconoscimentoData::dueCifre()
{
    QFETCH(QString, locale);
    QFETCH(QString, testo);
    QFETCH(QDate, oggi);
    QFETCH(QDate, letta);

    const auto data = LeggiData(testo, oggi, QLocale(locale));
    // The pointer is tested first because LeggiData may return nothing; a null date then stands
    // for the refusal.
    QCOMPARE(data ? data->data : QDate(), letta);
    // The flag exists just when a date was read, so the dueCifre column of refused rows is not
    // compared.
    if (data)
        QTEST(data->annoDueCifre, "dueCifre");
    // QTEST compares with the named column of the current row. The same text, today and locale go
    // to both functions, so a difference between them comes from the check against today.
    QTEST(RiconosciData(testo, oggi, QLocale(locale)).value_or(QDate()), "riconosciuta");
}

// Reading dates needs no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRiconoscimentoData)
#include "tst_riconoscimentodata.moc"
