/*
 * Checks how ElaboraRichiesta turns the typed fields of a request into either a refusal message or
 * upper-cased names with a code. Qt Test runs a slot ending in _data to fill a table, then calls
 * the slot of the same name once per row, which fetches the columns by name. Today is a fixed date
 * passed as an argument, so the results do not depend on the day of the run. The refusals and
 * acceptances use the Italian locale; the last two pairs vary the locale to show that upper-casing
 * and the choice of letters do not follow it.
 */
#include "richiestacalcolo.h"

#include <QTest>

using sorvelo::CampiRichiesta;
using sorvelo::ElaboraRichiesta;
using sorvelo::LuogoCompletato;

// Lets QVariant carry the struct, so that a whole request can be one column of a test table and
// come back through QFETCH.
Q_DECLARE_METATYPE(sorvelo::CampiRichiesta)

class TestRichiestaCalcolo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds its functions through the meta-object: they must stay private slots, and a
    // table must keep the name of its test plus _data.
    void rifiuti_data();
    void rifiuti();
    void accettata_data();
    void accettata();
    void maiuscoleSenzaLocale_data();
    void maiuscoleSenzaLocale();
    void lettereFuoriAZ_data();
    void lettereFuoriAZ();
};

namespace {

// The last accepted day of birth: the rows below accept 15/12/2026 and refuse 16/12/2026. Moving
// it also changes how two-digit years resolve.
const QDate Oggi(2026, 12, 15);

// A request that passes as it stands, for rows to spoil. The values follow the member order of the
// struct; luogoScelto is not given and stays empty.
CampiRichiesta campiValidi()
{
    return {"Rossi", "Mario", "12/03/1985", "Roma", "M", "H501"};
}

} // namespace

void TestRichiestaCalcolo::rifiuti_data()
{
    QTest::addColumn<CampiRichiesta>("campi");
    QTest::addColumn<QString>("messaggio");

    // Rows with several wrong fields fix the order of the checks, since one message is expected:
    // surname, then name, then date, then place.
    QTest::newRow("all empty") << CampiRichiesta{} << "Cognome non valido.";
    CampiRichiesta c = campiValidi();
    c.nome.clear();
    c.dataNascita = "x";
    QTest::newRow("name empty, date invalid") << c << "Nome non valido.";
    c = campiValidi();
    c.dataNascita.clear();
    c.luogoNascita.clear();
    QTest::newRow("date empty, place empty") << c << "Data di nascita non valida.";
    c = campiValidi();
    c.luogoNascita.clear();
    QTest::newRow("place empty") << c << "Immettere il luogo di nascita.";
    c = campiValidi();
    c.dataNascita = "16/12/2026";
    c.luogoNascita.clear();
    QTest::newRow("born tomorrow, place empty") << c << "Data di nascita non valida.";
    c = campiValidi();
    c.dataNascita = "15/06/2025";
    c.codiceCatastale = "A121";
    // The place ends on 22/01/2024 and the birth is in 2025. luogoNascita still says "Roma", so
    // the name in the expected message must come from luogoScelto.
    c.luogoScelto = LuogoCompletato{"Alano di Piave", {QDate(1867, 4, 12), QDate(2024, 1, 22)}};
    QTest::newRow("chosen place ceased before the date")
        << c << QString::fromUtf8("Alano di Piave non è un luogo di nascita valido il 15/06/2025.");
    // No reset here: the other fields carry over from the row above. The birth is one day before
    // the place begins, and the empty second date leaves its end open.
    c.dataNascita = "16/10/1920";
    c.luogoScelto = LuogoCompletato{"Calliano", {QDate(1920, 10, 17), {}}};
    QTest::newRow("chosen place created the day after")
        << c << QString::fromUtf8("Calliano non è un luogo di nascita valido il 16/10/1920.");
    // A two-digit year is the latest whose date is not after today: the day
    // after today in "26" is of 1926, when Novella did not exist.
    c.dataNascita = "16/12/26";
    c.codiceCatastale = "M430";
    c.luogoScelto = LuogoCompletato{"Novella", {QDate(2020, 1, 1), {}}};
    QTest::newRow("two-digit year after today, a century back")
        << c << QString::fromUtf8("Novella non è un luogo di nascita valido il 16/12/1926.");
}

void TestRichiestaCalcolo::rifiuti()
{
    QFETCH(CampiRichiesta, campi);
    QFETCH(QString, messaggio);

    const auto esito = ElaboraRichiesta(campi, Oggi, QLocale(QLocale::Italian, QLocale::Italy));
    QVERIFY(!esito.accettata());
    QCOMPARE(esito.messaggio, messaggio);
    // A refusal carries no partial result, even where the surname was valid.
    QVERIFY(esito.cognome.isEmpty());
    QVERIFY(esito.codiceFiscale.isEmpty());
    // In this table a place is chosen just in the rows refused because of it. An empty place text
    // with no chosen place expects false.
    QCOMPARE(esito.fuocoAlLuogo, campi.luogoScelto.has_value());
}

void TestRichiestaCalcolo::accettata_data()
{
    QTest::addColumn<CampiRichiesta>("campi");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("codice");

    // The code is RSS and MRA from the names, 85 for the year, C for March, day 12, the place code
    // H501 and the check character J.
    QTest::newRow("lower case is upper-cased")
        << CampiRichiesta{"rossi", "mario", "12/03/1985", "roma", "M", "H501"} << "ROSSI"
        << "MARIO"
        << "RSSMRA85C12H501J";
    // A blank is not an empty surname. It holds no letters, so XXX fills its three positions.
    QTest::newRow("surname of one space passes")
        << CampiRichiesta{" ", "Mario", "12/03/1985", "Roma", "M", "H501"} << " "
        << "MARIO"
        << "XXXMRA85C12H501S";
    // An empty place code is no error: it is left out, and the check character follows the first
    // 11 characters, 11 + 1 = 12.
    QTest::newRow("code not resolved: 12 characters")
        << CampiRichiesta{"Rossi", "Mario", "12/03/1985", "Rom", "M", ""} << "ROSSI"
        << "MARIO"
        << "RSSMRA85C12P";
    QTest::newRow("code trimmed") << CampiRichiesta{"Rossi", "Mario", " 12/03/1985 ",
                                                    "Roma",  "M",     "  H501 "}
                                  << "ROSSI"
                                  << "MARIO"
                                  << "RSSMRA85C12H501J";
    // The apostrophe is skipped, leaving D, M, C. Niccolò has four consonants, N, C, C, L, of
    // which the first, third and fourth are taken: NCL.
    QTest::newRow("accented letter upper-cased, not counted")
        << CampiRichiesta{"D'Amico", QString::fromUtf8("Niccolò"), "12/03/1985", "Roma", "M",
                          "H501"}
        << "D'AMICO" << QString::fromUtf8("NICCOLÒ") << "DMCNCL85C12H501E";
    QTest::newRow("born today") << CampiRichiesta{"Rossi", "Mario", "15/12/2026",
                                                  "Roma",  "M",     "H501"}
                                << "ROSSI"
                                << "MARIO"
                                << "RSSMRA26T15H501N";
    // For a woman the day is raised by 40, so the 5th becomes 45.
    QTest::newRow("female") << CampiRichiesta{"De Luca", "Anna", "5/1/1990", "Milano", "F", "F205"}
                            << "DE LUCA"
                            << "ANNA"
                            << "DLCNNA90A45F205O";
    CampiRichiesta c{"Rossi", "Mario", "22/01/2024", "Alano di Piave", "M", "A121"};
    // The end date is inclusive: a birth on 22/01/2024 itself is accepted.
    c.luogoScelto = LuogoCompletato{"Alano di Piave", {QDate(1867, 4, 12), QDate(2024, 1, 22)}};
    QTest::newRow("chosen place on its last day") << c << "ROSSI"
                                                  << "MARIO"
                                                  << "RSSMRA24A22A121Z";
    // The date and the place text stay from the row above. Without a first or last day, no birth
    // date is out of range.
    c.luogoScelto = LuogoCompletato{"Francia", {}};
    c.codiceCatastale = "Z110";
    QTest::newRow("chosen place open at both ends") << c << "ROSSI"
                                                    << "MARIO"
                                                    << "RSSMRA24A22Z110Y";
}

void TestRichiestaCalcolo::accettata()
{
    QFETCH(CampiRichiesta, campi);
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, codice);

    const auto esito = ElaboraRichiesta(campi, Oggi, QLocale(QLocale::Italian, QLocale::Italy));
    QVERIFY(esito.accettata());
    QCOMPARE(esito.cognome, cognome);
    QCOMPARE(esito.nome, nome);
    QCOMPARE(esito.codiceFiscale, codice);
}

// The letters a to z become A to Z under every regional setting: with Turkish
// or Azerbaijani rules "i" would become the dotted capital I, which is not a
// letter of the code.
void TestRichiestaCalcolo::maiuscoleSenzaLocale_data()
{
    QTest::addColumn<QString>("locale");

    for (const char *locale : {"it_IT", "tr_TR", "az_AZ", "C"})
        QTest::newRow(locale) << locale;
}

void TestRichiestaCalcolo::maiuscoleSenzaLocale()
{
    QFETCH(QString, locale);

    // Both names hold an "i". If it became a dotted capital I, which does not count, Livia would
    // give LVA instead of LVI.
    const CampiRichiesta campi{"rossi", "Livia", "1985-03-12", "Roma", "M", "H501"};
    const auto esito = ElaboraRichiesta(campi, Oggi, QLocale(locale));
    QVERIFY(esito.accettata());
    QCOMPARE(esito.cognome, "ROSSI");
    QCOMPARE(esito.nome, "LIVIA");
    QCOMPARE(esito.codiceFiscale, "RSSLVI85C12H501S");
}

// Characters the tax registry does not read as letters never count, even
// those whose full upper case is made of letters A to Z (dotless i, long s,
// the ligatures...); the boxes get them back unchanged, so no text changes
// length, while a-z and accented letters are upper-cased one to one.
void TestRichiestaCalcolo::lettereFuoriAZ_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("carattere");

    const char32_t caratteri[] = {0x0131, 0x0149, 0x017F, 0x01F0, 0x1E96, 0x1E97, 0x1E98, 0x1E99,
                                  0x1E9A, 0xFB00, 0xFB01, 0xFB02, 0xFB03, 0xFB04, 0xFB05, 0xFB06};
    // 3 locales by 16 characters make 48 rows. The length 1 is needed because c is a single code
    // point with no terminator after it.
    for (const char *locale : {"it_IT", "tr_TR", "C"})
        for (const char32_t c : caratteri)
            QTest::addRow("%s U+%04X", locale, unsigned(c)) << locale << QString::fromUcs4(&c, 1);
}

void TestRichiestaCalcolo::lettereFuoriAZ()
{
    QFETCH(QString, locale);
    QFETCH(QString, carattere);

    // The character sits between two vowels, so the surname gives A, O and the filler X. Were
    // U+FB01 expanded to FI, "AFIO" would give FAI.
    const CampiRichiesta campi{"A" + carattere + "o", "Ai", "1985-03-12", "Roma", "M", "H501"};
    const auto esito = ElaboraRichiesta(campi, Oggi, QLocale(locale));
    QVERIFY(esito.accettata());
    QCOMPARE(esito.cognome, "A" + carattere + "O");
    QCOMPARE(esito.nome, "AI");
    QCOMPARE(esito.codiceFiscale, "AOXAIX85C12H501H");
}

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRichiestaCalcolo)
#include "tst_richiestacalcolo.moc"
