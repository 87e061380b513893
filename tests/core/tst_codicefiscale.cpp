/*
 * Checks the tax code computed from surname, name, date of birth, sex and cadastral code against
 * fixed results. A table holds the inputs and the expected code of each case, and one test body
 * runs once for each row. Two more tests cover very long texts and an invalid date. The tests
 * share no state, so they can run in any order.
 */
#include "codicefiscale.h"

#include <QDate>
#include <QTest>

using sorvelo::CalcoloCodFis;

class TestCodiceFiscale : public QObject
{
    Q_OBJECT

private slots:
    void calcolo_data();
    void calcolo();
    void testiLunghissimi();
    void dataNonValida();
};

void TestCodiceFiscale::calcolo_data()
{
    // Each row streams its values in the order of these columns, and the types must be the ones
    // the test fetches, or Qt Test aborts.
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("atteso");

    // The worked results every implementation must give.
    QTest::newRow("Rossi Mario") << "Rossi"
                                 << "Mario" << QDate(1985, 3, 12) << "M"
                                 << "H501"
                                 << "RSSMRA85C12H501J";
    QTest::newRow("december") << "Rossi"
                              << "Mario" << QDate(1985, 12, 10) << "M"
                              << "A562"
                              << "RSSMRA85T10A562S";
    // A woman's day is raised by 40, so the 5th is written 45. The space is skipped: De Luca gives
    // D, L, C.
    QTest::newRow("woman, surname with space") << "De Luca"
                                               << "Anna" << QDate(1990, 1, 5) << "F"
                                               << "F205"
                                               << "DLCNNA90A45F205O";
    // Consonants come first, then vowels, then X as filler: Fo gives FOX, and Ai, with no
    // consonant, AIX.
    QTest::newRow("few letters, year 2005") << "Fo"
                                            << "Ai" << QDate(2005, 12, 31) << "M"
                                            << "H501"
                                            << "FOXAIX05T31H501H";
    // From four consonants on, a name gives the first, third and fourth: G, N, F, R, N, C become
    // GFR. A surname keeps the first three: B, N, C, H become BNC.
    QTest::newRow("name with 4+ consonants") << "Bianchi"
                                             << "Gianfranco" << QDate(1970, 7, 1) << "M"
                                             << "H501"
                                             << "BNCGFR70L01H501R";
    QTest::newRow("apostrophe, accented letter")
        << "D'Amico" << QString::fromUtf8("Niccolò") << QDate(1985, 3, 12) << "M"
        << "H501"
        << "DMCNCL85C12H501E";
    QTest::newRow("empty surname and name") << ""
                                            << "" << QDate(1985, 3, 12) << "M"
                                            << "H501"
                                            << "XXXXXX85C12H501R";
    // The cadastral code goes in as given, whatever its length. With none, the check letter P
    // follows the day directly.
    QTest::newRow("empty cadastral code") << "Rossi"
                                          << "Mario" << QDate(1985, 3, 12) << "M"
                                          << ""
                                          << "RSSMRA85C12P";
    // The code is not raised to capitals, and the check letter changes with it, from J to F.
    QTest::newRow("lower-case cadastral code") << "Rossi"
                                               << "Mario" << QDate(1985, 3, 12) << "M"
                                               << "h501"
                                               << "RSSMRA85C12h501F";
    // The extra character is kept, giving 17 in all, while the check letter stays the J of H501.
    QTest::newRow("five-character code") << "Rossi"
                                         << "Mario" << QDate(1985, 3, 12) << "M"
                                         << "H5011"
                                         << "RSSMRA85C12H5011J";

    // Cases the table above leaves open.
    QTest::newRow("lower case, lower-case f") << "rossi"
                                              << "mario" << QDate(1985, 3, 12) << "f"
                                              << "H501"
                                              << "RSSMRA85C52H501N";
    // FF is not taken for F: the day stays 12 instead of 52, and no error is given.
    QTest::newRow("sex FF is male") << "Rossi"
                                    << "Mario" << QDate(1985, 3, 12) << "FF"
                                    << "H501"
                                    << "RSSMRA85C12H501J";
    // Three consonants are all used, in order: M, R, C. The skipping of the second starts at four.
    QTest::newRow("name with exactly 3 consonants") << "Rossi"
                                                    << "Marco" << QDate(1985, 3, 12) << "M"
                                                    << "H501"
                                                    << "RSSMRC85C12H501L";
    // The year is cut to its last two digits and padded with a zero, so 5 becomes 05.
    QTest::newRow("year 5") << "Rossi"
                            << "Mario" << QDate(5, 3, 12) << "M"
                            << "H501"
                            << "RSSMRA05C12H501R";
    QTest::newRow("letters the tax registry reads")
        << QString::fromUtf8("Öz") << QString::fromUtf8("Çelik") << QDate(1990, 1, 5) << "F"
        << "F205"
        << "ZOECLK90A45F205U";
    QTest::newRow("three-character code") << "Rossi"
                                          << "Mario" << QDate(1985, 3, 12) << "M"
                                          << "H50"
                                          << "RSSMRA85C12H50J";
}

void TestCodiceFiscale::calcolo()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QDate, data);
    QFETCH(QString, sesso);
    QFETCH(QString, provincia);
    QFETCH(QString, atteso);

    QCOMPARE(CalcoloCodFis(cognome, nome, data, sesso, provincia), atteso);
}

// Past the 32766 characters a 16-bit counter can hold, the same rule applies
// to the whole text: the letters that decide the code stand at the very end.
void TestCodiceFiscale::testiLunghissimi()
{
    // The four consonants come after 99996 vowels, and the first, third and fourth give BDF.
    const QString nome = QString(99996, u'a') + QStringLiteral("bcdf");
    QCOMPARE(CalcoloCodFis("Rossi", nome, QDate(1985, 3, 12), "M", "H501"),
             QStringLiteral("RSSBDF85C12H501C"));

    // The only consonant is the last character. It still goes first, followed by the first two
    // vowels: BAA.
    const QString cognome = QString(99999, u'a') + u'b';
    QCOMPARE(CalcoloCodFis(cognome, "Mario", QDate(1985, 3, 12), "M", "H501"),
             QStringLiteral("BAAMRA85C12H501Y"));
}

void TestCodiceFiscale::dataNonValida()
{
    // QString compares a null string equal to an empty one, so this asks for an empty result and
    // not for a null one.
    QCOMPARE(CalcoloCodFis("Rossi", "Mario", QDate(), "M", "H501"), QString());
}

QTEST_GUILESS_MAIN(TestCodiceFiscale)
#include "tst_codicefiscale.moc"
