/*
 * Exercises the commands of sorvelo-cf from their arguments to their exit status, output and
 * messages, without starting a process. The helper esegui wires in-memory streams, a fixed day and
 * a small test catalogue into EseguiCf and returns what came out. Table-driven tests cover
 * calcola, verifica and the errors; the others check lists read from a stream, files written in a
 * temporary folder, and the messages shown on a terminal. In these cases status 0 is success, 1 a
 * code or place that is refused, and 2 a run that could not be carried out as asked.
 */
#include "errorecatalogo.h"
#include "luoghiprova.h"
#include "motore.h"
#include "orologiofisso.h"
#include "programmacf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace sorvelo;

namespace {

// One run of sorvelo-cf on in-memory streams and the test catalogue.
struct Esecuzione
{
    // Stays -1 until the run returns, a value that no test expects.
    int stato = -1;
    QByteArray uscita;
    QByteArray errori;
};

// The buffers write straight into the result's arrays, which is why e is declared first and
// outlives them. Passing true for terminale makes the run behave as if standard error were a
// terminal, which a QBuffer cannot be.
Esecuzione esegui(const QStringList &argomenti, QByteArray ingresso = {}, bool terminale = false)
{
    Esecuzione e;
    QBuffer in(&ingresso);
    QBuffer out(&e.uscita);
    QBuffer err(&e.errori);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // Rows that depend on today count on this day: 01/06/26 is today and 02/06/26 is tomorrow, so
    // the latter falls in 1926.
    const test::OrologioFisso orologio(QDate(2026, 6, 1));
    AmbienteCf ambiente{
        in, out, err, orologio, {QStringLiteral("Comuni.mdb"), {}}, [](const QString &percorso) {
            // The loader opens no file: the name it is given merely selects a list. "Comuni.mdb"
            // gives the test places as they are, "Disordinato.mdb" a shuffled copy, and other
            // names fail as a missing file would.
            QList<Comune> luoghi = LuoghiProva();
            if (percorso == u"Disordinato.mdb") {
                // Out of order, with two places of one code.
                std::reverse(luoghi.begin(), luoghi.end());
                // Each prepend goes in front of the one before, so the list starts with Zeta, then
                // Alfa, both with code Z200. Whoever took the first loaded would answer Zeta,
                // while verificaCatalogoDisordinato expects Alfa.
                luoghi.prepend({"Alfa", "EE", "Z200", {}, {}});
                luoghi.prepend({"Zeta", "EE", "Z200", {}, {}});
            } else if (percorso != u"Comuni.mdb") {
                // The way a catalogue that cannot be read is brought about; the row "other
                // catalogue missing" relies on it.
                throw ErroreNumero(ErroreCatalogo::FileNonTrovato, percorso);
            }
            return ElencoComuni(luoghi);
        }};
    ambiente.terminale = terminale;
    e.stato = EseguiCf(argomenti, ambiente);
    return e;
}

const QByteArray Persone = "cognome;nome;data_nascita;sesso;luogo\n"
                           "Rossi;Mario;12/03/1985;M;Roma\n";
// The two columns are added at the end of the header and of the row. The row's final semicolon is
// the empty outcome of a computed person.
const QByteArray PersoneCalcolate = "cognome;nome;data_nascita;sesso;luogo;codice_fiscale;esito\n"
                                    "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J;\n";

// A file that cannot be opened gives a marker text and not an empty array, so that a missing file
// is not taken for an empty one and shows as such in a failed comparison.
QByteArray leggi(const QString &percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(non leggibile)");
}

// The file is closed, and its buffer flushed, when the function returns, so the run that follows
// finds the content on disk.
bool scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(contenuto) == contenuto.size();
}

} // namespace

class TestProgrammaCf : public QObject
{
    Q_OBJECT

private slots:
    void calcola_data();
    void calcola();
    void verifica_data();
    void verifica();
    void verificaDaIngresso();
    void verificaCatalogoDisordinato();
    void elencoSuFile();
    void elencoNonScrivibile();
    void suTerminale();
    void anniDiDueCifre();
    void errori_data();
    void errori();
};

void TestProgrammaCf::calcola_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("uscita");
    QTest::addColumn<QString>("errori");

    // The arguments shared by most rows; a row adds the date and place to a copy.
    const QStringList rossi = {"calcola", "--cognome", "Rossi", "--nome", "Mario", "--sesso", "M"};
    QTest::newRow("name, Italian date")
        << rossi + QStringList{"--data", "12/03/1985", "--luogo", "roma"} << 0
        << "RSSMRA85C12H501J\n"
        << "";
    // Covers the other spellings at once: the value joined to its option by "=", the date in ISO
    // order, and a cadastral code in lower case where a name could stand.
    QTest::newRow("cadastral code, ISO date, option=value")
        << rossi + QStringList{"--data=1985-03-12", "--luogo=h501"} << 0 << "RSSMRA85C12H501J\n"
        << "";
    QTest::newRow("accent written as an apostrophe")
        << QStringList{"calcola", "--cognome", "Bianchi",  "--nome",  "Gianfranco", "--sesso",
                       "M",       "--data",    "1/7/1970", "--luogo", "CANTU'"}
        << 0 << "BNCGFR70L01B639L\n"
        << "";
    // Ö counts as OE and Ç as C. The surname OEZ gives its consonant Z and then the vowels O and
    // E, hence ZOE; CELIK gives CLK. For a woman 40 is added to the day, so 5 January becomes A45.
    QTest::newRow("letters the tax registry reads") << QStringList{"calcola",
                                                                   "--cognome",
                                                                   QString::fromUtf8("Öz"),
                                                                   "--nome",
                                                                   QString::fromUtf8("Çelik"),
                                                                   "--sesso",
                                                                   "F",
                                                                   "--data",
                                                                   "1990-01-05",
                                                                   "--luogo",
                                                                   "Milano"}
                                                    << 0 << "ZOECLK90A45F205U\n"
                                                    << "";
    // Calliano exists in two provinces of the test catalogue, and TN selects the one with code
    // B419. The next row leaves the choice out and must get a question instead of a code.
    QTest::newRow("two provinces, chosen")
        << QStringList{"calcola",  "--cognome",   "Verdi",  "--nome",     "Luca",
                       "--sesso",  "M",           "--data", "02/02/1980", "--luogo",
                       "Calliano", "--provincia", "TN"}
        << 0 << "VRDLCU80B02B419W\n"
        << "";
    QTest::newRow("two provinces, not chosen")
        << QStringList{"calcola", "--cognome", "Verdi",      "--nome",  "Luca",    "--sesso",
                       "M",       "--data",    "02/02/1980", "--luogo", "Calliano"}
        << 1 << ""
        << QString::fromUtf8("sorvelo-cf: luogo Calliano presente in più province (AT, TN): "
                             "indicare la provincia\n");
    QTest::newRow("place not found is an error, never a shorter code")
        << rossi + QStringList{"--data", "12/03/1985", "--luogo", "Atlantide"} << 1 << ""
        << "sorvelo-cf: luogo non trovato: Atlantide\n";
    // The place is recognised in lower case and refused for the date, and the message repeats it
    // as typed.
    QTest::newRow("ceased place") << QStringList{"calcola", "--cognome",     "Neri",
                                                 "--nome",  "Carla",         "--sesso",
                                                 "F",       "--data",        "15/06/2025",
                                                 "--luogo", "alano di piave"}
                                  << 1 << ""
                                  << "sorvelo-cf: luogo alano di piave non valido alla data di "
                                     "nascita\n";
    // Several options are missing here, but one is reported, and the status is 2 because nothing
    // was computed.
    QTest::newRow("missing option") << QStringList{"calcola", "--cognome", "Rossi"} << 2 << ""
                                    << "sorvelo-cf: manca l'opzione --nome\n";
}

// All three results are compared in every row, so a success must leave standard error empty and a
// refusal must leave standard output empty.
void TestProgrammaCf::calcola()
{
    QFETCH(QStringList, argomenti);
    const Esecuzione e = esegui(argomenti);
    QTEST(e.stato, "stato");
    QTEST(QString::fromUtf8(e.uscita), "uscita");
    QTEST(QString::fromUtf8(e.errori), "errori");
}

void TestProgrammaCf::verifica_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("uscita");

    QTest::newRow("valid") << QStringList{"verifica", "RSSMRA85C12H501J"} << 0
                           << "RSSMRA85C12H501J\tvalido\tRSSMRA85C12H501J\tM\t1985-03-12\tH501\t"
                              "Roma\tRM\n";
    // In the first code the final digit of H501 is replaced by the letter M, which stands for 1,
    // and the check letter changes to B. It is valid: the first field repeats it as typed, the
    // third restores the digit and its check letter J. One invalid code among the two is enough
    // for status 1, yet both are answered.
    QTest::newRow("omocode and invalid")
        << QStringList{"verifica", "rssmra85c12h50mb", "RSSMRA85C12H501K"} << 1
        << "rssmra85c12h50mb\tvalido\tRSSMRA85C12H501J\tM\t1985-03-12\tH501\tRoma\tRM\n"
           "RSSMRA85C12H501K\tnon valido\tcarattere di controllo errato (atteso J)\n";
    QTest::newRow("json, valid omocode")
        << QStringList{"verifica", "--json", "RSSMRA85C12H50MB"} << 0
        << "{\"codice\":\"RSSMRA85C12H50MB\",\"valido\":true,\"normalizzato\":\"RSSMRA85C12H501J\","
           "\"omocodico\":true,\"sesso\":\"M\",\"data_nascita\":\"1985-03-12\","
           "\"altra_data_nascita\":null,\"codice_luogo\":"
           "\"H501\",\"luogo\":\"Roma\",\"provincia\":\"RM\"}\n";
    // The quote must come out escaped, and counts as one of the four characters. A refused code
    // keeps the same members as a valid one, with null where nothing could be read.
    QTest::newRow("json, invalid, quote in the code")
        << QStringList{"verifica", "--json", "AB\"C"} << 1
        << "{\"codice\":\"AB\\\"C\",\"valido\":false,\"motivo\":\"lunghezza di 4 caratteri invece "
           "di 16\",\"normalizzato\":null,\"omocodico\":false,\"sesso\":null,\"data_nascita\":null,"
           "\"altra_data_nascita\":null,"
           "\"codice_luogo\":null,\"luogo\":null,\"provincia\":null}\n";
}

// Plain output is compared byte for byte once decoded, while JSON is parsed first, because two
// objects with the same members are equal whatever their order.
void TestProgrammaCf::verifica()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, uscita);
    const Esecuzione e = esegui(argomenti);
    QTEST(e.stato, "stato");
    if (!argomenti.contains(QStringLiteral("--json"))) {
        QCOMPARE(QString::fromUtf8(e.uscita), uscita);
        return;
    }
    // One object a line; its members in any order.
    QVERIFY(e.uscita.endsWith('\n'));
    // The last newline is cut before splitting, as it would leave an empty extra line. The line
    // counts are compared before the loop, which indexes both lists with the same number.
    const QList<QByteArray> righe = e.uscita.chopped(1).split('\n');
    const QStringList attese = uscita.chopped(1).split(u'\n');
    QCOMPARE(righe.size(), attese.size());
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QJsonDocument riga = QJsonDocument::fromJson(righe[i]);
        QVERIFY2(riga.isObject(), righe[i].constData());
        QCOMPARE(riga.object(), QJsonDocument::fromJson(attese[i].toUtf8()).object());
    }
}

// Without codes, one code a line from standard input: CRLF, blank lines and a
// last line without its end; once, and so many times that the input is read
// in several blocks, cut inside a line. A line padded far beyond the usual
// length is written back whole.
void TestProgrammaCf::verificaDaIngresso()
{
    const QByteArray valido =
        "RSSMRA85C12H501J\tvalido\tRSSMRA85C12H501J\tM\t1985-03-12\tH501\tRoma\tRM\n";
    // One repetition is 39 bytes, so 20000 make 780000 and the closing code is 16 more. Of its
    // four lines the two blank ones get no answer, which leaves 2 × 20000 + 1 = 40001 lines of
    // output.
    for (const int volte : {1, 20000}) {
        const Esecuzione e =
            esegui({"verifica"},
                   QByteArray("RSSMRA85C12H501J\r\n\n  \nXXXXXX85C12Z999V\n").repeated(volte) +
                       "RSSMRA85C12H501J");
        QCOMPARE(e.stato, 1);
        QCOMPARE(e.uscita,
                 (valido + "XXXXXX85C12Z999V\tnon valido\tluogo sconosciuto\n").repeated(volte) +
                     valido);
    }
    // With its 200 spaces the line is 216 characters long. They come back in the first field,
    // which repeats the input, while the code is still recognised as valid and the normalised
    // field is free of them.
    const QByteArray margine(200, ' ');
    const Esecuzione e = esegui({"verifica"}, margine + "RSSMRA85C12H501J\n");
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.uscita, margine + valido);
}

// A catalogue whose places come out of the index's order: a list of codes
// gets the place that the full verification chooses, the first of its code in
// that order.
void TestProgrammaCf::verificaCatalogoDisordinato()
{
    QString codice = QStringLiteral("RSSMRA85C12Z200");
    // The check letter is computed from the fifteen characters before it, so that the code is
    // refused neither for its length nor for its last letter and the place alone is in question.
    codice += QLatin1Char(motore::CarattereControllo(motore::Vista(codice)));
    const QStringList catalogo = {"verifica", "--catalogo", "Disordinato.mdb"};
    const Esecuzione daArgomenti = esegui(catalogo + QStringList{codice});
    QCOMPARE(daArgomenti.stato, 0);
    QVERIFY2(daArgomenti.uscita.endsWith("\tZ200\tAlfa\tEE\n"), daArgomenti.uscita.constData());
    // The same code by the other route, on standard input. Its output must equal that of the
    // argument, which was checked above to name Alfa.
    const Esecuzione daIngresso = esegui(catalogo, codice.toLatin1() + "\n");
    QCOMPARE(daIngresso.stato, 0);
    QCOMPARE(daIngresso.uscita, daArgomenti.uscita);
}

// The input named as the output gives the same file as writing elsewhere.
void TestProgrammaCf::elencoSuFile()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString persone = cartella.filePath("persone.csv");
    const QString altrove = cartella.filePath("altrove.csv");
    QVERIFY(scriviFile(persone, Persone));

    Esecuzione e = esegui({"elenco", "--output", altrove, persone});
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.errori, "righe lette: 1, calcolate: 1, con un motivo: 0\n");
    QCOMPARE(leggi(altrove), PersoneCalcolate);

    // Emptying the output before the input was read through would lose the rows, so this succeeds
    // only if the file is replaced after the reading.
    e = esegui({"elenco", "--output", persone, persone});
    QCOMPARE(e.stato, 0);
    QCOMPARE(leggi(persone), PersoneCalcolate);
    // The two files are persone.csv and altrove.csv.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files).size(), 2); // no temporary left

    // Without --output the list goes to standard output, and "-" names standard input.
    e = esegui({"elenco", "-"}, Persone);
    QCOMPARE(e.stato, 0);
    QCOMPARE(e.uscita, PersoneCalcolate);
}

// A failure leaves an earlier file of the output's name as it was.
void TestProgrammaCf::elencoNonScrivibile()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString uscita = cartella.filePath("uscita.csv");
    QVERIFY(scriviFile(uscita, "prima\n"));

    // A required column missing: stopped before any output.
    Esecuzione e = esegui({"elenco", "--output", uscita, "-"}, "cognome;nome\nRossi;Mario\n");
    // The status and message come from the header alone: the missing columns are all named at
    // once, with the header and the separator as they were read.
    QCOMPARE(e.stato, 2);
    QCOMPARE(e.errori, "sorvelo-cf: mancano le colonne data_nascita, sesso, luogo (intestazione "
                       "letta: \"cognome;nome\", separatore \";\")\n");
    QCOMPARE(leggi(uscita), "prima\n");

    // A full disk: /dev/full fails every write. It is written directly, never
    // replaced by a file renamed over it.
    if (QFileInfo("/dev/full").exists() && !QFileInfo("/dev/full").isFile()) {
        e = esegui({"elenco", "--output", "/dev/full", "-"}, Persone);
        QCOMPARE(e.stato, 2);
        QVERIFY2(e.errori.startsWith("sorvelo-cf: "), e.errori.constData());
        // A file renamed over the device would make this name a regular file.
        QVERIFY(!QFileInfo("/dev/full").isFile());
    }

    // A folder that does not exist.
    e = esegui({"elenco", "--output", cartella.filePath("manca/uscita.csv"), "-"}, Persone);
    QCOMPARE(e.stato, 2);
    // Just the beginning is compared, up to where the path follows, because the temporary folder
    // has a different name at each run.
    QVERIFY2(e.errori.startsWith("sorvelo-cf: impossibile scrivere "), e.errori.constData());
    QCOMPARE(leggi(uscita), "prima\n");
}

// Standard error on a terminal: verifica ends with how many codes were
// valid; elenco of a file shows how far it is and the time left.
void TestProgrammaCf::suTerminale()
{
    Esecuzione e = esegui({"verifica", "RSSMRA85C12H501J", "XXX"}, {}, true);
    QCOMPARE(e.stato, 1);
    QCOMPARE(e.errori, "codici verificati: 2, validi: 1, non validi: 1\n");

    QTemporaryDir cartella;
    const QString persone = cartella.filePath("persone.csv");
    // The list has 10001 rows, enough to pass the 4096 at which the progress line looked for below
    // appears. The carriage return in that line takes the cursor back to its start, so a later
    // count overwrites it.
    QVERIFY(scriviFile(persone,
                       Persone + QByteArray("Rossi;Mario;12/03/1985;M;Roma\n").repeated(10000)));
    e = esegui({"elenco", "--output", cartella.filePath("uscita.csv"), persone}, {}, true);
    QCOMPARE(e.stato, 0);
    QVERIFY2(e.errori.contains("\r4096 righe, ") && e.errori.contains("%, mancano circa "),
             e.errori.constData());
}

// A list with years of two digits says how many, and how they were read: the
// latest year not after today (1 June 2026), on the fast path and the full
// computation alike.
void TestProgrammaCf::anniDiDueCifre()
{
    // Four of the five rows have a two-digit year, the one with the month in words included; the
    // last has four digits and is not counted. 85 is read as 1985, 02/06/26 as 1926 because that
    // day in 2026 is still to come, and 01/06/26 as 2026 because it is today.
    const Esecuzione e = esegui({"elenco"}, "cognome;nome;data_nascita;sesso;luogo\n"
                                            "Rossi;Mario;12/03/85;M;Roma\n"
                                            "Rossi;Mario;02/06/26;M;Roma\n"
                                            "Rossi;Mario;01/06/26;M;Roma\n"
                                            "Rossi;Mario;12 marzo 85;M;Roma\n"
                                            "Rossi;Mario;12/03/1985;M;Roma\n");
    QCOMPARE(e.stato, 0);
    // Both codes carry the same year digits, 26, so they do not tell 1926 from 2026. The years in
    // the message below are what shows the reading.
    QVERIFY2(e.uscita.contains(";02/06/26;M;Roma;RSSMRA26H02H501") &&
                 e.uscita.contains(";01/06/26;M;Roma;RSSMRA26H01H501"),
             e.uscita.constData());
    QCOMPARE(e.errori, QString::fromUtf8("righe lette: 5, calcolate: 5, con un motivo: 0\n"
                                         "date di nascita con l'anno di due cifre: 4, lette come "
                                         "il più recente non dopo oggi (dal 1926 al 2026)\n")
                           .toUtf8());
}

void TestProgrammaCf::errori_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("stato");
    // Messages are compared by their beginning, as some go on with further details. An empty text
    // asks for an empty standard error.
    QTest::addColumn<QString>("inizioErrori");

    QTest::newRow("no command") << QStringList{} << 2 << "sorvelo-cf: manca il comando";
    QTest::newRow("unknown command")
        << QStringList{"stampa"} << 2 << "sorvelo-cf: comando sconosciuto: stampa";
    QTest::newRow("unknown option")
        << QStringList{"verifica", "--xml"} << 2 << "sorvelo-cf: opzione sconosciuta: --xml";
    QTest::newRow("other catalogue missing")
        << QStringList{"verifica", "--catalogo", "altro.mdb", "RSSMRA85C12H501J"} << 2
        << "sorvelo-cf: catalogo dei comuni non leggibile (altro.mdb): 3024 ";
    QTest::newRow("input missing") << QStringList{"elenco", "non-esiste.csv"} << 2
                                   << "sorvelo-cf: impossibile leggere non-esiste.csv: ";
    QTest::newRow("unknown catalogue action")
        << QStringList{"catalogo", "cancella"} << 2 << "sorvelo-cf: azione sconosciuta: cancella";
    QTest::newRow("update without its archive")
        << QStringList{"catalogo", "aggiorna"} << 2
        << "sorvelo-cf: manca il file dell'archivio dei comuni";
    QTest::newRow("update of another catalogue")
        << QStringList{"catalogo", "aggiorna", "--catalogo", "altro.mdb", "archivio.csv"} << 2
        << "sorvelo-cf: catalogo aggiorna cambia il catalogo dell'utente: --catalogo non vale";
    // The archive named here is not made by the test, yet the message is about the folder: that is
    // checked first.
    QTest::newRow("update where the user has no data folder")
        << QStringList{"catalogo", "aggiorna", "archivio.csv"} << 2
        << "sorvelo-cf: non c'è una cartella dei dati dell'utente";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "";
    QTest::newRow("command help") << QStringList{"elenco", "--help"} << 0 << "";
}

void TestProgrammaCf::errori()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QString, inizioErrori);
    const Esecuzione e = esegui(argomenti);
    QTEST(e.stato, "stato");
    if (inizioErrori.isEmpty())
        QCOMPARE(e.errori, QByteArray());
    else
        QVERIFY2(QString::fromUtf8(e.errori).startsWith(inizioErrori), e.errori.constData());
    // The rows with status 0 are the two that ask for help, which must print the usage on standard
    // output.
    if (e.stato == 0)
        QVERIFY(e.uscita.startsWith("Uso: sorvelo-cf"));
}

QTEST_GUILESS_MAIN(TestProgrammaCf)
#include "tst_programmacf.moc"
