/*
 * Checks how six texts about a person become a codice fiscale or a reason naming the field at
 * fault, and how an existing code is held against a computed one. The tests share one list of
 * places in memory and a fixed today, so neither the clock nor a catalogue file can change a
 * result. Calcola is tried as a whole, first for code and reason, then for the date it read; the
 * choice of the place is also tried by itself, where CandidatiLuogo finds the places by name and
 * ScegliLuogo narrows them by province and day of birth.
 */
#include "calcolopersona.h"
#include "luoghiprova.h"

#include <QTest>

using namespace sorvelo;

namespace {

// The rows depend on this day: 02/06/2026 is refused as tomorrow, and 02/06/26 becomes 1926.
// Moving it means going through them again.
const QDate Oggi(2026, 6, 1);

const ElencoComuni &Luoghi()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid in every test.
    static const ElencoComuni luoghi(LuoghiProva());
    return luoghi;
}

} // namespace

// A person given as texts, as the console receives one: the code, or the
// reason that names the field.
class TestCalcoloPersona : public QObject
{
    Q_OBJECT

private slots:
    void calcolatore_data();
    void calcolatore();
    void dueCifre_data();
    void dueCifre();
    void sceltaLuogo_data();
    void sceltaLuogo();
    void confronto_data();
    void confronto();
};

void TestCalcoloPersona::calcolatore_data()
{
    QTest::addColumn<QStringList>("campi"); // surname, name, date, sex, place, province
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("blanks around every field")
        << QStringList{" Rossi ", "\tMario", " 12/03/1985 ", " m ", " Roma ", ""}
        << "RSSMRA85C12H501J"
        << "";
    QTest::newRow("date in words, by cadastral code")
        << QStringList{"Rossi", "Mario", "12 marzo 1985", "M", "h501", ""} << "RSSMRA85C12H501J"
        << "";
    // Accents fall away first. FO has two letters and is filled up with X to FOX; NOE takes the
    // consonant N and then the vowels O and E.
    QTest::newRow("accented letters")
        << QStringList{"Fò", "Noè", "12/03/1985", "M", "Roma", ""} << "FOXNOE85C12H501F"
        << "";
    QTest::newRow("surname of blanks")
        << QStringList{"\u00A0 ", "Mario", "12/03/1985", "M", "Roma", ""} << ""
        << "cognome vuoto";
    QTest::newRow("no date") << QStringList{"Rossi", "Mario", " ", "M", "Roma", ""} << ""
                             << "data_nascita vuota";
    QTest::newRow("after today") << QStringList{"Rossi", "Mario", "02/06/2026", "M", "Roma", ""}
                                 << ""
                                 << "data_nascita successiva a oggi: 02/06/2026";
    QTest::newRow("a surname without letters, not XXX")
        << QStringList{"123", "Mario", "12/03/1985", "M", "Roma", ""} << ""
        << "cognome senza lettere: 123";
    QTest::newRow("a name without letters")
        << QStringList{"Rossi", "--", "12/03/1985", "M", "Roma", ""} << ""
        << "nome senza lettere: --";
    // The quoted value is cut to 59 characters plus an ellipsis, 60 in all, from the 500 given.
    QTest::newRow("a long value, quoted short")
        << QStringList{"Rossi", "Mario", "12/03/1985", QString(500, u'x'), "Roma", ""} << ""
        << QStringLiteral("sesso non valido: %1%2 (M o F)").arg(QString(59, u'x'), QChar(0x2026));
    QTest::newRow("sex of two letters")
        << QStringList{"Rossi", "Mario", "12/03/1985", "MF", "Roma", ""} << ""
        << "sesso non valido: MF (M o F)";
}

void TestCalcoloPersona::calcolatore()
{
    QFETCH(QStringList, campi);
    CalcolatorePersone calcolatore(Luoghi(), Oggi);
    const EsitoPersona esito =
        calcolatore.Calcola({campi[0], campi[1], campi[2], campi[3], campi[4], campi[5]});
    QTEST(esito.codice, "codice");
    QTEST(esito.motivo, "motivo");
    // A person is calculated exactly when there is no reason, whatever the row.
    QCOMPARE(esito.calcolato(), esito.motivo.isEmpty());
}

// A year of two digits is read as of today, and said to be so, also for a
// person refused for a later field: a two-digit year is never after today.
void TestCalcoloPersona::dueCifre_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<bool>("dueCifre");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("today") << "01/06/26"
                           << "M" << QDate(2026, 6, 1) << true << "";
    // Read as 2026 this would be tomorrow, so the century before is taken; the row above, today
    // itself, stays in 2026.
    QTest::newRow("the day after today, a century before")
        << "02/06/26"
        << "M" << QDate(1926, 6, 2) << true << "";
    QTest::newRow("in words") << "2 giugno 26"
                              << "M" << QDate(1926, 6, 2) << true << "";
    // Even with no code to give, the day read and the two-digit mark must be filled in.
    QTest::newRow("refused for its sex")
        << "12/03/85"
        << "X" << QDate(1985, 3, 12) << true << "sesso non valido: X (M o F)";
    QTest::newRow("four digits, after today")
        << "02/06/2026"
        << "M" << QDate(2026, 6, 2) << false << "data_nascita successiva a oggi: 02/06/2026";
}

void TestCalcoloPersona::dueCifre()
{
    QFETCH(QString, data);
    QFETCH(QString, sesso);
    CalcolatorePersone calcolatore(Luoghi(), Oggi);
    const EsitoPersona esito = calcolatore.Calcola({"Rossi", "Mario", data, sesso, "Roma", ""});
    QTEST(esito.nascita, "nascita");
    QTEST(esito.annoDueCifre, "dueCifre");
    QTEST(esito.motivo, "motivo");
}

// Of the places a name may mean, the one valid on the day of birth, the
// province choosing between names of two.
void TestCalcoloPersona::sceltaLuogo_data()
{
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("codice"); // empty: none chosen
    QTest::addColumn<QString>("motivo");

    const QDate d(1980, 2, 2);
    QTest::newRow("one place") << "Roma"
                               << "" << d << "H501"
                               << "";
    QTest::newRow("written without its accent") << "CANTU'"
                                                << "" << d << "B639"
                                                << "";
    // Both places were valid in 1980, from 1861 and from 1920, so name and day leave two and the
    // reason lists their provinces.
    QTest::newRow("two provinces") << "Calliano"
                                   << "" << d << ""
                                   << "luogo Calliano presente in più province (AT, TN): "
                                      "indicare la provincia";
    QTest::newRow("two provinces, one chosen") << "Calliano"
                                               << " tn " << d << "B419"
                                               << "";
    // Castro in LE is valid from 28 May 1975. On 20 May 1960 only BG is left, so no province is
    // asked for.
    QTest::newRow("two provinces, one of them not yet valid") << "Castro"
                                                              << "" << QDate(1960, 5, 20) << "C337"
                                                              << "";
    QTest::newRow("the province it had") << "forli'"
                                         << "FO" << d << "D704"
                                         << "";
    // Born in 1980, when the place was still in FO; the FC row starts on 16 April 1992. Today's
    // province is accepted all the same, and the code is D704 either way.
    QTest::newRow("the province it has today") << "forli'"
                                               << "FC" << d << "D704"
                                               << "";
    // FO ended on 15 April 1992, before this birth, and is not today's province either, so it is
    // refused.
    QTest::newRow("a province it had only before the birth") << "forli'"
                                                             << "fo" << QDate(2000, 1, 1) << ""
                                                             << "luogo forli' non trovato in "
                                                                "provincia FO";
    QTest::newRow("province of no such place") << "Roma"
                                               << "MI" << d << ""
                                               << "luogo Roma non trovato in provincia MI";
    QTest::newRow("not valid on the day") << "Novella"
                                          << "" << d << ""
                                          << "luogo Novella non valido alla data di nascita";
    QTest::newRow("unknown") << "Atlantide"
                             << "" << d << ""
                             << "luogo non trovato: Atlantide";
    QTest::newRow("empty") << " "
                           << "" << d << ""
                           << "luogo vuoto";
}

void TestCalcoloPersona::sceltaLuogo()
{
    QFETCH(QString, luogo);
    QFETCH(QString, provincia);
    QFETCH(QDate, nascita);
    QFETCH(QString, codice);
    // The typed text goes along with the candidates because the reasons quote it as written,
    // forli' and not Forlì.
    const LuogoScelto scelto =
        ScegliLuogo(Luoghi(), CandidatiLuogo(Luoghi(), luogo), luogo, provincia, nascita, Oggi);
    QCOMPARE(scelto.comune ? scelto.comune->codice : QString(), codice);
    QTEST(scelto.motivo, "motivo");
}

// An existing code against the one computed: the same person, an omocode of
// it, or what differs.
void TestCalcoloPersona::confronto_data()
{
    QTest::addColumn<QString>("esistente");
    QTest::addColumn<QString>("calcolato");
    QTest::addColumn<QString>("esito");

    const QString rossi = "RSSMRA85C12H501J";
    QTest::newRow("the same") << rossi << rossi << "corrisponde";
    // An omocode puts a letter in place of a digit: here the last 1 of H501 becomes M, which
    // changes the control letter from J to B. The leading blank and the small letters make no
    // difference either.
    QTest::newRow("omocode, lower case") << " rssmra85c12h50mb" << rossi << "corrisponde";
    QTest::newRow("in groups") << "RSS MRA 85C12 H501J" << rossi << "corrisponde";
    QTest::newRow("empty") << " " << rossi << "codice_fiscale vuoto (calcolato RSSMRA85C12H501J)";
    QTest::newRow("invalid") << "RSSMRA85C12H501K" << rossi
                             << "codice_fiscale non valido: carattere di controllo errato "
                                "(atteso J) (calcolato RSSMRA85C12H501J)";
    // A woman's day of birth has 40 added, so 52 is the 12th. Only the sex is reported, neither
    // the day nor the control letter that changes with it.
    QTest::newRow("sex only") << "RSSMRA85C52H501N" << rossi
                              << "codice_fiscale diverso da quello calcolato RSSMRA85C12H501J "
                                 "(sesso)";
    // LVI is another name, 13 another day and F205 is Milano instead of Roma; surname and sex
    // agree and are left out.
    QTest::newRow("name, day and place") << "RSSLVI85C13F205X" << rossi
                                         << "codice_fiscale diverso da quello calcolato "
                                            "RSSMRA85C12H501J (nome, data_nascita, luogo)";
}

void TestCalcoloPersona::confronto()
{
    QFETCH(QString, esistente);
    QFETCH(QString, calcolato);
    QTEST(ConfrontaCodice(esistente, calcolato, Luoghi(), Oggi), "esito");
}

QTEST_GUILESS_MAIN(TestCalcoloPersona)
#include "tst_calcolopersona.moc"
