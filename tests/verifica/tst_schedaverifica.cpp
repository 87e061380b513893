/*
 * Runs SchedaVerifica::Esamina over a table of Italian tax codes and compares each answer with the
 * expected texts. QTest calls initTestCase once before the rows, and it writes the small catalogue
 * file that they read. esamina_data supplies the code as typed, the day of the clock, whether to
 * open the catalogue and the expected fields. esamina builds a new catalogue, clock and
 * SchedaVerifica for each row, and Campi flattens the answer into one list, so a field that should
 * stay empty is checked as strictly as a filled one.
 */
#include "cataloghiprova.h"
#include "catalogo.h"
#include "orologiofisso.h"
#include "schedaverifica.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sorvelo;

namespace {

// Every text the verification gives, in one list: the verdict, "valido" for
// a valid code, the normal form, sex, date and place of birth, the place
// today, what the copy button copies.
QStringList Campi(const TestiVerifica &testi)
{
    // The order here is the contract with esamina_data: the expected lists are compared position
    // by position, so a field added or moved here must be added or moved in every row there.
    return {testi.esito,        testi.valido ? QStringLiteral("valido") : QString(),
            testi.formaNormale, testi.sesso,
            testi.dataNascita,  testi.luogo,
            testi.oggi,         testi.daCopiare};
}

} // namespace

// What the verification says of a code against the catalogue, as of the
// clock's day, with no window.
class TestSchedaVerifica : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void esamina_data();
    void esamina();

private:
    // Lives as long as the test object, so the catalogue file stays on disk for all rows and is
    // deleted with the folder at the end.
    QTemporaryDir cartella_;
    QString percorso_;
};

void TestSchedaVerifica::initTestCase()
{
    QVERIFY(cartella_.isValid());
    percorso_ = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    // The historical places (Alano di Piave ceased on 22 January 2024), Rome,
    // and Bolzano under both its names.
    QList<RigaComune> righe = test::RigheStoriche();
    righe.append({"Roma", "RM", "H501", "1884-09-11", ""});
    righe.append({"Bolzano", "BZ", "A952", "1927-01-12", "", "Bozen", false});
    righe.append({"Bozen", "BZ", "A952", "1927-01-12", "", "Bolzano", true});
    QVERIFY(test::ScriviCatalogoProva(percorso_, righe));
}

void TestSchedaVerifica::esamina_data()
{
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<bool>("aperto"); // whether the catalogue was opened
    QTest::addColumn<QStringList>("campi");

    // The day most rows are judged on. It decides which centuries a two-digit year can mean, so
    // changing it can change the expected dates.
    const QDate oggi(2026, 12, 15);
    const QString roma = QStringLiteral("RSSMRA85C12H501J");
    const QString nessuno;
    // The answer when there is nothing to show but the verdict: the other seven fields must be
    // empty.
    const auto soloEsito = [&](const QString &esito) {
        return QStringList{esito, nessuno, nessuno, nessuno, nessuno, nessuno, nessuno, nessuno};
    };
    // The text for today is the only part that depends on the clock. It goes through fromUtf8
    // because it can hold a letter outside ASCII, as in "più".
    const auto alano = [&](const char *oggiLuogo) {
        return QStringList{"Codice valido",
                           "valido",
                           nessuno,
                           "maschile",
                           "15 giugno 1980",
                           "Alano di Piave (BL)",
                           QString::fromUtf8(oggiLuogo),
                           "XXXXXX80H15A121O"};
    };

    // Rome is a municipality since 1884; no one born in 1885 is reckoned
    // with.
    const QString dueDate = QStringLiteral("12 marzo 1985");
    QTest::newRow("valid") << roma << oggi << true
                           << QStringList{"Codice valido", "valido",    nessuno,         "maschile",
                                          dueDate,         "Roma (RM)", "esiste ancora", roma};
    // The digits 85, 12 and 501 are written as the letters UR, MN and RLM, which also changes the
    // check letter from J to Q. The normal form puts the digits and J back, hence the value of
    // roma in both fields.
    QTest::newRow("omocode in groups, lower case: its normal form shown and copied")
        << "rss mra ur cmn hrlmq" << oggi << true
        << QStringList{"Codice valido", "valido",        roma, "maschile", dueDate,
                       "Roma (RM)",     "esiste ancora", roma};
    QTest::newRow("2025 or 1925; 1825 is more than two centuries back")
        << "RSSMRA25C12H501V" << oggi << true << QStringList{"Codice valido",
                                                             "valido",
                                                             nessuno,
                                                             "maschile",
                                                             "12 marzo 2025 o 12 marzo 1925",
                                                             "Roma (RM)",
                                                             "esiste ancora",
                                                             "RSSMRA25C12H501V"};
    // Bolzano is a municipality since 1927: a code of 1980 is of 1980 only.
    QTest::newRow("a place of two languages: both names")
        << "RSSMRA80A01A952F" << oggi << true
        << QStringList{"Codice valido", "valido",          nessuno,
                       "maschile",      "1 gennaio 1980",  "Bolzano/Bozen (BZ)",
                       "esiste ancora", "RSSMRA80A01A952F"};
    // Differs from the valid code in its last letter only, K for J, so the check letter is the
    // failure reported.
    QTest::newRow("invalid: the first failure, nothing else")
        << "RSSMRA85C12H501K" << oggi << true
        << soloEsito("Codice non valido: carattere di controllo errato (atteso J)");
    QTest::newRow("blanks only: nothing") << " \t " << oggi << true << soloEsito(nessuno);
    QTest::newRow("ceased place, the clock after its last day")
        << "XXXXXX80H15A121O" << oggi << true
        << alano("non esiste più (valido fino al 22 gennaio 2024)");
    // The same code as the row above with the clock in 2020, before 22 January 2024: only the text
    // for today changes, not the birth date or the place.
    QTest::newRow("ceased place, the clock before its last day")
        << "XXXXXX80H15A121O" << QDate(2020, 1, 1) << true << alano("esiste ancora");
    QTest::newRow("catalogue not open: the failure named")
        << roma << oggi << false
        << soloEsito("Impossibile verificare il codice: Errore n° 91 Catalogo dei comuni non "
                     "aperto.");
}

void TestSchedaVerifica::esamina()
{
    QFETCH(QString, scritto);
    QFETCH(QDate, oggi);
    QFETCH(bool, aperto);

    // New for each row, so the row with aperto false meets a catalogue that was never opened,
    // whatever the rows before it did.
    Catalogo catalogo;
    // ApriComuni gives a value that tests false on success, hence the negation.
    if (aperto)
        QVERIFY(!catalogo.ApriComuni(percorso_));
    const test::OrologioFisso orologio(oggi);
    const SchedaVerifica scheda(catalogo, orologio);
    QTEST(Campi(scheda.Esamina(scritto)), "campi");
}

// Runs under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSchedaVerifica)
#include "tst_schedaverifica.moc"
