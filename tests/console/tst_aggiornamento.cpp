#include "archiviocomuni.h"
#include "archiviprova.h"
#include "catalogo.h"
#include "costruttorecatalogo.h"
#include "elencocomuni.h"
#include "orologiofisso.h"
#include "programmacf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sorvelo;

namespace {

// Valfiorita where the catalogue does not have it.
const QString Sconosciuta = QStringLiteral(
    "sorvelo-cf: luogo non trovato: Valfiorita (forse Vallefiorita, Valfloriana o Valtorta?)");

} // namespace

// The user's update of the catalogue through sorvelo-cf: written from an
// archive of the municipalities into the user's data folder and used from
// then on, refused whole for a bad file, passed over (and told of) when
// damaged or older than the shipped catalogue, and taken away again.
class TestAggiornamento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aggiornaEUsa();
    void fileRifiutati_data();
    void fileRifiutati();
    void aggiornamentoDanneggiato();
    void aggiornamentoPiuVecchio();

private:
    struct Esecuzione
    {
        int stato = -1;
        QString uscita;
        QString errori;
    };
    Esecuzione Esegui(const QStringList &argomenti);
    QString Archivio(const char *nome) const { return archivi_.filePath(QLatin1String(nome)); }
    QString CalcolaValfiorita();
    // The update's file, by its digest: "" where there is none.
    QByteArray Impronta() const;

    QTemporaryDir archivi_;
    QTemporaryDir utente_; // the user's data folder, emptied before each test
    QString aggiornamento_;
};

TestAggiornamento::Esecuzione TestAggiornamento::Esegui(const QStringList &argomenti)
{
    QByteArray vuoto, uscita, errori;
    QBuffer in(&vuoto), out(&uscita), err(&errori);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const test::OrologioFisso orologio(QDate(2026, 6, 1));
    AmbienteCf ambiente{in,
                        out,
                        err,
                        orologio,
                        {Catalogo::PercorsoPredefinito(), aggiornamento_},
                        ElencoComuni::Carica};
    Esecuzione e;
    e.stato = EseguiCf(argomenti, ambiente);
    e.uscita = QString::fromUtf8(uscita);
    e.errori = QString::fromUtf8(errori);
    return e;
}

QString TestAggiornamento::CalcolaValfiorita()
{
    const Esecuzione e = Esegui({"calcola", "--cognome", "Rossi", "--nome", "Mario", "--sesso", "M",
                                 "--data", "02/02/2026", "--luogo", "Valfiorita"});
    return e.stato == 0 ? e.uscita.trimmed() : e.errori.trimmed();
}

QByteArray TestAggiornamento::Impronta() const
{
    QFile file(aggiornamento_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

void TestAggiornamento::initTestCase()
{
    QVERIFY(archivi_.isValid() && utente_.isValid());
    aggiornamento_ = utente_.filePath(QStringLiteral("Sorvelo/Comuni.mdb"));
    const QString archivio2024 = QStringLiteral(ARCHIVIO_2024);
    QVERIFY(test::ScriviArchiviProva(archivio2024, archivi_.path()));
    // A record whose last day comes before its first, after a good one.
    QFile origine(archivio2024);
    QVERIFY(origine.open(QIODevice::ReadOnly));
    QByteArray testa = origine.readLine();
    testa += origine.readLine();
    QFile malformato(Archivio("malformato.csv"));
    QVERIFY(malformato.open(QIODevice::WriteOnly));
    malformato.write(
        testa + QByteArray(test::RecordValfiorita).replace("\"9999-12-31\"", "\"2025-12-31\""));
}

void TestAggiornamento::init()
{
    QDir(utente_.path()).removeRecursively();
    QDir().mkpath(utente_.path());
}

void TestAggiornamento::aggiornaEUsa()
{
    QCOMPARE(CalcolaValfiorita(), Sconosciuta);

    const Esecuzione aggiorna = Esegui({"catalogo", "aggiorna", Archivio("nuovo.csv")});
    QCOMPARE(aggiorna.errori, QString());
    QCOMPARE(aggiorna.stato, 0);
    QVERIFY2(aggiorna.uscita.startsWith(
                 QStringLiteral("Catalogo aggiornato.\nCatalogo: %1\nOrigine: aggiornamento "
                                "dell'utente\nDati al: 01/01/2026\n")
                     .arg(QDir::toNativeSeparators(aggiornamento_))),
             qPrintable(aggiorna.uscita));

    QCOMPARE(CalcolaValfiorita(), QStringLiteral("RSSMRA26B02M999H"));
    const Esecuzione mostra = Esegui({"catalogo"});
    QCOMPARE(mostra.stato, 0);
    QVERIFY2(mostra.uscita.contains("Origine: aggiornamento dell'utente\nDati al: 01/01/2026\n"),
             qPrintable(mostra.uscita));

    // The same archive again is not older: accepted, over the update in use.
    const Esecuzione ancora = Esegui({"catalogo", "aggiorna", Archivio("nuovo.csv")});
    QCOMPARE(ancora.errori, QString());
    QCOMPARE(ancora.stato, 0);

    const Esecuzione ripristina = Esegui({"catalogo", "ripristina"});
    QCOMPARE(ripristina.stato, 0);
    QVERIFY(!QFile::exists(aggiornamento_));
    QVERIFY(Esegui({"catalogo"})
                .uscita.contains("Origine: fornito con il programma\n"
                                 "Dati al: 31/05/2024\n"));
    QCOMPARE(CalcolaValfiorita(), Sconosciuta);
}

void TestAggiornamento::fileRifiutati_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("errore");

    QTest::newRow("cut short") << "troncato.csv"
                               << "il record è troncato";
    QTest::newRow("no archive") << "persone.csv"
                                << "riga 1: non è un archivio dei comuni";
    QTest::newRow("a malformed record")
        << "malformato.csv"
        << "riga 3: il primo giorno 2026-01-01 viene dopo l'ultimo 2025-12-31";
    QTest::newRow("older than the catalogue in use")
        << QStringLiteral(ARCHIVIO_2023)
        << "ha dati al 16/05/2023, più vecchi di quelli del "
           "catalogo in uso (01/01/2026)";
    QTest::newRow("no file") << "mancante.csv"
                             << "mancante.csv: ";
}

// A file that cannot make a catalogue changes nothing: the update in place
// stays as it was, byte for byte, and nothing is left beside it.
void TestAggiornamento::fileRifiutati()
{
    QFETCH(QString, file);
    QFETCH(QString, errore);

    QCOMPARE(Esegui({"catalogo", "aggiorna", Archivio("nuovo.csv")}).stato, 0);
    const QByteArray prima = Impronta();
    const QString percorso = QFileInfo(file).isAbsolute() ? file : Archivio(qPrintable(file));
    const Esecuzione e = Esegui({"catalogo", "aggiorna", percorso});
    QCOMPARE(e.stato, 2);
    QCOMPARE(e.uscita, QString());
    QVERIFY2(e.errori.startsWith(QStringLiteral("sorvelo-cf: ")) && e.errori.contains(errore) &&
                 e.errori.endsWith(QStringLiteral("; il catalogo in uso non è cambiato\n")),
             qPrintable(e.errori));
    QCOMPARE(Impronta(), prima);
    QCOMPARE(QDir(QFileInfo(aggiornamento_).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Comuni.mdb"});
    QCOMPARE(CalcolaValfiorita(), QStringLiteral("RSSMRA26B02M999H"));
}

// An update damaged after it was written: every command goes on with the
// shipped catalogue and says so once; "catalogo" names the damage.
void TestAggiornamento::aggiornamentoDanneggiato()
{
    QCOMPARE(Esegui({"catalogo", "aggiorna", Archivio("nuovo.csv")}).stato, 0);
    QFile file(aggiornamento_);
    QVERIFY(file.resize(file.size() / 3));

    const Esecuzione calcolo = Esegui({"calcola", "--cognome", "Rossi", "--nome", "Mario",
                                       "--sesso", "M", "--data", "12/03/1985", "--luogo", "Roma"});
    QCOMPARE(calcolo.stato, 0);
    QCOMPARE(calcolo.uscita, QStringLiteral("RSSMRA85C12H501J\n"));
    QCOMPARE(calcolo.errori,
             QStringLiteral("sorvelo-cf: il catalogo dei comuni aggiornato (%1) non si può usare, "
                            "si usa quello fornito con il programma: 3343 Formato di database non "
                            "riconosciuto o database danneggiato.\n")
                 .arg(QDir::toNativeSeparators(aggiornamento_)));

    const Esecuzione mostra = Esegui({"catalogo"});
    QCOMPARE(mostra.stato, 0);
    QVERIFY2(mostra.uscita.contains("Origine: fornito con il programma\n") &&
                 mostra.uscita.contains("L'aggiornamento dell'utente (" +
                                        QDir::toNativeSeparators(aggiornamento_) +
                                        ") non si può usare: 3343"),
             qPrintable(mostra.uscita));

    QCOMPARE(Esegui({"catalogo", "ripristina"}).stato, 0);
    QVERIFY(!QFile::exists(aggiornamento_));
    QCOMPARE(Esegui({"verifica", "RSSMRA85C12H501J"}).errori, QString());
}

// An update older than the catalogue shipped with the program (the program
// was updated since) is passed over without a word of warning.
void TestAggiornamento::aggiornamentoPiuVecchio()
{
    ArchivioComuni archivio;
    QVERIFY(archivio.Leggi(QStringLiteral(ARCHIVIO_2023)));
    QVERIFY(QDir().mkpath(QFileInfo(aggiornamento_).path()));
    QString errore;
    QVERIFY2(CostruttoreCatalogo::ScriviDaArchivio(aggiornamento_, archivio, errore),
             qPrintable(errore));

    const Esecuzione mostra = Esegui({"catalogo"});
    QCOMPARE(mostra.errori, QString());
    QVERIFY2(mostra.uscita.contains("Origine: fornito con il programma\nDati al: 31/05/2024\n") &&
                 mostra.uscita.contains("ha dati al 16/05/2023, più vecchi di questi: non si usa."),
             qPrintable(mostra.uscita));
    // Setteville was made in 2024: only the shipped catalogue has it.
    const Esecuzione calcolo =
        Esegui({"calcola", "--cognome", "Rossi", "--nome", "Mario", "--sesso", "M", "--data",
                "01/02/2024", "--luogo", "Setteville"});
    QCOMPARE(calcolo.errori, QString());
    QCOMPARE(calcolo.uscita, QStringLiteral("RSSMRA24B01M437E\n"));
}

QTEST_GUILESS_MAIN(TestAggiornamento)
#include "tst_aggiornamento.moc"
