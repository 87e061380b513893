/*
 * Checks the rules that read and compute tax codes: the letters of names, trimming, dates, sex,
 * the check letter and the century of birth. Small helpers turn one text into UTF-8 or UTF-16 and
 * a date into a comparable string, so that both forms can be held to the same expected answer. A
 * code goes through two steps: reading it finds its faults and fields, and only then is its day of
 * birth searched, with a callback that says on which days the place was valid. Calendar arithmetic
 * is compared with QDate.
 */
#include "motore.h"

#include <QTest>

#include <algorithm>

using namespace sorvelo::motore;

// Every rule runs on UTF-8 bytes (sorvelo-cf) and on UTF-16 (the windows):
// each case is checked on both, from the same text.
namespace {

// The result is a string of its own. A view of it that must last beyond one statement needs the
// string stored in a variable first, as the tests below do.
std::string Utf8(const QString &testo)
{
    return testo.toStdString();
}

// Copies the units, with the length taken from the text, so a character beyond the BMP counts as
// two units here and a zero unit would not end the copy.
std::u16string Utf16(const QString &testo)
{
    return {reinterpret_cast<const char16_t *>(testo.utf16()), size_t(testo.size())};
}

// The six letters of surname and name, from either encoding. The date is the same for every case,
// because nothing after the sixth character is looked at.
QString Lettere(const QString &cognome, const QString &nome, bool utf8)
{
    // Room for surname, name, year, month and day: 3 + 3 + 2 + 1 + 2 characters. No terminating
    // zero is counted, so the text must be read back with an explicit length.
    char uscita[11];
    const Giorno nascita{1985, 3, 12};
    if (utf8)
        ScriviAnagrafica(std::string_view(Utf8(cognome)), std::string_view(Utf8(nome)), nascita,
                         false, uscita);
    else
        ScriviAnagrafica(Vista(cognome), Vista(nome), nascita, false, uscita);
    return QString::fromLatin1(uscita, 6);
}

// A missing date becomes "-", so that the tables can hold dates and refusals in one text column. A
// day comes out as yyyy-mm-dd.
QString Data(const std::optional<Giorno> &g)
{
    return g ? InData(*g).toString(Qt::ISODate) : QStringLiteral("-");
}

} // namespace

// Qt Test stores the values of a table through the meta-type system, so both types are declared to
// it before the first addColumn that names them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Sesso)
Q_DECLARE_METATYPE(Difetto)

class TestMotore : public QObject
{
    Q_OBJECT

private slots:
    // A slot ending in _data fills the table of the slot named like it, which then runs once for
    // each row. The slots without such a partner, at the end, run once.
    void lettere_data();
    void lettere();
    void rifila_data();
    void rifila();
    void annoDaDueCifre_data();
    void annoDaDueCifre();
    void dataInCifre_data();
    void dataInCifre();
    void dataIso_data();
    void dataIso();
    void sesso_data();
    void sesso();
    void codice_data();
    void codice();
    void nascita_data();
    void nascita();
    void luogoSconosciuto();
    void giornoGiuliano();
    void dueSecoliPrima();
    void controlloDiOgniCarattere();
};

// The letters of surname and name as the tax registry reads them: accented
// vowels as the plain vowel, the letters with a diaeresis and the ligatures
// as two, the few consonants with a mark as the plain one; every other
// character skipped.
void TestMotore::lettere_data()
{
    // In the expected text the first three letters are the surname's and the last three the
    // name's, each filled up with X where letters run out.
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("attese");

    QTest::newRow("grave accents") << "Fò"
                                   << "Noè"
                                   << "FOXNOE";
    QTest::newRow("capitals with accents") << "FÒ"
                                           << "NOÈ"
                                           << "FOXNOE";
    QTest::newRow("acute and grave vowels") << "Àúíéó"
                                            << "Ùà"
                                            << "AUIUAX";
    QTest::newRow("circumflex") << "Rôtî"
                                << "Âê"
                                << "RTOAEX";
    QTest::newRow("diaeresis on E and I") << "Noël"
                                          << "Ïë"
                                          << "NLOIEX";
    QTest::newRow("diaeresis on O as OE") << "Öz"
                                          << "Dü"
                                          << "ZOEDUE";
    // The added E takes part in the rule like any other vowel: Hä is read HAE, and Ärne as AERNE,
    // whose consonants R and N come before the first vowel A.
    QTest::newRow("diaeresis on A as AE") << "Hä"
                                          << "Ärne"
                                          << "HAERNA";
    // Œdipe is read as OEDIPE: consonants D and P, then the first vowel O.
    QTest::newRow("ligatures") << "Œdipe"
                               << "Æ"
                               << "DPOAEX";
    QTest::newRow("cedilla and caron") << "Çelik"
                                       << "Čap"
                                       << "CLKCPA";
    QTest::newRow("S and Z with caron") << "Šuša"
                                        << "Žižek"
                                        << "SSUZZK";
    // The two S count as two consonants, so Weiß has exactly three and gives WSS both as surname
    // and as name.
    QTest::newRow("sharp s as SS") << "Weiß"
                                   << "Weiß"
                                   << "WSSWSS";
    QTest::newRow("capital sharp s") << "WEIẞ"
                                     << "Aß"
                                     << "WSSSSA";
    // The accent is a combining character of its own after the vowel. It must add nothing, so the
    // result is that of the composed letters.
    QTest::newRow("decomposed grave") << "Fo\u0300"
                                      << "Noe\u0300"
                                      << "FOXNOE";
    // Here the mark cannot simply be skipped: O followed by it is read as OE, which gives ZOE,
    // while skipping it would give ZOX. After E it adds nothing, so the name is read as EA.
    QTest::newRow("decomposed diaeresis") << "O\u0308z"
                                          << "E\u0308a"
                                          << "ZOEEAX";
    // Ñ, Å and Ø are skipped whole and not read as N, A and O: Ñoño leaves only its two vowels,
    // and Åsa Ørn leaves s, a, r, n.
    QTest::newRow("letters the registry does not read") << "Ñoño"
                                                        << "Åsa Ørn"
                                                        << "OOXSRN";
    QTest::newRow("apostrophe, blanks, digits") << "D'Amico"
                                                << "Anna 2"
                                                << "DMCNNA";
    // The consonants are F, R, N, C, S, so first, third and fourth give FNC. If the cedilla letter
    // were skipped, S would move to fourth place and the result would be FNS.
    QTest::newRow("cedilla as the fourth consonant of a name") << "Rossi"
                                                               << "Françoise"
                                                               << "RSSFNC";
}

void TestMotore::lettere()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, attese);
    QCOMPARE(Lettere(cognome, nome, true), attese);
    QCOMPARE(Lettere(cognome, nome, false), attese);
}

void TestMotore::rifila_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << " \t\r\n"
                                 << "";
    QTest::newRow("ASCII blanks around") << "\t a b \r"
                                         << "a b";
    // Both blanks lie outside ASCII and take two and three bytes in UTF-8, so trimming has to
    // recognise whole characters and not single bytes.
    QTest::newRow("no-break space and ideographic space") << "\u00A0ab\u3000"
                                                          << "ab";
    QTest::newRow("em space after an accent") << "Cantù\u2003"
                                              << "Cantù";
    // The letter before the blank ends in a byte above 127. Trimming must stop after it without
    // taking that byte for part of a blank.
    QTest::newRow("accent before a blank at the end") << "è "
                                                      << "è";
    // Four bytes in UTF-8 and a surrogate pair in UTF-16: neither may be cut in the middle.
    QTest::newRow("a character beyond the BMP at the end") << "a😀"
                                                           << "a😀";
}

void TestMotore::rifila()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(testo.trimmed(), atteso); // the rule is QString's own
    // The texts are held in variables because the functions work on views, which must not outlive
    // the characters they point to.
    const std::string utf8 = Utf8(testo);
    QCOMPARE(QString::fromStdString(std::string(Rifila(std::string_view(utf8)))), atteso);
    const std::u16string utf16 = Utf16(testo);
    const auto rifilato = Rifila(std::u16string_view(utf16));
    QCOMPARE(QString::fromUtf16(rifilato.data(), qsizetype(rifilato.size())), atteso);
}

// A two-digit year is the latest ending in its digits whose whole date is
// not after today: today itself and the day after, 29 February in the years
// around one that has it and in centuries that have none.
void TestMotore::annoDaDueCifre_data()
{
    // The columns are the two digits of the year, then month and day, then the day taken as today.
    QTest::addColumn<int>("cifre");
    QTest::addColumn<int>("mese");
    QTest::addColumn<int>("giorno");
    QTest::addColumn<QDate>("oggi");
    // Zero can stand for no year because no year below 100 is ever an answer, as the row with
    // today in the year 150 shows.
    QTest::addColumn<int>("anno"); // 0: no year

    const QDate oggi(2027, 1, 3);
    QTest::newRow("this year, the day before today") << 27 << 1 << 2 << oggi << 2027;
    QTest::newRow("today itself") << 27 << 1 << 3 << oggi << 2027;
    // 4 January 2027 is one day after today, so the whole century is stepped back, to 1927.
    QTest::newRow("the day after today") << 27 << 1 << 4 << oggi << 1927;
    QTest::newRow("this year, months after today") << 27 << 3 << 12 << oggi << 1927;
    QTest::newRow("last year, its last day") << 26 << 12 << 31 << oggi << 2026;
    QTest::newRow("next year's digits") << 28 << 1 << 1 << oggi << 1928;
    QTest::newRow("00") << 0 << 1 << 1 << oggi << 2000;
    QTest::newRow("99") << 99 << 12 << 31 << oggi << 1999;
    // On 28 February 2028 the 29th is still to come, so the answer is 1928, itself a leap year.
    // One day later it is 2028.
    QTest::newRow("29 February the day before it comes")
        << 28 << 2 << 29 << QDate(2028, 2, 28) << 1928;
    QTest::newRow("29 February on the day") << 28 << 2 << 29 << QDate(2028, 2, 29) << 2028;
    QTest::newRow("29 February 00, none in 2100") << 0 << 2 << 29 << QDate(2100, 6, 1) << 2000;
    // Stepping back by centuries must go on past years without that day: 1900, 1800 and 1700 are
    // not leap years, 1600 is.
    QTest::newRow("29 February 00, none in 1900, 1800, 1700")
        << 0 << 2 << 29 << QDate(1999, 1, 1) << 1600;
    // Years ending in 27 are odd and so never leap years. The search has to end with no year
    // instead of stepping back for ever.
    QTest::newRow("29 February 27, never") << 27 << 2 << 29 << oggi << 0;
    QTest::newRow("31 April, never") << 85 << 4 << 31 << oggi << 0;
    QTest::newRow("month 13") << 85 << 13 << 1 << oggi << 0;
    QTest::newRow("day 0") << 85 << 3 << 0 << oggi << 0;
    // 199 lies after today, and the next candidate, 99, is below the lowest year allowed.
    QTest::newRow("the latest is below the year 100") << 99 << 1 << 1 << QDate(150, 1, 1) << 0;
    QTest::newRow("no today") << 85 << 3 << 12 << QDate() << 0;
}

void TestMotore::annoDaDueCifre()
{
    QFETCH(int, cifre);
    QFETCH(int, mese);
    QFETCH(int, giorno);
    QFETCH(QDate, oggi);
    QTEST(AnnoDaDueCifre(cifre, mese, giorno, DaData(oggi)), "anno");
}

void TestMotore::dataInCifre_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("attesa"); // yyyy-mm-dd, "-" for none
    QTest::addColumn<bool>("dueCifre");  // the year written with two digits

    // Today is 15 December 2026: a year of two digits is read as of it, one
    // of four may lie after it.
    QTest::newRow("day first") << "12/03/1985"
                               << "1985-03-12" << false;
    QTest::newRow("single digits, dots") << "1.3.1985"
                                         << "1985-03-01" << false;
    QTest::newRow("separators mixed") << "12-03/1985"
                                      << "1985-03-12" << false;
    QTest::newRow("two-digit year of this century") << "14/12/26"
                                                    << "2026-12-14" << true;
    QTest::newRow("two-digit year, today") << "15.12.26"
                                           << "2026-12-15" << true;
    // 16 December 2026 is the day after today, so the year becomes 1926. The same rule puts 29 and
    // 30 in the last century, with no fixed dividing year.
    QTest::newRow("two-digit year, the day after today") << "16-12-26"
                                                         << "1926-12-16" << true;
    QTest::newRow("two-digit year 29") << "1/1/29"
                                       << "1929-01-01" << true;
    QTest::newRow("two-digit year 30") << "1/1/30"
                                       << "1930-01-01" << true;
    QTest::newRow("ISO") << "1985-03-12"
                         << "1985-03-12" << false;
    QTest::newRow("blanks around, no-break space") << "\u00A0 12/03/1985\t"
                                                   << "1985-03-12" << false;
    QTest::newRow("29 February of a leap year") << "29/02/2000"
                                                << "2000-02-29" << false;
    QTest::newRow("29 February 00") << "29/02/00"
                                    << "2000-02-29" << true;
    // 1900 is not a leap year. A year written in full is not moved to another century to make the
    // day exist, unlike 00 above.
    QTest::newRow("29 February 1900") << "29/02/1900"
                                      << "-" << false;
    QTest::newRow("a four-digit year after today") << "1/1/2030"
                                                   << "2030-01-01" << false;
    QTest::newRow("31 April") << "31/04/1985"
                              << "-" << false;
    QTest::newRow("month 13") << "12/13/1985"
                              << "-" << false;
    // Four digits are read as they stand, so 0099 is the year 99, below the first year allowed,
    // and is not taken for a two-digit year. The next row is that first year.
    QTest::newRow("year 99") << "12/03/0099"
                             << "-" << false;
    QTest::newRow("year 100") << "12/03/0100"
                              << "0100-03-12" << false;
    QTest::newRow("three-digit year") << "12/03/198"
                                      << "-" << false;
    QTest::newRow("three-digit day") << "012/03/1985"
                                     << "-" << false;
    // The form with the year first is strict: two digits each for month and day, and hyphens
    // between them. Written day first, single digits and mixed separators are accepted.
    QTest::newRow("ISO with one-digit month") << "1985-3-12"
                                              << "-" << false;
    QTest::newRow("year first with slashes") << "1985/03/12"
                                             << "-" << false;
    QTest::newRow("blank inside") << "12/ 03/1985"
                                  << "-" << false;
    // The number fits no common integer type, so the field must be refused by its length or by an
    // overflow test before its value is used.
    QTest::newRow("huge number") << "99999999999999999999/1/1985"
                                 << "-" << false;
    QTest::newRow("words") << "12 marzo 1985"
                           << "-" << false;
    // These characters are digits to Unicode, but only 0 to 9 count as digits in a date.
    QTest::newRow("Arabic-Indic digits") << "١٢/03/1985"
                                         << "-" << false;
    // A time after the date, as spreadsheets write one, is no part of it.
    const std::pair<const char *, const char *> conOra[] = {
        {"1985-03-12 00:00:00", "1985-03-12"},
        {"12/03/1985 00:00", "1985-03-12"},
        {"12/03/1985 0:00", "1985-03-12"},
        {"12/03/1985\t23:59:59", "1985-03-12"},
        {"1985-03-12T10:30", "1985-03-12"},
        {"1985-03-12T10:30:00.000", "1985-03-12"},
        {"1985-03-12  10:30:00,5 ", "1985-03-12"},
        {"12/03/1985 00:00:00.123456789", "1985-03-12"},
        {"12/03/85 00:00", "1985-03-12"},
        {"12/03/1985 24:00", "-"},
        {"12/03/1985 10:60", "-"},
        {"12/03/1985 10:00:60", "-"},
        {"12/03/1985 100:00", "-"},
        {"12/03/1985 10:5", "-"},
        {"12/03/1985 10", "-"},
        {"12/03/1985 10:", "-"},
        {"12/03/1985 10:00:", "-"},
        {"12/03/1985 10:00:00.", "-"},
        {"12/03/1985 10:00:00.1234567890", "-"},
        {"12/03/1985 10:00.5", "-"},
        {"12/03/1985 10:00 Z", "-"},
        {"1985-03-12T10:00Z", "-"},
        {"1985-03-12T10:00+01:00", "-"},
        {"12/03/1985T10:00", "-"},
        {"1985-03-12T 10:00", "-"},
        {"1985-03-1210:00", "-"},
        {"12/03/1985 -10:00", "-"},
        {"12/03/1985 ora", "-"},
        {"31/02/1985 00:00", "-"},
    };
    // The row name carries the text itself, which keeps the names apart. The last value is true
    // only for the date written with /85, since /1985 does not contain that sequence.
    for (const auto &[testo, attesa] : conOra)
        QTest::addRow("with a time: %s", testo)
            << QString::fromUtf8(testo) << attesa << QByteArray(testo).contains("/85");
}

void TestMotore::dataInCifre()
{
    QFETCH(QString, testo);
    QFETCH(bool, dueCifre);
    const QDate oggi(2026, 12, 15);
    const std::string utf8 = Utf8(testo);
    // Both encodings go through the same checks. The UTF-8 text is a variable outside the loop, so
    // the view of it stays valid while the two dates are computed.
    for (const auto &data :
         {DataInCifre(std::string_view(utf8), oggi), DataInCifre(Vista(testo), oggi)}) {
        QTEST(Data(data), "attesa");
        // Rows that expect no date have a false in this column that is not compared, as there is
        // then nothing to ask it of.
        if (data)
            QCOMPARE(data->annoDueCifre, dueCifre);
    }
}

void TestMotore::dataIso_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("attesa");

    QTest::newRow("a day") << "1861-03-17"
                           << "1861-03-17";
    // Unlike the reader of typed dates above, this one does not trim: a single blank is enough to
    // refuse the text.
    QTest::newRow("blank around") << " 1861-03-17"
                                  << "-";
    QTest::newRow("day first") << "17/03/1861"
                               << "-";
    QTest::newRow("no such day") << "2023-02-29"
                                 << "-";
    // A general number parser could accept +3 as 3, and the field does have two characters, so the
    // digits have to be tested one by one.
    QTest::newRow("sign in a field") << "1861-+3-17"
                                     << "-";
}

void TestMotore::dataIso()
{
    QFETCH(QString, testo);
    QFETCH(QString, attesa);
    const std::string utf8 = Utf8(testo);
    QCOMPARE(Data(DataIso(std::string_view(utf8))), attesa);
    QCOMPARE(Data(DataIso(Vista(testo))), attesa);
}

void TestMotore::sesso_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<Sesso>("atteso");

    QTest::newRow("M") << "M" << Sesso::Maschile;
    QTest::newRow("m") << "m" << Sesso::Maschile;
    QTest::newRow("F") << "F" << Sesso::Femminile;
    QTest::newRow("f") << "f" << Sesso::Femminile;
    QTest::newRow("empty") << "" << Sesso::NonValido;
    QTest::newRow("FF") << "FF" << Sesso::NonValido;
    QTest::newRow("blank before") << " F" << Sesso::NonValido;
    // One unit in UTF-16 but three bytes in UTF-8: it must be refused in both, and not matched by
    // its length or by part of its value.
    QTest::newRow("fullwidth M") << "Ｍ" << Sesso::NonValido;
}

void TestMotore::sesso()
{
    QFETCH(QString, testo);
    QFETCH(Sesso, atteso);
    const std::string utf8 = Utf8(testo);
    QCOMPARE(LeggiSesso(std::string_view(utf8)), atteso);
    QCOMPARE(LeggiSesso(Vista(testo)), atteso);
}

// What reading a code says before the place is looked up: its normal form
// and fields, or the first test that fails and its reason.
void TestMotore::codice_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<Difetto>("difetto");
    // Compared only for codes that get past the check letter. The empty text in rows that fail
    // earlier is a filler.
    QTest::addColumn<QString>("normale");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("valid") << "RSSMRA85C12H501J" << Difetto::Nessuno << "RSSMRA85C12H501J"
                           << "";
    // The M in place of a digit stands for 1. The normal form puts the digit back, and its check
    // letter is then J and no longer the B that was written.
    QTest::newRow("omocode, lower case, blanks")
        << "\u00A0rssmra85c12h50mb " << Difetto::Nessuno << "RSSMRA85C12H501J"
        << "";
    QTest::newRow("in groups, a tab and an ideographic space")
        << "RSS\tMRA 85C12\u3000H501J" << Difetto::Nessuno << "RSSMRA85C12H501J"
        << "";
    // All seven digits are written as letters: U R for 85, M N for 12, R L M for 501. The normal
    // form is the same as for the plain code.
    QTest::newRow("omocode in groups")
        << "rss mra ur cmn hrlmq" << Difetto::Nessuno << "RSSMRA85C12H501J"
        << "";
    QTest::newRow("16 characters with a blank are 15")
        << "RSSMRA85C1 H501J" << Difetto::Lunghezza << ""
        << "lunghezza di 15 caratteri invece di 16";
    // The wrong character is the letter O, which stands for no digit. Without the blanks it is the
    // 14th character, with them it would be the 17th.
    QTest::newRow("positions counted without blanks")
        << "RSS MRA 85C12 H5O1J" << Difetto::Carattere << ""
        << "carattere non valido in posizione 14";
    QTest::newRow("accented letter counts one character")
        << "RSSMRÀ85C12H501J" << Difetto::Carattere << ""
        << "carattere non valido in posizione 6";
    // It takes four bytes or two UTF-16 units, yet the code still counts 16 characters, so the
    // fault is the character and not the length.
    QTest::newRow("character beyond the BMP counts one")
        << "RSSMRA85C12H501😀" << Difetto::Carattere << ""
        << "carattere non valido in posizione 16";
    // The length is tested before the characters: the accented letter would be refused too, but
    // the reason given is the 17 characters.
    QTest::newRow("accented letter makes 17") << "RSSMRA85C12H501JÀ" << Difetto::Lunghezza << ""
                                              << "lunghezza di 17 caratteri invece di 16";
    QTest::newRow("check letter") << "RSSMRA85C12H501K" << Difetto::Controllo << ""
                                  << "carattere di controllo errato (atteso J)";
    // Month and day are tested after the check letter, which is right in these two codes, so a
    // normal form exists although the code is not valid.
    QTest::newRow("month") << "XXXXXX85Z12H501J" << Difetto::Mese << "XXXXXX85Z12H501J"
                           << "mese non valido";
    // No year has a 30 February, so the day can be refused before the century is known.
    QTest::newRow("30 February") << "XXXXXX85B30H501K" << Difetto::Giorno << "XXXXXX85B30H501K"
                                 << "giorno non valido";
}

void TestMotore::codice()
{
    QFETCH(QString, codice);
    QFETCH(Difetto, difetto);
    QFETCH(QString, normale);
    QFETCH(QString, motivo);
    const std::string utf8 = Utf8(codice);
    for (const CodiceLetto &letto :
         {LeggiCodice(std::string_view(utf8)), LeggiCodice(Vista(codice))}) {
        // The reason is built from what the reading kept, such as the length found or the letter
        // expected, so comparing it checks those values as well.
        QCOMPARE(letto.difetto, difetto);
        QCOMPARE(Motivo(letto), motivo);
        if (letto.Superato(Difetto::Controllo))
            QCOMPARE(QString::fromLatin1(letto.Normale()), normale);
    }
}

// The century of a code: the most recent year the place allows, and an
// earlier one in the two centuries before today when the place allows it
// too and someone born then could be alive. The last day the place said yes
// to is the day of birth (sorvelo-cf verifica takes its place from it).
void TestMotore::nascita_data()
{
    QTest::addColumn<QString>("primi"); // the first 15 characters of the code
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QDate>("dal"); // the place valid from this day, to al
    QTest::addColumn<QDate>("al");  // (invalid: open)
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QDate>("altra"); // invalid: none

    // Most rows use this day. A birth may lie from 1 June 1826 on, and a second date is named only
    // if it is at most 120 years back, so from 1 June 1906 on.
    const QDate oggi(2026, 6, 1); // two centuries before: 1 June 1826
    const QDate roma(1884, 9, 11);
    const QDate aperto;
    QTest::newRow("a place since 1884: 1985, 1885 being past a life's years")
        << "RSSMRA85C12H501" << oggi << roma << aperto << QDate(1985, 3, 12) << QDate();
    QTest::newRow("a place since 1884: 2020 or 1920")
        << "RSSMRA20C12H501" << oggi << roma << aperto << QDate(2020, 3, 12) << QDate(1920, 3, 12);
    QTest::newRow("the earlier day 120 years back to the day: named")
        << "RSSMRA06H01Z110" << oggi << aperto << aperto << QDate(2006, 6, 1) << QDate(1906, 6, 1);
    QTest::newRow("the earlier day a day more than 120 years back: not named")
        << "RSSMRA06E31Z110" << oggi << aperto << aperto << QDate(2006, 5, 31) << QDate();
    QTest::newRow("2025 or 1925; 1825 more than two centuries back")
        << "RSSMRA25C12Z110" << oggi << aperto << aperto << QDate(2025, 3, 12)
        << QDate(1925, 3, 12);
    QTest::newRow("a place since 1927: one century")
        << "RSSMRA80A01A952" << oggi << QDate(1927, 1, 12) << aperto << QDate(1980, 1, 1)
        << QDate();
    // The place refuses 1985, which leaves 1885 as the only date, though it lies 141 years back.
    // The limit of a life's years holds for the second date only.
    QTest::newRow("a place valid only in the earlier century")
        << "RSSMRA85C12Z110" << oggi << aperto << QDate(1899, 12, 31) << QDate(1885, 3, 12)
        << QDate();
    // 2 June 2026 is still to come, so the search starts at 1926. 1826 is within the two centuries
    // by one day, but too far back to be a second date.
    QTest::newRow("the day after today: 1926, 1826 past a life's years")
        << "RSSMRA26H02Z110" << oggi << aperto << aperto << QDate(1926, 6, 2) << QDate();
    QTest::newRow("a place ceased: 1926, and 1826 a day past two centuries")
        << "RSSMRA26E31Z110" << oggi << aperto << QDate(2024, 1, 22) << QDate(1926, 5, 31)
        << QDate();
    QTest::newRow("today, a century and two centuries before: the later two")
        << "RSSMRA26H01Z110" << oggi << aperto << aperto << QDate(2026, 6, 1) << QDate(1926, 6, 1);
    // 29 February 2100 does not exist, nor does the one of 1900, so 2000 is left alone.
    QTest::newRow("29 February 2000, none in 1900")
        << "RSSMRA00B29Z110" << QDate(2100, 3, 1) << aperto << aperto << QDate(2000, 2, 29)
        << QDate();
    QTest::newRow("no day the place was valid") << "RSSMRA85C12Z110" << oggi << QDate(1950, 1, 1)
                                                << QDate(1960, 1, 1) << QDate() << QDate();
    QTest::newRow("no today") << "RSSMRA85C12Z110" << QDate() << aperto << aperto << QDate()
                              << QDate();
}

void TestMotore::nascita()
{
    QFETCH(QString, primi);
    QFETCH(QDate, oggi);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(QDate, nascita);
    QFETCH(QDate, altra);

    // The rows leave out the check letter, so it is computed here. Without the right one the
    // reading would stop before the date and the next check would fail.
    const std::string codice =
        primi.toStdString() + CarattereControllo(std::string_view(primi.toStdString()));
    CodiceLetto letto = LeggiCodice(std::string_view(codice));
    QVERIFY(letto.Valido());
    QDate ultimoSi;
    // The callback stands in for the catalogue: it accepts days from dal to al, both included,
    // with an invalid bound leaving that side open. It also notes the last day it accepted, which
    // is compared below.
    CercaNascita(letto, DaData(oggi), true, [&](const Giorno &g) {
        const bool valido =
            (!dal.isValid() || InData(g) >= dal) && (!al.isValid() || InData(g) <= al);
        if (valido)
            ultimoSi = InData(g);
        return valido;
    });
    // Without a possible date the fault is that the place was not valid, and the fields of the
    // date are not looked at. A missing today ends here as well.
    if (!nascita.isValid()) {
        QCOMPARE(letto.difetto, Difetto::LuogoNonValido);
        return;
    }
    QVERIFY(letto.Valido());
    QCOMPARE(InData(letto.nascita), nascita);
    // This fixes the order of the questions: for 2020 or 1920 the last yes must be for 2020. Code
    // that keeps the place found by the latest yes would otherwise name the one of the earlier
    // century.
    QCOMPARE(ultimoSi, nascita);
    QCOMPARE(letto.DueSecoli(), altra.isValid());
    if (altra.isValid())
        QCOMPARE(InData(letto.altraNascita), altra);
}

// A place no catalogue knows is a reason of its own.
void TestMotore::luogoSconosciuto()
{
    const std::string rossi = "RSSMRA85C12H501J";
    CodiceLetto letto = LeggiCodice(std::string_view(rossi));
    // The callback accepts every day, so the reason can only come from the false, which says that
    // the place is not known.
    CercaNascita(letto, Giorno{2026, 6, 1}, false, [](const Giorno &) { return true; });
    QCOMPARE(Motivo(letto), QStringLiteral("luogo sconosciuto"));
}

// Every day of the years a date of birth may have, against QDate.
void TestMotore::giornoGiuliano()
{
    // The loop covers about 3.6 million days, from year 100 to the end of 9999. The first day with
    // a wrong day number, or taken as not existing, ends the test and is named.
    for (QDate giorno(100, 1, 1); giorno.year() <= 9999; giorno = giorno.addDays(1)) {
        if (Giuliano(DaData(giorno)) != giorno.toJulianDay() || !Esiste(DaData(giorno)))
            QFAIL(qPrintable(giorno.toString(Qt::ISODate)));
    }
}

// As QDate::addYears(-200), 29 February included.
void TestMotore::dueSecoliPrima()
{
    // The range holds two leap days with different results: 29 February 2000 becomes 28 February
    // 1800, as 1800 is not a leap year, while 29 February 2004 stays the 29th in 1804.
    for (QDate giorno(2000, 1, 1); giorno.year() <= 2004; giorno = giorno.addDays(1))
        QCOMPARE(InData(DueSecoliPrima(DaData(giorno))), giorno.addYears(-200));
}

// The check letter from bytes against the one from UTF-16 units of the same
// values: every byte value in every position, those past ASCII included.
void TestMotore::controlloDiOgniCarattere()
{
    // Fifteen characters and the terminating zero. The length 15 is passed explicitly below,
    // because one of the values tried is zero and would cut the text short.
    char codice[16] = "RSSMRA85C12H501";
    for (int posizione = 0; posizione < 15; ++posizione) {
        const char prima = codice[posizione];
        for (int valore = 0; valore < 256; ++valore) {
            // Where char is signed, values from 128 on become negative here, so the byte version
            // must not use them directly as an index. Latin-1 maps each byte to the UTF-16 unit of
            // the same value.
            codice[posizione] = static_cast<char>(valore);
            const QString testo = QString::fromLatin1(codice, 15);
            if (CarattereControllo(std::string_view(codice, 15)) !=
                CarattereControllo(Vista(testo)))
                QFAIL(qPrintable(
                    QStringLiteral("byte %1 in position %2").arg(valore).arg(posizione)));
        }
        // Puts the character back, so that only one position at a time differs from the valid
        // code.
        codice[posizione] = prima;
    }
    // The loop only shows that both versions agree. This known letter would reveal an error they
    // have in common.
    QCOMPARE(CarattereControllo(std::string_view("RSSMRA85C12H501")), 'J');
}

QTEST_GUILESS_MAIN(TestMotore)
#include "tst_motore.moc"
