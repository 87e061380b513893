/*
 * Checks that a place of birth and a day together give the right cadastral code, and that the code
 * leads back to the place as it was then. Esegui calls the program's entry point in process, on
 * in-memory streams, with a fixed day and the default catalogue loaded from its file. The data
 * tables pair dates on both sides of a change with the code or the refusal expected. The test
 * functions run calcola, and two of them feed its result to verifica, so a code has to survive the
 * way there and back.
 */
#include "catalogo.h"
#include "elencocomuni.h"
#include "orologiofisso.h"
#include "programmacf.h"

#include <QBuffer>
#include <QTest>

using namespace sorvelo;

// Persons whose place of birth only the full history of the municipalities
// places, through sorvelo-cf on the catalogue built with the program: the
// code computed from the place and the day, and the verification of that
// code giving the place of then back. And places of two languages, named in
// either.
class TestLuoghiStorici : public QObject
{
    Q_OBJECT

private slots:
    void persone_data();
    void persone();
    void secondaLingua_data();
    void secondaLingua();
    void luoghiComeLiScriviamo_data();
    void luoghiComeLiScriviamo();
};

namespace {

struct Esecuzione
{
    int stato = -1;
    QString uscita;
    QString errori;
};

// The input is taken by value because QBuffer works on an array it can be given by non-const
// address. The output arrays are declared before the buffers that point at them, so they outlive
// them.
Esecuzione Esegui(const QStringList &argomenti, QByteArray ingresso = {})
{
    QByteArray uscita, errori;
    QBuffer in(&ingresso), out(&uscita), err(&errori);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // The day is fixed so that what counts as past, and the century given to a two-digit year, do
    // not change with the day on which the test runs.
    const test::OrologioFisso orologio(QDate(2026, 6, 1));
    AmbienteCf ambiente{
        in, out, err, orologio, {Catalogo::PercorsoPredefinito(), {}}, ElencoComuni::Carica};
    Esecuzione e;
    e.stato = EseguiCf(argomenti, ambiente);
    // Decoded after the run, once the buffers hold all the bytes, so that the tests compare text
    // and a failure prints accented names legibly.
    e.uscita = QString::fromUtf8(uscita);
    e.errori = QString::fromUtf8(errori);
    return e;
}

} // namespace

// Rows come mostly in pairs around a change of province, code or name, so that one place gives
// different answers on different days. The code shows the place in its last four characters before
// the check letter: RSSMRA60C12G113U is 12 March 1960 in G113. Oristano keeps G113 in both its
// rows and changes province alone, while Lonato goes from E667 to M312.
void TestLuoghiStorici::persone_data()
{
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("codice"); // empty: refused
    QTest::addColumn<QString>("provincia");

    QTest::newRow("Oristano before its province") << "Oristano"
                                                  << "12/03/1960"
                                                  << "RSSMRA60C12G113U"
                                                  << "CA";
    QTest::newRow("Oristano after") << "Oristano"
                                    << "12/03/1980"
                                    << "RSSMRA80C12G113Y"
                                    << "OR";
    QTest::newRow("Lonato, before it took another code") << "Lonato"
                                                         << "12/03/1980"
                                                         << "RSSMRA80C12E667A"
                                                         << "BS";
    QTest::newRow("Lonato del Garda, after") << "Lonato del Garda"
                                             << "12/03/2010"
                                             << "RSSMRA10C12M312Q"
                                             << "BS";
    QTest::newRow("a merged-away place on its last day") << "Alano di Piave"
                                                         << "21/01/2024"
                                                         << "RSSMRA24A21A121U"
                                                         << "BL";
    // One day after the row above, the same name has to be refused. The empty code selects that
    // branch in persone(), which does not look at the province.
    QTest::newRow("the same place the day after") << "Alano di Piave"
                                                  << "22/01/2024" << QString() << QString();
    QTest::newRow("the place merged into, its first day") << "Setteville"
                                                          << "22/01/2024"
                                                          << "RSSMRA24A22M437M"
                                                          << "BL";
    QTest::newRow("a name given since 2020") << "Popoli Terme"
                                             << "01/01/2024"
                                             << "RSSMRA24A01G878P"
                                             << "PE";
    QTest::newRow("the earlier name of the same code") << "Popoli"
                                                       << "01/01/1990"
                                                       << "RSSMRA90A01G878B"
                                                       << "PE";
    QTest::newRow("the earlier name, no longer the place's")
        << "Popoli"
        << "01/01/2024" << QString() << QString();
}

void TestLuoghiStorici::persone()
{
    QFETCH(QString, luogo);
    QFETCH(QString, data);
    QFETCH(QString, codice);
    QFETCH(QString, provincia);

    const Esecuzione calcolo = Esegui({"calcola", "--cognome", "Rossi", "--nome", "Mario",
                                       "--sesso", "M", "--data", data, "--luogo", luogo});
    // A refused place ends the row here, as there is no code to verify. The message repeats the
    // place as it was given.
    if (codice.isEmpty()) {
        QCOMPARE(calcolo.stato, 1);
        QCOMPARE(calcolo.errori, QStringLiteral("sorvelo-cf: luogo %1 non valido alla data di "
                                                "nascita\n")
                                     .arg(luogo));
        return;
    }
    // The errors are compared before the output, so that an unexpected refusal is reported with
    // its reason and not as an empty code.
    QCOMPARE(calcolo.errori, QString());
    QCOMPARE(calcolo.uscita, codice + u'\n');

    const Esecuzione verifica = Esegui({"verifica", codice});
    QCOMPARE(verifica.stato, 0);
    const QStringList campi = verifica.uscita.trimmed().split(u'\t');
    // There are eight fields, or nine when the last begins with "oppure ", whose content is not
    // checked. value(8) gives an empty string when the field is absent, and a wrong count stops
    // the test here, before the indexing below could go out of range.
    QCOMPARE(campi.size(), campi.value(8).startsWith(u"oppure ") ? 9 : 8);
    QCOMPARE(campi[1], QStringLiteral("valido"));
    // The table writes 12/03/1960 and the verification answers 1960-03-12.
    QCOMPARE(campi[4], QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate));
    // The place has to come back spelled as it went in, so the rows with a code must write the
    // name exactly as the catalogue does.
    QCOMPARE(campi[6], luogo);
    QCOMPARE(campi[7], provincia);
}

void TestLuoghiStorici::secondaLingua_data()
{
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("mostrato"); // as the verification names the place

    QTest::newRow("German") << "Brixen"
                            << "RSSMRA80A01B160I"
                            << "Bressanone/Brixen";
    QTest::newRow("German, with its sharp s")
        << QString::fromUtf8("Eppan an der Weinstraße") << "RSSMRA80A01A332P"
        << QString::fromUtf8("Appiano sulla strada del vino/Eppan an der Weinstraße");
    QTest::newRow("French") << "Aoste"
                            << "RSSMRA80A01A326Y"
                            << "Aosta/Aoste";
    // Bolzano and Bozen must give the same code, and verifying it shows both names whichever one
    // was typed.
    QTest::newRow("the Italian name of the same place") << "Bolzano"
                                                        << "RSSMRA80A01A952F"
                                                        << "Bolzano/Bozen";
    QTest::newRow("its German name") << "Bozen"
                                     << "RSSMRA80A01A952F"
                                     << "Bolzano/Bozen";
}

// A place's name in its region's second language gives the place's code in
// calcola and in a list, and the verification names the place in both.
void TestLuoghiStorici::secondaLingua()
{
    QFETCH(QString, luogo);
    QFETCH(QString, codice);
    QFETCH(QString, mostrato);

    const Esecuzione calcolo = Esegui({"calcola", "--cognome", "Rossi", "--nome", "Mario",
                                       "--sesso", "M", "--data", "01/01/1980", "--luogo", luogo});
    QCOMPARE(calcolo.errori, QString());
    QCOMPARE(calcolo.uscita, codice + u'\n');

    // The same person as a one-row list on standard input. The row is expected back with the name
    // as typed, the code, and an empty outcome after the last semicolon.
    const Esecuzione elenco =
        Esegui({"elenco", "-"}, "cognome;nome;data_nascita;sesso;luogo\nRossi;Mario;01/01/1980;M;" +
                                    luogo.toUtf8() + '\n');
    QCOMPARE(elenco.stato, 0);
    // Row 1 is the one after the header. value() yields an empty string if it is missing, so the
    // comparison fails with a message where an index would stop the program.
    QCOMPARE(elenco.uscita.split(u'\n').value(1),
             QStringLiteral("Rossi;Mario;01/01/1980;M;%1;%2;").arg(luogo, codice));

    const Esecuzione verifica = Esegui({"verifica", codice});
    QCOMPARE(verifica.uscita.trimmed().split(u'\t').value(6), mostrato);
}

void TestLuoghiStorici::luoghiComeLiScriviamo_data()
{
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("data");
    // One column serves both outcomes. A reason is written without the "sorvelo-cf: " prefix,
    // which the test adds.
    QTest::addColumn<QString>("risultato"); // the code, or the reason

    // A day shared by most rows, seen as 85C12 in their codes; the rows then differ in the place
    // alone.
    const QString d = QStringLiteral("12/03/1985");
    QTest::newRow("the typographic apostrophe")
        << QString::fromUtf8("Sant’Anna Arresi") << d << "RSSMRA85C12M209B";
    QTest::newRow("and as an accent") << QString::fromUtf8("CANTU’") << d << "RSSMRA85C12B639D";
    QTest::newRow("some words of the name, in order") << "Reggio Emilia" << d << "RSSMRA85C12H223K";
    QTest::newRow("the other Reggio") << "Reggio Calabria" << d << "RSSMRA85C12H224M";
    QTest::newRow("a state by its usual name") << "Stati Uniti" << d << "RSSMRA85C12Z404G";
    QTest::newRow("a ceased state by one word") << "Jugoslavia" << d << "RSSMRA85C12Z118I";
    QTest::newRow("the ceased state after its end")
        << "Jugoslavia"
        << "12/03/2010"
        << "luogo Jugoslavia non valido alla data di nascita";
    // A word found in two places is not settled by a guess: the reason names both with their
    // provinces.
    QTest::newRow("words of two places")
        << "Reggio" << d
        << "luogo Reggio: potrebbe essere Reggio di Calabria (RC) o Reggio nell'Emilia (RE); "
           "indicare il nome intero";
    // A misspelt name is refused too, with the near names offered as a question and no code
    // computed from them.
    QTest::newRow("a slip of the keys") << "Milnao" << d
                                        << "luogo non trovato: Milnao (forse Mignano, Milano o "
                                           "Milena?)";
    QTest::newRow("nothing near") << "Atlantide" << d << "luogo non trovato: Atlantide";
}

// Places as people write them: through calcola, on the real catalogue.
void TestLuoghiStorici::luoghiComeLiScriviamo()
{
    QFETCH(QString, luogo);
    QFETCH(QString, data);
    QFETCH(QString, risultato);
    const Esecuzione e = Esegui({"calcola", "--cognome", "Rossi", "--nome", "Mario", "--sesso", "M",
                                 "--data", data, "--luogo", luogo});
    // The exit status picks the stream to compare, so the table needs no column for it. A row that
    // expects a reason still fails if the run succeeds, since the code printed differs from the
    // reason.
    if (e.stato == 0)
        QCOMPARE(e.uscita.trimmed(), risultato);
    else
        QCOMPARE(e.errori.trimmed(), QStringLiteral("sorvelo-cf: ") + risultato);
}

// The main made here starts no graphical application. The .moc is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLuoghiStorici)
#include "tst_luoghistorici.moc"
