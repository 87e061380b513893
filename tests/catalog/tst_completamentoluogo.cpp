/*
 * Plays typing sessions against a place-of-birth type-ahead and checks the boxes, the chosen place
 * and the recorded warnings after each one. Most tests write a small catalogue into a temporary
 * folder, open it with a Catalogo, hand that and an AvvisiRegistrati to a CaselleLuogo, then press
 * keys on it or set its text and release a key. Seeking happens on a key's release, walking on the
 * press. The tests share the catalogue files, and Qt Test runs the slots in the order they are
 * declared, so the typing table has to run before the date tests replace the rows it was written
 * for.
 */
#include "avvisiregistrati.h"
#include "caselleluogo.h"
#include "cataloghiprova.h"
#include "catalogo.h"
#include "completamentoluogo.h"

#include <QHash>
#include <QTemporaryDir>

#include <QTest>
#include <functional>

using namespace sorvelo;
using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::CaselleLuogo;
using Cammino = CompletamentoLuogo::Cammino;

// Lets ColoreInput be a column of the typing table, read back with QFETCH. The macro specialises a
// Qt template, so it has to stand outside any namespace and name the type in full.
Q_DECLARE_METATYPE(sorvelo::ColoreInput)

// The place-of-birth type-ahead without a window: keys typed into the place
// box as a person types them, and what the boxes show afterwards. Its table of
// typing sessions is the one place these cases are written; the adapter's test
// (tst_completamentoqt) checks only what the adapter does on real line edits.
class TestCompletamentoLuogo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Reads the rows that initTestCase wrote to percorso(). Declared after dataRiferimento, it
    // would find the historical rows there and fail.
    void digitazione_data();
    void digitazione();
    void ordineItaliano_data();
    void ordineItaliano();
    void catalogoNonAperto();
    void dataRiferimento_data();
    void dataRiferimento();
    void oggiDellOrologio();
    void camminataChiedeLaData();

private:
    // One path for two sets of rows: initTestCase writes the ordinary ones, and the date tests
    // write the historical ones over them. A new test that needs the ordinary rows must come
    // before those or write the file again.
    QString percorso() const { return cartella_.filePath(QStringLiteral("Comuni.mdb")); }
    QString percorsoAccenti() const { return cartella_.filePath(QStringLiteral("Accenti.mdb")); }
    // The folder lasts as long as the test object and is deleted with it, so the catalogues
    // outlive each single test but not the run.
    QTemporaryDir cartella_;
};

namespace {

// Writes the historical rows over whatever is at the path. The flag picks the layout: true gives
// SenzaValidita, where the reference date makes no difference to the rows found, false gives
// ConValidita, where it decides which rows count.
bool ScriviCatalogoStorico(const QString &percorso, bool strutturaPrecedente)
{
    return sorvelo::test::ScriviCatalogoProva(percorso, sorvelo::test::RigheStoriche(),
                                              strutturaPrecedente
                                                  ? CostruttoreCatalogo::Struttura::SenzaValidita
                                                  : CostruttoreCatalogo::Struttura::ConValidita);
}

// Runs the steps of a typing session: "Backspace"; "Shift" (pressed and
// released, no text changed); "Shift:rilasciato" (the release of a Shift
// pressed before the previous letter); "Ctrl+A" (selects everything);
// "Sinistra" and "Home" (move the caret); the walk keys "Giu", "Su",
// "PagGiu", "PagSu" pressed and released, or "Giu:premuto" pressed only and
// "Giu:rilasciato" for its release; anything else is typed.
void Esegui(CaselleLuogo &caselle, const QStringList &passi)
{
    // The page keys share the direction of the arrows, so they move one row and not a page: from
    // Roma, "Giu" then "PagGiu" goes to Romagnano Sesia and then to Rosà.
    const QHash<QString, Cammino> cammini{{QStringLiteral("Giu"), Cammino::Avanti},
                                          {QStringLiteral("PagGiu"), Cammino::Avanti},
                                          {QStringLiteral("Su"), Cammino::Indietro},
                                          {QStringLiteral("PagSu"), Cammino::Indietro}};
    // A key that the box handles itself: press, the box's change, release.
    const auto tasto = [&](const std::function<void()> &modifica) {
        // A plain key goes down without a direction, so it walks nowhere. The change comes between
        // press and release because the release judges the text it finds in the box.
        caselle.KeyDown();
        modifica();
        caselle.KeyUp();
    };
    // Steps are matched whole and with their case, so the words listed above cannot be typed as
    // text: "Su" is a key, while "su" would be typed as two letters. A misspelt key name is typed
    // too, and not reported.
    for (const QString &passo : passi) {
        if (passo == QStringLiteral("Backspace")) {
            caselle.Backspace();
        } else if (passo == QStringLiteral("Shift")) {
            tasto([] {});
        } else if (passo == QStringLiteral("Shift:rilasciato")) {
            caselle.KeyUp();
        } else if (passo == QStringLiteral("Ctrl+A")) {
            tasto([&] {
                // Only the selection changes. The release finds the same text and leaves it alone,
                // so the next key still replaces everything.
                caselle.selStart = 0;
                caselle.selLength = static_cast<int>(caselle.testo.size());
            });
        } else if (passo == QStringLiteral("Sinistra")) {
            // With a selection the caret goes to its start, else one back.
            tasto([&] {
                if (caselle.selLength == 0 && caselle.selStart > 0)
                    --caselle.selStart;
                caselle.selLength = 0;
            });
        } else if (passo == QStringLiteral("Home")) {
            tasto([&] {
                caselle.selStart = 0;
                caselle.selLength = 0;
            });
        } else if (passo == QStringLiteral("Giu:premuto")) {
            // Stopping between press and release shows the tail that the press selects, which the
            // release then takes away again.
            caselle.KeyDown(Cammino::Avanti);
        } else if (passo == QStringLiteral("Giu:rilasciato")) {
            caselle.KeyUp(Cammino::Avanti);
        } else if (cammini.contains(passo)) {
            caselle.Cammina(cammini.value(passo));
        } else {
            caselle.Digita(passo);
        }
    }
}

} // namespace

void TestCompletamentoLuogo::initTestCase()
{
    // A failure in this function makes Qt Test skip the test functions, so none of them runs
    // without its folder and files.
    QVERIFY(cartella_.isValid());
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso()));
    // Names that differ by an accent from a name or the beginning of one.
    QList<RigaComune> accenti;
    // Each longer or accented name stands before the one that should be found first, such as
    // Nardodipace before Nardò and Paternò before Paterno. Taking the rows simply in this order
    // would therefore not give the results that ordineItaliano expects.
    const char *const nomi[][3] = {
        {"Nardodipace", "VV", "M017"}, {"Nardò", "LE", "F842"},
        {"Perugia", "PG", "G478"},     {"Perù", "EE", "Z611"},
        {"Paternopoli", "AV", "G370"}, {"Paternò", "CT", "G371"},
        {"Paterno", "PZ", "M269"},     {"Canicattini Bagni", "SR", "B603"},
        {"Canicattì", "AG", "B602"},
    };
    // The binding splits each inner array into its three strings. Names hold accented letters and
    // are decoded as UTF-8 explicitly; provinces and codes are plain ASCII.
    for (const auto &[nome, provincia, codice] : nomi)
        accenti << RigaComune{QString::fromUtf8(nome), provincia, codice};
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorsoAccenti(), accenti));
}

void TestCompletamentoLuogo::digitazione_data()
{
    // A row's values must follow the order and the types of these columns, and QFETCH in
    // digitazione asks for them by the same names.
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("selezionato");
    QTest::addColumn<int>("cursore"); // where the selection starts, or the caret
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<ColoreInput>("colore");
    // The text as the last release that did something found it, before completing it: "rom" leaves
    // "Rom" while the box shows "Roma". A walk key stores the text shown before it moved.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("avvisi"); // warnings "Comune non in elenco", each with its beep

    const auto nero = ColoreInput::Nero;
    const auto rosso = ColoreInput::RossoScuro;
    const QString rosa = QString::fromUtf8("Rosà");

    // The capital comes from the catalogue, not from the typing: the release of "r" already
    // replaces the text with "Ro", so the next letters are added to a capital R.
    QTest::newRow("lower case, tail selected") << QStringList{"rom"} << "Roma"
                                               << "a" << 3 << "RM"
                                               << "H501" << nero << "Rom" << 0;
    // The "o" typed over the selected "o" leaves the text as the release of
    // "r" left it: that release changes nothing, Tag included.
    QTest::newRow("a name that begins others") << QStringList{"ro"} << "Ro"
                                               << "" << 2 << "FE"
                                               << "H360" << nero << "r" << 0;
    QTest::newRow("accented tail")
        << QStringList{"agl"} << QString::fromUtf8("Agliè") << QString::fromUtf8("iè") << 3 << "TO"
        << "A074" << nero << "Agl" << 0;
    QTest::newRow("apostrophe typed") << QStringList{"acquaviva d'"} << "Acquaviva d'Isernia"
                                      << "Isernia" << 12 << "IS"
                                      << "A051" << nero << "Acquaviva d'" << 0;
    // After "castr" the box shows "Castro" with the last "o" selected. Typing that "o" gives the
    // same text again, so no new seek is made and Tag stays at "Castr".
    QTest::newRow("duplicate name: first row") << QStringList{"castro"} << "Castro"
                                               << "" << 6 << "BG"
                                               << "C337" << nero << "Castr" << 0;
    QTest::newRow("first row") << QStringList{"a"} << "Abano Terme"
                               << "bano Terme" << 1 << "PD"
                               << "A001" << nero << "a" << 0;
    QTest::newRow("Backspace on the tail: no completion, the place stays")
        << QStringList{"rom", "Backspace"} << "Rom"
        << "" << 3 << "RM"
        << "H501" << nero << "Rom" << 0;
    // A release that finds the text as the previous one left it changes
    // nothing: the selected tail stays for the next letter to replace.
    QTest::newRow("Shift after a completion keeps the selection")
        << QStringList{"romag", "Shift"} << "Romagnano Sesia"
        << "nano Sesia" << 5 << "NO"
        << "H502" << nero << "Romag" << 0;
    // The release of Shift finds "Ro" as "r" left it and keeps the "o" selected. The capital "O"
    // replaces it, giving "RO", which the seek writes back as "Ro" before "m" arrives.
    QTest::newRow("capital letter, Shift released before it")
        << QStringList{"r", "Shift", "Oma"} << "Roma"
        << "" << 4 << "RM"
        << "H501" << nero << "Rom" << 0;
    QTest::newRow("capital letter, Shift released after it")
        << QStringList{"R", "Shift:rilasciato", "oma"} << "Roma"
        << "" << 4 << "RM"
        << "H501" << nero << "Rom" << 0;
    // The count of 0 covers the moment when the box is empty as well: clearing it is no reason for
    // a warning.
    QTest::newRow("Ctrl+A, Backspace and another place")
        << QStringList{"rom", "Ctrl+A", "Backspace", "castro"} << "Castro"
        << "" << 6 << "BG"
        << "C337" << nero << "Castr" << 0;
    QTest::newRow("Left after a completion")
        << QStringList{"romag", "Sinistra"} << "Romagnano Sesia"
        << "" << 5 << "NO"
        << "H502" << nero << "Romag" << 0;
    QTest::newRow("Home after a completion") << QStringList{"romag", "Home"} << "Romagnano Sesia"
                                             << "" << 0 << "NO"
                                             << "H502" << nero << "Romag" << 0;
    // Typed without an accent: the catalogue's own spelling.
    QTest::newRow("final accent left out")
        << QStringList{"rosa"} << QString::fromUtf8("Rosà") << "" << 4 << "VI"
        << "H556" << nero << "Rosa" << 0;
    // "aglie" has already become "Agliè" when the apostrophe arrives, so the release finds
    // "Agliè'", six characters. The seek takes the apostrophe as part of the accent, and the
    // catalogue's five letters replace the text, with the caret after them.
    QTest::newRow("final accent as an apostrophe")
        << QStringList{"aglie'"} << QString::fromUtf8("Agliè") << "" << 5 << "TO"
        << "A074" << nero << QString::fromUtf8("Agliè'") << 0;
    QTest::newRow("accent left out, then a letter that begins no name")
        << QStringList{"rosa", "x"} << QString::fromUtf8("Rosàx") << "" << 5 << ""
        << "" << rosso << QString::fromUtf8("Rosàx") << 1;
    // The warning belongs to the change from black to dark red. "Romx" makes that change; "y" and
    // "z" find the text already red and add nothing.
    QTest::newRow("off the list: one warning, the place emptied")
        << QStringList{"rom", "x", "yz"} << "Romxyz"
        << "" << 6 << ""
        << "" << rosso << "Romxyz" << 1;
    // Three Backspaces bring "Romxyz" back to "Rom", which begins a name and turns the text black
    // again. Only for that reason does "q" warn a second time.
    QTest::newRow("back on the list and off again: a second warning")
        << QStringList{"rom", "x", "yz", "Backspace", "Backspace", "Backspace", "q"} << "Romq"
        << "" << 4 << ""
        << "" << rosso << "Romq" << 2;
    // The colour is still Predefinito and not black, so turning red gives no warning. No
    // completion has replaced the text, so the letter stays small.
    QTest::newRow("a first text off the list: no warning") << QStringList{"q"} << "q"
                                                           << "" << 1 << ""
                                                           << "" << rosso << "q" << 0;
    // The selection starts at the length of the text shown before the key: "Roma" has 4
    // characters, so "gnano Sesia" is selected and not the "agnano Sesia" that follows the typed
    // "Rom".
    QTest::newRow("Down pressed: the next row, tail after the text shown before")
        << QStringList{"rom", "Giu:premuto"} << "Romagnano Sesia"
        << "gnano Sesia" << 4 << "NO"
        << "H502" << nero << "Roma" << 0;
    // The release finds a text other than the "Roma" left by the last one, so it seeks again with
    // the whole name. All 15 characters now count as typed and no tail remains.
    QTest::newRow("Down released: completed again, caret at the end")
        << QStringList{"rom", "Giu:premuto", "Giu:rilasciato"} << "Romagnano Sesia"
        << "" << 15 << "NO"
        << "H502" << nero << "Romagnano Sesia" << 0;
    QTest::newRow("to a shorter name: no selection, no completion")
        << QStringList{"rom", "Giu", "PagGiu"} << rosa << "" << 4 << "VI"
        << "H556" << nero << rosa << 0;
    QTest::newRow("Down past the last row changes nothing")
        << QStringList{"rom", "Giu", "PagGiu", "Giu", "Giu"} << "Zungri"
        << "" << 6 << "VV"
        << "M204" << nero << "Zungri" << 0;
    QTest::newRow("Up after the last row: one row back")
        << QStringList{"rom", "Giu", "PagGiu", "Giu", "Giu", "Su"} << rosa << "" << 4 << "VI"
        << "H556" << nero << rosa << 0;
    // The row stays, but the key still has an effect: Tag goes from "Ab" to the full name, and the
    // tail that "ab" had selected gives way to a caret at 11.
    QTest::newRow("PageUp before the first row changes nothing")
        << QStringList{"ab", "PagSu"} << "Abano Terme"
        << "" << 11 << "PD"
        << "A001" << nero << "Abano Terme" << 0;
    QTest::newRow("Down from the first row")
        << QStringList{"ab", "PagSu", "Giu:premuto"} << "Acquaviva d'Isernia"
        << "'Isernia" << 11 << "IS"
        << "A051" << nero << "Abano Terme" << 0;
    // Both rows have the same name, so the release after the walk must not seek again: a seek for
    // "Castro" finds the first one, BG, and the walk could never get past it.
    QTest::newRow("duplicates walked one by one") << QStringList{"castro", "Giu"} << "Castro"
                                                  << "" << 6 << "LE"
                                                  << "M261" << nero << "Castro" << 0;
    // "Zz" comes after Zungri, the last row, so the seek has no row to stop at. The place found by
    // the first "z" stays shown and the text stays black, unlike "Romx", which turns red and
    // empties the place.
    QTest::newRow("after a seek that found no row, the walk keys move nothing")
        << QStringList{"zz", "Giu", "Su", "PagGiu", "PagSu"} << "Zz"
        << "" << 2 << "VV"
        << "M204" << nero << "Zz" << 0;
}

// Typed without an accent, a name finds the accented one before the longer
// names it begins, in its own spelling; typed as it is, it comes first.
void TestCompletamentoLuogo::ordineItaliano_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("selezionato");
    QTest::addColumn<QString>("codice");

    QTest::newRow("Nardò, not Nardodipace") << "nardo" << QString::fromUtf8("Nardò") << ""
                                            << "F842";
    // By the time "d" is typed the box already shows "Nardò", so the text sought is "Nardòd". The
    // accent put in by the completion must not hide Nardodipace, or nobody could type on to it.
    QTest::newRow("on to Nardodipace") << "nardod"
                                       << "Nardodipace"
                                       << "ipace"
                                       << "M017";
    QTest::newRow("the state Perù, not Perugia") << "peru" << QString::fromUtf8("Perù") << ""
                                                 << "Z611";
    QTest::newRow("Canicattì, not Canicattini Bagni")
        << "canicatti" << QString::fromUtf8("Canicattì") << ""
        << "B602";
    QTest::newRow("Paterno typed as it is") << "paterno"
                                            << "Paterno"
                                            << ""
                                            << "M269";
    // "patern" is completed to "Paterno" with the "o" selected. The typed "ò" replaces it, and the
    // accented text must now find its own row before the plain one.
    QTest::newRow("Paternò typed with its accent")
        << QString::fromUtf8("paternò") << QString::fromUtf8("Paternò") << ""
        << "G371";
    QTest::newRow("a beginning: the first in order") << "pat"
                                                     << "Paterno"
                                                     << "erno"
                                                     << "M269";
}

void TestCompletamentoLuogo::ordineItaliano()
{
    QFETCH(QString, digitato);
    QFETCH(QString, testo);
    QFETCH(QString, selezionato);
    QFETCH(QString, codice);

    Catalogo catalogo;
    // ApriComuni gives a value that tests true when opening fails, hence the negation.
    QVERIFY(!catalogo.ApriComuni(percorsoAccenti()));
    AvvisiRegistrati registrati;
    CaselleLuogo caselle(catalogo, registrati);
    caselle.completamento.ImpostaDataRiferimento(QDate());
    caselle.Digita(digitato);
    QCOMPARE(caselle.testo, testo);
    QCOMPARE(caselle.selezionato(), selezionato);
    QCOMPARE(caselle.text3, codice);
    // Failure messages are recorded here as well as warnings, so an empty list also shows that no
    // seek failed on the way.
    QCOMPARE(registrati.eventi, QStringList());
}

void TestCompletamentoLuogo::digitazione()
{
    QFETCH(QStringList, passi);
    QFETCH(QString, testo);
    QFETCH(QString, selezionato);
    QFETCH(int, cursore);
    QFETCH(QString, provincia);
    QFETCH(QString, codice);
    QFETCH(ColoreInput, colore);
    QFETCH(QString, tag);
    QFETCH(int, avvisi);

    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso()));
    AvvisiRegistrati registrati;
    CaselleLuogo caselle(catalogo, registrati);
    caselle.completamento.ImpostaDataRiferimento(QDate());
    // A place shown before the typing, so that a session that empties the
    // place boxes shows it, and one that forgets to fill them too.
    caselle.text2 = QStringLiteral("XX");
    caselle.text3 = QStringLiteral("X000");
    Esegui(caselle, passi);

    QCOMPARE(caselle.testo, testo);
    QCOMPARE(caselle.selezionato(), selezionato);
    QCOMPARE(caselle.selStart, cursore);
    QCOMPARE(caselle.text2, provincia);
    QCOMPARE(caselle.text3, codice);
    QCOMPARE(caselle.colore, colore);
    // The colour is kept twice, by the box and by the type-ahead, which needs its own to know
    // whether a warning is due. The two must agree.
    QCOMPARE(caselle.completamento.Colore(), colore);
    QCOMPARE(caselle.completamento.Tag(), tag);
    // The place chosen is what Text2 and Text3 show.
    const auto &luogo = caselle.completamento.Luogo();
    // With no place chosen the comparison uses QString(), so a place that stays chosen behind
    // emptied boxes fails here.
    QCOMPARE(luogo ? luogo->codice : QString(), codice);
    QCOMPARE(luogo ? luogo->provincia : QString(), provincia);
    QStringList attesi;
    // Each warning is two entries, the beep first and then the message, so a count of 2 expects
    // four entries in that order.
    for (int i = 0; i < avvisi; ++i)
        attesi << AvvisiRegistrati::BeepSegno << QStringLiteral("Comune non in elenco");
    QCOMPARE(registrati.eventi, attesi);
}

void TestCompletamentoLuogo::catalogoNonAperto()
{
    Catalogo catalogo;
    AvvisiRegistrati avvisi;
    CaselleLuogo caselle(catalogo, avvisi);
    // The catalogue was never opened, so the seek fails at each release: two letters, two equal
    // messages. Colour and Tag keep their initial values.
    caselle.Digita(QStringLiteral("ro"));
    const QString fallimento = QStringLiteral("FasMsg: 91 Catalogo dei comuni non aperto.");
    QCOMPARE(avvisi.eventi, QStringList({fallimento, fallimento}));
    QCOMPARE(caselle.completamento.Colore(), ColoreInput::Predefinito);
    QCOMPARE(caselle.completamento.Tag(), QString());

    // A walk key skips its failures in silence.
    avvisi.eventi.clear();
    // The caret is put at the start so that the 2 expected below can only come from the walk key.
    caselle.selStart = 0;
    // Only the move to another row is skipped. The key still stores "ro" in Tag, turns the text
    // black and puts the caret at the end, and no place is chosen.
    caselle.KeyDown(Cammino::Avanti);
    QCOMPARE(avvisi.eventi, QStringList());
    QCOMPARE(caselle.testo, QStringLiteral("ro"));
    QCOMPARE(caselle.selStart, 2);
    QCOMPARE(caselle.colore, ColoreInput::Nero);
    QCOMPARE(caselle.completamento.Tag(), QStringLiteral("ro"));
    QVERIFY(!caselle.completamento.Luogo());
}

void TestCompletamentoLuogo::dataRiferimento_data()
{
    QTest::addColumn<bool>("strutturaPrecedente");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QDate>("data");   // invalid: no date given, today
    QTest::addColumn<QString>("nome"); // empty: not in the list
    QTest::addColumn<QString>("codice");

    const QDate nascita1985(1985, 3, 3);
    // Both ends of a validity period are included, so on this one day the old and the new place
    // are found alike; the two rows for the day of the merger hold the rule from either side.
    const QDate fusione(2024, 1, 22); // Alano di Piave's last day, Setteville's first
    const QDate dopoFusione(2024, 2, 1);
    QTest::newRow("born 1985: a ceased Abbadia is passed over")
        << false << "abbadia" << nascita1985 << "Abbadia Cerreto"
        << "A004";
    QTest::newRow("born 1900: the Abbadia of then")
        << false << "abbadia" << QDate(1900, 1, 1) << "Abbadia Alpina"
        << "A003";
    QTest::newRow("born 1980: before the merger")
        << false << "alano" << QDate(1980, 6, 1) << "Alano di Piave"
        << "A121";
    QTest::newRow("the day of the merger: the old one still valid")
        << false << "alano" << fusione << "Alano di Piave"
        << "A121";
    QTest::newRow("the day of the merger: the new one already valid")
        << false << "settev" << fusione << "Setteville"
        << "M437";
    QTest::newRow("after the merger: the old one is gone")
        << false << "alano" << dopoFusione << QString() << QString();
    QTest::newRow("after the merger: the new one")
        << false << "settev" << dopoFusione << "Setteville"
        << "M437";
    QTest::newRow("before the merger: the new one not yet")
        << false << "settev" << QDate(2020, 1, 1) << QString() << QString();
    // Validity is decided before order: M261 comes first by rowid but was not yet valid in 1970,
    // so C337 is found. In 1985 both are valid, and the first by rowid wins.
    QTest::newRow("equal names: the one valid then, though later by rowid")
        << false << "castro" << QDate(1970, 1, 1) << "Castro"
        << "C337";
    QTest::newRow("equal names: both valid, the first by rowid")
        << false << "castro" << nascita1985 << "Castro"
        << "M261";
    QTest::newRow("a foreign state in 1861") << false << "francia" << QDate(1861, 1, 1) << "Francia"
                                             << "Z110";
    QTest::newRow("a foreign state today") << false << "francia" << QDate() << "Francia"
                                           << "Z110";
    // This row and the next count on today being later than the merger.
    QTest::newRow("no date: today, after the merger")
        << false << "alano" << QDate() << QString() << QString();
    QTest::newRow("no date: today, the new place") << false << "settev" << QDate() << "Setteville"
                                                   << "M437";
    // The same text and date give Abbadia Cerreto with the other layout. Here the date is ignored,
    // so Abbadia Alpina comes first although it had ceased by then.
    QTest::newRow("earlier layout: every row counts, ceased ones too")
        << true << "abbadia" << nascita1985 << "Abbadia Alpina"
        << "A003";
    QTest::newRow("earlier layout: a merged place after its merger")
        << true << "alano" << dopoFusione << "Alano di Piave"
        << "A121";
}

void TestCompletamentoLuogo::dataRiferimento()
{
    QFETCH(bool, strutturaPrecedente);
    QFETCH(QString, digitato);
    QFETCH(QDate, data);
    QFETCH(QString, nome);
    QFETCH(QString, codice);

    // Written anew for each row, because the layout changes from row to row, and before the
    // catalogue is opened on it.
    QVERIFY(ScriviCatalogoStorico(percorso(), strutturaPrecedente));
    Catalogo catalogo;
    AvvisiRegistrati avvisi;
    QVERIFY(!catalogo.ApriComuni(percorso()));

    CaselleLuogo caselle(catalogo, avvisi);
    CompletamentoLuogo &completamento = caselle.completamento;
    // For an invalid date the setter is not called at all, which leaves the type-ahead to take the
    // day from its clock.
    if (data.isValid())
        completamento.ImpostaDataRiferimento(data);
    // A text that begins a name valid on every day (Francia) makes the text
    // black, as typing does, so that a text that begins none is warned about.
    caselle.testo = QStringLiteral("f");
    caselle.KeyUp();
    QCOMPARE(completamento.Colore(), ColoreInput::Nero);
    // The whole text is set at once and a single release follows, so there is one seek and not one
    // per letter. A text off the list therefore stays as written, small initial included, and
    // warns just once.
    caselle.testo = digitato;
    caselle.KeyUp();
    if (nome.isEmpty()) {
        QCOMPARE(completamento.Colore(), ColoreInput::RossoScuro);
        QCOMPARE(caselle.testo, digitato);
        QCOMPARE(caselle.text3, QString());
        QCOMPARE(avvisi.eventi.size(), 2); // the beep and the warning
        QVERIFY(avvisi.eventi.last().contains(QStringLiteral("Comune non in elenco")));
    } else {
        QCOMPARE(avvisi.eventi, QStringList());
        QCOMPARE(completamento.Colore(), ColoreInput::Nero);
        QCOMPARE(caselle.testo, nome);
        QCOMPARE(caselle.text3, codice);
        // The tail begins where the given text ends: "abbadia" leaves the caret at 7 with "
        // Cerreto" after it.
        QCOMPARE(caselle.selStart, digitato.size());
    }
}

void TestCompletamentoLuogo::oggiDellOrologio()
{
    // With no date given the places are those of the clock's day, not of the
    // system's: in 2020 Alano di Piave still exists and Setteville not yet.
    QVERIFY(ScriviCatalogoStorico(percorso(), false));
    Catalogo catalogo;
    AvvisiRegistrati avvisi;
    QVERIFY(!catalogo.ApriComuni(percorso()));
    // The third argument sets the clock's day. No reference date is given in this test, so it
    // alone decides which places are valid.
    CaselleLuogo caselle(catalogo, avvisi, QDate(2020, 6, 1));
    caselle.Digita(QStringLiteral("alano"));
    QCOMPARE(caselle.testo, QStringLiteral("Alano di Piave"));
    QCOMPARE(caselle.text3, QStringLiteral("A121"));
    // "alano" has left the text black, and the new text replaces the old one whole, so this
    // release judges "settev" alone.
    caselle.testo = QStringLiteral("settev");
    caselle.KeyUp();
    QCOMPARE(caselle.text3, QString());
    QCOMPARE(caselle.completamento.Colore(), ColoreInput::RossoScuro);
}

void TestCompletamentoLuogo::camminataChiedeLaData()
{
    // The walk goes by the reference date of its key: changed after the
    // seek, the next row is the next one valid on the new day.
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso(), sorvelo::test::RigheStoriche()));
    Catalogo catalogo;
    AvvisiRegistrati avvisi;
    QVERIFY(!catalogo.ApriComuni(percorso()));
    CaselleLuogo caselle(catalogo, avvisi);
    CompletamentoLuogo &completamento = caselle.completamento;
    completamento.ImpostaDataRiferimento(QDate(1900, 1, 1));

    // The "c" takes the seek past Abbadia Alpina, which is valid in 1900 and would come first for
    // "abbadia" alone.
    caselle.testo = QStringLiteral("abbadia c");
    caselle.KeyUp();
    QCOMPARE(caselle.testo, QStringLiteral("Abbadia Cerreto"));
    completamento.ImpostaDataRiferimento(QDate(1985, 3, 3));
    // Pressed without a release, so no seek by name comes between the steps and each press goes on
    // from the row the last one reached.
    caselle.KeyDown(CaselleLuogo::Cammino::Avanti);
    QCOMPARE(caselle.testo, QStringLiteral("Abbadia Lariana"));
    QCOMPARE(caselle.text3, QStringLiteral("A005"));
    // Back to 1900 before walking up: with the 1985 date Abbadia Alpina would be passed over, and
    // the last step could not reach it.
    completamento.ImpostaDataRiferimento(QDate(1900, 1, 1));
    caselle.KeyDown(CaselleLuogo::Cammino::Indietro);
    QCOMPARE(caselle.testo, QStringLiteral("Abbadia Cerreto"));
    caselle.KeyDown(CaselleLuogo::Cammino::Indietro);
    QCOMPARE(caselle.testo, QStringLiteral("Abbadia Alpina"));
    QCOMPARE(caselle.text3, QStringLiteral("A003"));
}

// Runs on a QCoreApplication, which is enough because the boxes are plain fields and need no
// window system. The .moc file is included below because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_GUILESS_MAIN(TestCompletamentoLuogo)
#include "tst_completamentoluogo.moc"
