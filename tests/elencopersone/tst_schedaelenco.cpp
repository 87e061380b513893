#include "cartelleprova.h"
#include "foglio.h"
#include "luoghiprova.h"
#include "schedaelenco.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace sorvelo;

namespace {

const QDate Oggi(2026, 6, 1);

// A list whose every row shows one outcome: computed, an existing code that
// matches, one that does not, a place unknown, a sex not valid.
const QByteArray Misto("cognome;nome;data_nascita;sesso;luogo;codice_fiscale\r\n"
                       "Rossi;Mario;12/03/1985;M;Roma;\r\n"
                       "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J\r\n"
                       "Rossi;Maria;12/03/1985;F;Roma;RSSMRA85C12H501J\r\n"
                       "Bianchi;Anna;01/01/1990;F;Atlantide;\r\n"
                       "Bassi;Ugo;01/02/1980;X;Roma;\r\n");

// What the engine itself writes for the input, with the columns given.
QByteArray DalMotore(QByteArray ingresso, std::optional<ColonneElenco> colonne = {})
{
    const ElencoComuni luoghi(LuoghiProva());
    Elenco elenco(luoghi, Oggi);
    elenco.colonne = colonne;
    QBuffer in(&ingresso);
    in.open(QIODevice::ReadOnly);
    QByteArray scritto;
    QBuffer out(&scritto);
    out.open(QIODevice::WriteOnly);
    RiepilogoElenco riepilogo;
    QString errore;
    if (!elenco.Esegui(in, out, riepilogo, errore))
        qWarning() << errore;
    return scritto;
}

QByteArray Leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not readable>");
}

} // namespace

class TestSchedaElenco : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void apri_data();
    void apri();
    void elaboraESalva();
    void colonneScelte();
    void fermata();
    void righeConMotivoLimitate();
    void percorsoPredefinito_data();
    void percorsoPredefinito();
    void sostituisceIngresso();
    void salvaAltrove();
    void cartella();

private:
    QString Scrivi(const QString &nome, const QByteArray &contenuto);
    // Runs the list opened and waits for the end; false when it never came.
    [[nodiscard]] bool Esegui(SchedaElenco &scheda);
    QStringList FileNellaCartella() const;

    ElencoComuni luoghi_{LuoghiProva()};
    std::unique_ptr<QTemporaryDir> cartella_;
};

void TestSchedaElenco::init()
{
    cartella_ = std::make_unique<QTemporaryDir>();
    QVERIFY(cartella_->isValid());
}

QString TestSchedaElenco::Scrivi(const QString &nome, const QByteArray &contenuto)
{
    const QString percorso = cartella_->filePath(nome);
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
        qFatal("cannot write %s", qPrintable(percorso));
    return percorso;
}

bool TestSchedaElenco::Esegui(SchedaElenco &scheda)
{
    QSignalSpy fine(&scheda, &SchedaElenco::Terminata);
    if (!scheda.Elabora()) {
        qWarning() << scheda.Errore();
        return false;
    }
    return fine.wait(30000);
}

QStringList TestSchedaElenco::FileNellaCartella() const
{
    return QDir(cartella_->path())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void TestSchedaElenco::apri_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("errore"); // its start; empty when it opens
    QTest::addColumn<QStringList>("intestazione");
    QTest::addColumn<QStringList>("primaRiga");
    // The positions recognised for cognome .. codice_fiscale.
    QTest::addColumn<QList<qsizetype>>("colonne");

    QTest::newRow("Italian headings, semicolons, empty lines skipped")
        << "elenco.csv"
        << QByteArray("\nCognome;Nome;Data di nascita;Sesso;Comune di nascita;Prov.;CF\n\n"
                      "Rossi;Mario;12/03/1985;M;Roma;RM;\n")
        << "" << QStringList{"Cognome", "Nome", "Data di nascita", "Sesso", "Comune di nascita",
                             "Prov.",   "CF"}
        << QStringList{"Rossi", "Mario", "12/03/1985", "M", "Roma", "RM", ""}
        << QList<qsizetype>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("Windows-1252, tabs, columns in another order")
        << "elenco.txt"
        << QByteArray("luogo\tsesso\tdata_nascita\tnome\tcognome\nCant\xF9\tF\t1/1/1990\tAnna\t"
                      "\"D'Amico\"\n")
        << "" << QStringList{"luogo", "sesso", "data_nascita", "nome", "cognome"}
        << QStringList{QString::fromUtf8("Cantù"), "F", "1/1/1990", "Anna", "D'Amico"}
        << QList<qsizetype>{4, 3, 2, 1, 0, -1, -1};
    QTest::newRow("headings not known")
        << "elenco.csv" << QByteArray("a,b,c\n1,2,3\n") << "" << QStringList{"a", "b", "c"}
        << QStringList{"1", "2", "3"} << QList<qsizetype>{-1, -1, -1, -1, -1, -1, -1};
    // The kind is told by the content, not by the name.
    QTest::newRow("workbook named .csv")
        << "elenco.csv" << OdsDiTesti({{}, {"cognome", "nome", "CF"}, {}, {"Rossi", "Mario"}}) << ""
        << QStringList{"cognome", "nome", "CF"} << QStringList{"Rossi", "Mario"}
        << QList<qsizetype>{0, 1, -1, -1, -1, -1, 2};
    QTest::newRow("damaged workbook")
        << "elenco.xlsx" << QByteArray("PK\x03\x04\x14\0\0\0", 8) << "Impossibile leggere"
        << QStringList() << QStringList() << QList<qsizetype>{-1, -1, -1, -1, -1, -1, -1};
    QTest::newRow("CSV named .xlsx")
        << "elenco.xlsx" << QByteArray("cognome;nome\nRossi;Mario\n") << ""
        << QStringList{"cognome", "nome"} << QStringList{"Rossi", "Mario"}
        << QList<qsizetype>{0, 1, -1, -1, -1, -1, -1};
    QTest::newRow("empty") << "vuoto.csv" << QByteArray("\n\n") << "Il file è vuoto"
                           << QStringList() << QStringList()
                           << QList<qsizetype>{-1, -1, -1, -1, -1, -1, -1};
}

void TestSchedaElenco::apri()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, errore);
    QFETCH(QList<qsizetype>, colonne);

    SchedaElenco scheda(luoghi_, Oggi);
    const QString percorso = Scrivi(nome, contenuto);
    QCOMPARE(scheda.Apri(percorso), errore.isEmpty());
    if (errore.isEmpty())
        QCOMPARE(scheda.Errore(), QString());
    else
        QVERIFY2(scheda.Errore().startsWith(errore), qPrintable(scheda.Errore()));
    QCOMPARE(scheda.Aperto(), errore.isEmpty());
    QTEST(scheda.Anteprima().intestazione, "intestazione");
    QTEST(scheda.Anteprima().righe.value(0), "primaRiga");
    QList<qsizetype> trovate;
    for (int c = 0; c <= int(ColonnaElenco::CodiceFiscale); ++c)
        trovate << scheda.Colonne()[ColonnaElenco(c)];
    QCOMPARE(trovate, colonne);
    // Nothing can run on a list that did not open, nor be saved.
    if (!errore.isEmpty()) {
        QVERIFY(!scheda.Elabora());
        QVERIFY(!scheda.Salva(cartella_->filePath("risultato.csv")));
    }
}

void TestSchedaElenco::elaboraESalva()
{
    // Windows-1252, CRLF: the result keeps both, as the engine writes it.
    QByteArray ingresso = Misto;
    ingresso.replace("Bianchi", "Bianch\xEC");
    const QString percorso = Scrivi("elenco.csv", ingresso);
    SchedaElenco scheda(luoghi_, Oggi);
    QVERIFY(scheda.Apri(percorso));
    QSignalSpy avanzamento(&scheda, &SchedaElenco::Avanzamento);
    QVERIFY(Esegui(scheda));
    QVERIFY(scheda.Riuscita());

    const RiepilogoElenco &r = scheda.Riepilogo();
    QCOMPARE(r.lette, 5);
    QCOMPARE(r.calcolate, 2);
    QCOMPARE(r.corrispondenti, 1);
    QCOMPARE(r.conMotivo, 3);
    QCOMPARE(scheda.TestoRiepilogo(),
             (QStringList{"Righe lette: 5, calcolate: 2, con un motivo: 3",
                          "Codici già presenti e corrispondenti: 1",
                          "Motivi per tipo: sesso 1, luogo 1, codice fiscale 1"}));

    // Only the rows with a reason, with their lines and values as read.
    RigheConMotivo &motivi = scheda.Motivi();
    QCOMPARE(motivi.rowCount(), 3);
    QCOMPARE(motivi.columnCount(), 8);
    QCOMPARE(motivi.headerData(0, Qt::Horizontal).toString(), "Riga");
    QCOMPARE(motivi.headerData(1, Qt::Horizontal).toString(), "cognome");
    QCOMPARE(motivi.headerData(7, Qt::Horizontal).toString(), "Motivo");
    QCOMPARE(motivi.index(1, 0).data().toLongLong(), 5);
    QCOMPARE(motivi.index(1, 1).data().toString(), QString::fromUtf8("Bianchì"));
    QVERIFY2(motivi.index(1, 7).data().toString().startsWith("luogo"),
             qPrintable(motivi.index(1, 7).data().toString()));
    QVERIFY(motivi.TestoRiga(2).startsWith("Riga 6\ncognome: Bassi\nnome: Ugo\n"));
    QVERIFY(motivi.TestoRiga(2).endsWith("\nMotivo: " + motivi.index(2, 7).data().toString()));

    // Saved where proposed, the result is what sorvelo-cf writes, and the
    // temporary file is gone.
    const QString destinazione = scheda.PercorsoPredefinito();
    QVERIFY(scheda.Salva(destinazione));
    QCOMPARE(scheda.Salvato(), destinazione);
    QCOMPARE(Leggi(destinazione), DalMotore(ingresso));
    QCOMPARE(Leggi(percorso), ingresso);
    QCOMPARE(FileNellaCartella(), (QStringList{"elenco-codici.csv", "elenco.csv"}));
    // A file of the user's, not a temporary one kept to its owner.
    QCOMPARE(QFile::permissions(destinazione), QFile::permissions(percorso));
}

void TestSchedaElenco::colonneScelte()
{
    // Headings elenco does not know, and two dates: the second is the one.
    const QByteArray ingresso("c1;c2;c3;c4;c5;c6\n"
                              "Rossi;Mario;01/01/2000;12/03/1985;M;Roma\n");
    SchedaElenco scheda(luoghi_, Oggi);
    QVERIFY(scheda.Apri(Scrivi("elenco.csv", ingresso)));
    QCOMPARE(scheda.Mancanti(), (QStringList{"cognome", "nome", "data_nascita", "sesso", "luogo"}));
    QVERIFY(!scheda.Elabora());
    QCOMPARE(scheda.Errore(), "Scegli le colonne cognome, nome, data_nascita, sesso, luogo.");

    ColonneElenco scelte;
    scelte[ColonnaElenco::Cognome] = 0;
    scelte[ColonnaElenco::Nome] = 1;
    scelte[ColonnaElenco::DataNascita] = 3;
    scelte[ColonnaElenco::Sesso] = 4;
    scelte[ColonnaElenco::Luogo] = 5;
    for (int c = 0; c < NumeroColonneElenco; ++c)
        scheda.ScegliColonna(ColonnaElenco(c), scelte.posizione[size_t(c)]);
    // A position outside the header is no choice.
    scheda.ScegliColonna(ColonnaElenco::Provincia, 6);
    QCOMPARE(scheda.Colonne()[ColonnaElenco::Provincia], -1);
    QVERIFY(scheda.Mancanti().isEmpty());

    QVERIFY(Esegui(scheda));
    QVERIFY(scheda.Salva(scheda.PercorsoPredefinito()));
    const QByteArray scritto = Leggi(scheda.PercorsoPredefinito());
    QCOMPARE(scritto, DalMotore(ingresso, scelte));
    QVERIFY2(scritto.contains(";RSSMRA85C12H501J;"), scritto.constData());
}

// Stopped from the run's own thread at its first report of progress, with
// blocks of one row: the rows after it are never written, nothing is kept,
// and no file is left behind.
void TestSchedaElenco::fermata()
{
    QByteArray ingresso("cognome;nome;data_nascita;sesso;luogo\n");
    for (int i = 0; i < 3 * 4096; ++i)
        ingresso += "Rossi;Mario;12/03/1985;M;Roma\n";
    const QString percorso = Scrivi("elenco.csv", ingresso);
    SchedaElenco scheda(luoghi_, Oggi);
    scheda.righePerBlocco = 1;
    QVERIFY(scheda.Apri(percorso));
    qint64 fermataA = 0;
    connect(
        &scheda, &SchedaElenco::Avanzamento, &scheda,
        [&](qint64 righe) {
            if (fermataA == 0)
                fermataA = righe;
            scheda.Ferma();
        },
        Qt::DirectConnection);
    QSignalSpy fine(&scheda, &SchedaElenco::Terminata);
    QVERIFY(Esegui(scheda));
    QCOMPARE(fine.size(), 1);
    QCOMPARE(fine.at(0), (QVariantList{false, true}));
    QCOMPARE(fermataA, 4096);
    QVERIFY(!scheda.Riuscita());
    QVERIFY(scheda.Errore().isEmpty());
    QVERIFY(!scheda.Salva(scheda.PercorsoPredefinito()));
    QCOMPARE(FileNellaCartella(), QStringList{"elenco.csv"});

    // The list can be run again, whole.
    scheda.righePerBlocco = 4096;
    QObject::disconnect(&scheda, &SchedaElenco::Avanzamento, nullptr, nullptr);
    QVERIFY(Esegui(scheda));
    QVERIFY(scheda.Riuscita());
    QCOMPARE(scheda.Riepilogo().calcolate, 3 * 4096);
}

// The table keeps the first rows with a reason only; the summary counts all.
void TestSchedaElenco::righeConMotivoLimitate()
{
    QByteArray ingresso("cognome;nome;data_nascita;sesso;luogo\n");
    const int righe = int(RigheConMotivo::MassimoRighe) + 50;
    for (int i = 0; i < righe; ++i)
        ingresso += "Rossi;Mario;12/03/1985;X;Roma\n";
    SchedaElenco scheda(luoghi_, Oggi);
    QVERIFY(scheda.Apri(Scrivi("elenco.csv", ingresso)));
    QVERIFY(Esegui(scheda));
    QCOMPARE(scheda.Riepilogo().conMotivo, righe);
    QCOMPARE(scheda.Motivi().rowCount(), RigheConMotivo::MassimoRighe);
    QCOMPARE(scheda.MotiviNonTenuti(), 50);
    // Kept in order: the last one kept is the MassimoRighe-th row, line + 1.
    QCOMPARE(scheda.Motivi().Riga(int(RigheConMotivo::MassimoRighe) - 1).riga,
             RigheConMotivo::MassimoRighe + 1);
    QVERIFY(
        scheda.TestoRiepilogo().contains("La tabella mostra le prime 10000 righe con un motivo."));
}

void TestSchedaElenco::percorsoPredefinito_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("predefinito");
    QTest::newRow("csv") << "elenco.csv"
                         << "elenco-codici.csv";
    QTest::newRow("dots in the name") << "persone.2024.txt"
                                      << "persone.2024-codici.txt";
    QTest::newRow("workbook") << "Dipendenti.xlsx"
                              << "Dipendenti-codici.xlsx";
    QTest::newRow("no extension") << "elenco"
                                  << "elenco-codici";
}

void TestSchedaElenco::percorsoPredefinito()
{
    QFETCH(QString, nome);
    SchedaElenco scheda(luoghi_, Oggi);
    QCOMPARE(scheda.PercorsoPredefinito(), QString());
    scheda.Apri(Scrivi(nome, Misto));
    QTEST(QFileInfo(scheda.PercorsoPredefinito()).fileName(), "predefinito");
    QCOMPARE(QFileInfo(scheda.PercorsoPredefinito()).absolutePath(),
             QFileInfo(cartella_->path()).absoluteFilePath());
}

// The list itself, by any of its names, is told apart from other files; and
// replaced once the window has the user's word, as a whole.
void TestSchedaElenco::sostituisceIngresso()
{
    const QString percorso = Scrivi("elenco.csv", Misto);
    QVERIFY(QDir(cartella_->path()).mkdir("sotto"));
#ifdef Q_OS_WIN
    // On Windows QFile::link makes a shortcut, a file of its own: a hard link
    // is another name of the same file.
    std::error_code errore;
    std::filesystem::create_hard_link(
        QFileInfo(percorso).filesystemFilePath(),
        QFileInfo(cartella_->filePath("collegamento.csv")).filesystemFilePath(), errore);
    QVERIFY2(!errore, errore.message().c_str());
#else
    QVERIFY(QFile::link(percorso, cartella_->filePath("collegamento.csv")));
#endif
    SchedaElenco scheda(luoghi_, Oggi);
    QVERIFY(scheda.Apri(percorso));
    QVERIFY(scheda.SostituisceIngresso(percorso));
    QVERIFY(scheda.SostituisceIngresso(cartella_->filePath("sotto/../elenco.csv")));
    QVERIFY(scheda.SostituisceIngresso(cartella_->filePath("collegamento.csv")));
    QVERIFY(!scheda.SostituisceIngresso(scheda.PercorsoPredefinito()));
    Scrivi("altro.csv", Misto);
    QVERIFY(!scheda.SostituisceIngresso(cartella_->filePath("altro.csv")));

    QVERIFY(Esegui(scheda));
    QVERIFY(scheda.Salva(percorso));
    QCOMPARE(Leggi(percorso), DalMotore(Misto));
}

// Saved a second time, elsewhere and over a file there, the result is whole
// in both places; a folder that does not exist fails and leaves it saveable.
void TestSchedaElenco::salvaAltrove()
{
    SchedaElenco scheda(luoghi_, Oggi);
    QVERIFY(scheda.Apri(Scrivi("elenco.csv", Misto)));
    QVERIFY(Esegui(scheda));
    QVERIFY(!scheda.Salva(cartella_->filePath("manca/risultato.csv")));
    QVERIFY2(scheda.Errore().startsWith("Impossibile scrivere"), qPrintable(scheda.Errore()));
    QVERIFY(!scheda.Salva(cartella_->path()));

    QVERIFY(scheda.Salva(scheda.PercorsoPredefinito()));
    QTemporaryDir altra;
    const QString altrove = altra.filePath("risultato.csv");
    {
        QFile vecchio(altrove);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("un file più lungo del risultato, che non deve lasciarne traccia\n"
                      "un file più lungo del risultato, che non deve lasciarne traccia\n"
                      "un file più lungo del risultato, che non deve lasciarne traccia\n");
    }
    QVERIFY(scheda.Salva(altrove));
    QCOMPARE(Leggi(altrove), DalMotore(Misto));
    QCOMPARE(Leggi(scheda.PercorsoPredefinito()), DalMotore(Misto));
    QCOMPARE(scheda.Salvato(), altrove);
}

// A workbook computed and saved as a workbook of the same kind, its other
// sheets told of.
void TestSchedaElenco::cartella()
{
    SchedaElenco scheda(luoghi_, Oggi);
    QVERIFY2(scheda.Apri(Scrivi("Dipendenti.ods",
                                OdsDiTesti({{"cognome", "nome", "data_nascita", "sesso", "luogo"},
                                            {"Rossi", "Mario", "12/03/1985", "M", "Roma"},
                                            {"Rossi", "Mario", "12/03/1985", "M", "Atlantide"}},
                                           1))),
             qPrintable(scheda.Errore()));
    QCOMPARE(scheda.AltriFogli(), 1);
    QVERIFY(Esegui(scheda));
    QCOMPARE(scheda.Riepilogo().calcolate, 1);
    QCOMPARE(scheda.Motivi().rowCount(), 1);
    QCOMPARE(scheda.Motivi().Riga(0).riga, 3);
    QVERIFY2(scheda.Salva(scheda.PercorsoPredefinito()), qPrintable(scheda.Errore()));

    Foglio salvato;
    QVERIFY2(salvato.Leggi(scheda.PercorsoPredefinito()), qPrintable(salvato.Errore()));
    QCOMPARE(salvato.Tipo(), TipoCartella::Ods);
    QCOMPARE(salvato.AltriFogli(), 0);
    QCOMPARE(salvato.TestiRigaQt(1),
             QStringList({"Rossi", "Mario", "12/03/1985", "M", "Roma", "RSSMRA85C12H501J"}));
    QCOMPARE(salvato.TestiRigaQt(2).last(), QStringLiteral("luogo non trovato: Atlantide"));
}

QTEST_GUILESS_MAIN(TestSchedaElenco)
#include "tst_schedaelenco.moc"
