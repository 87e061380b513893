#include "archiviprova.h"
#include "avvisiregistrati.h"
#include "catalogoinuso.h"
#include "controlliprova.h"
#include "finestraprova.h"
#include "frminformazionisu.h"
#include "informazionisu.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace sorvelo;
using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::FinestraProva;

// The user's update of the catalogue as the window meets it: written by the
// real sorvelo-cf into the user's data folder (here a temporary home), then
// chosen by the window at its start, as the program does; bad files leave it
// as it was, and a damaged one is told of once and the shipped one used.
class TestAggiornamentoFinestra : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void giroCompleto();

private:
    // Runs sorvelo-cf with the test's home; its exit status.
    int Cf(const QStringList &argomenti);
    // Chooses the catalogue as the program's start does, opens the window on
    // it and types Valfiorita's first letters for a person born in 2026:
    // the place box's text and code.
    QStringList Valfiorita(AvvisiRegistrati &scelta, QDate *dataDati = nullptr);
    QString Archivio(const char *nome) const { return archivi_.filePath(QLatin1String(nome)); }

    QTemporaryDir archivi_;
    QTemporaryDir casa_;
    QString errori_; // what the last sorvelo-cf wrote on standard error
};

void TestAggiornamentoFinestra::initTestCase()
{
    QVERIFY(archivi_.isValid() && casa_.isValid());
    // The programs' data folder, under the temporary home, for this test
    // and for the sorvelo-cf it starts.
    qputenv("XDG_DATA_HOME", QFile::encodeName(casa_.filePath(QStringLiteral("dati"))));
    QCoreApplication::setApplicationName(QStringLiteral("Sorvelo"));
    QVERIFY(test::ScriviArchiviProva(QStringLiteral(ARCHIVIO_2024), archivi_.path()));
}

int TestAggiornamentoFinestra::Cf(const QStringList &argomenti)
{
    QProcess processo;
    processo.start(QStringLiteral(SORVELO_CF), argomenti);
    if (!processo.waitForFinished(60000))
        return -1;
    errori_ = QString::fromUtf8(processo.readAllStandardError());
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

QStringList TestAggiornamentoFinestra::Valfiorita(AvvisiRegistrati &scelta, QDate *dataDati)
{
    const CatalogoInUso inUso = CatalogoInUso::Scegli(PostiCatalogo::Predefiniti(), scelta);
    FinestraProva f(inUso.percorso, QDate(2027, 1, 3));
    if (!test::MostraAttiva(*f.form))
        return {};
    if (dataDati)
        *dataDati = f.form->catalogo().DataDati();
    f.controllo<QLineEdit>("txtDataNascita")->setText(QStringLiteral("02/02/2026"));
    auto *text1 = f.controllo<QLineEdit>("Text1");
    text1->setFocus();
    QTest::keyClicks(text1, QStringLiteral("valfior"));
    return {text1->text(), f.controllo<QLineEdit>("Text3")->text()};
}

void TestAggiornamentoFinestra::giroCompleto()
{
    const QString aggiornamento = casa_.filePath(QStringLiteral("dati/Sorvelo/Comuni.mdb"));
    QCOMPARE(QDir::fromNativeSeparators(PostiCatalogo::Predefiniti().aggiornamento), aggiornamento);

    // The update written by sorvelo-cf is the window's catalogue from then
    // on, with its date in the About window.
    QCOMPARE(Cf({"catalogo", "aggiorna", Archivio("nuovo.csv")}), 0);
    QVERIFY(QFile::exists(aggiornamento));
    AvvisiRegistrati scelta;
    QDate dataDati;
    QCOMPARE(Valfiorita(scelta, &dataDati), (QStringList{"Valfiorita", "M999"}));
    QCOMPARE(scelta.eventi, QStringList());
    QCOMPARE(dataDati, QDate(2026, 1, 1));
    {
        const test::OrologioFisso orologio(QDate(2027, 1, 3));
        InformazioniSu informazioni(orologio, [dataDati] { return dataDati; });
        informazioni.Mostra();
        QVERIFY(informazioni.Finestra());
        QCOMPARE(informazioni.Finestra()->findChild<QLabel *>("lblElenco")->text(),
                 QStringLiteral("Elenco dei comuni al 01/01/2026"));
    }

    // A download cut short, and a file that is no archive: refused,
    // naming the line, and the window keeps the update it had.
    QCOMPARE(Cf({"catalogo", "aggiorna", Archivio("troncato.csv")}), 2);
    QVERIFY2(errori_.contains(QStringLiteral(": il record è troncato")), qPrintable(errori_));
    QCOMPARE(Cf({"catalogo", "aggiorna", Archivio("persone.csv")}), 2);
    QVERIFY2(errori_.contains(QStringLiteral("riga 1: non è un archivio dei comuni")),
             qPrintable(errori_));
    QCOMPARE(Valfiorita(scelta), (QStringList{"Valfiorita", "M999"}));
    QCOMPARE(scelta.eventi, QStringList());

    // Damaged later: one message, then the shipped catalogue, without the
    // place only the update had.
    QFile file(aggiornamento);
    QVERIFY(file.resize(file.size() / 3));
    QCOMPARE(Valfiorita(scelta, &dataDati), (QStringList{"Valfior", ""}));
    QCOMPARE(scelta.eventi.size(), 1);
    QVERIFY2(scelta.eventi[0].startsWith(
                 QStringLiteral("Il catalogo dei comuni aggiornato non si può usare:\n") +
                 QDir::toNativeSeparators(aggiornamento) + u'\n'),
             qPrintable(scelta.eventi[0]));
    QVERIFY(scelta.eventi[0].endsWith(QStringLiteral("Si usa quello fornito con il programma.")));
    QCOMPARE(dataDati, QDate(2024, 5, 31));

    // Taken away: the shipped catalogue, without a word.
    QCOMPARE(Cf({"catalogo", "ripristina"}), 0);
    QVERIFY(!QFile::exists(aggiornamento));
    scelta.eventi.clear();
    Valfiorita(scelta);
    QCOMPARE(scelta.eventi, QStringList());
}

QTEST_MAIN(TestAggiornamentoFinestra)
#include "tst_aggiornamentofinestra.moc"
