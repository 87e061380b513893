#include "controlliprova.h"
#include "etichettacliccabile.h"
#include "finestraprova.h"
#include "frminformazionisu.h"
#include "informazionisu.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using sorvelo::Form1;
using sorvelo::frmInformazioniSu;
using sorvelo::InformazioniSu;
using sorvelo::test::EliminaChiuse;
using sorvelo::test::FinestraProva;
using sorvelo::test::MostraAttiva;

// The main window and the About window together, as the program wires them:
// a click on the title shows the About window, and each window lives on its
// own.
class TestDueFinestre : public QObject
{
    Q_OBJECT

private slots:
    void titolo();
    void principaleUsabile();
    void chiusuraDallaBarra();
    void chiudiTerminaEntrambe();
};

void TestDueFinestre::titolo()
{
    FinestraProva f;
    InformazioniSu informazioni(f.orologio);
    informazioni.MostraAlClic(f.form->Label7());
    QSignalSpy caricate(&informazioni, &InformazioniSu::Caricata);
    QVERIFY(MostraAttiva(*f.form));

    QTest::mouseClick(f.form->Label7(), Qt::LeftButton);
    QPointer<frmInformazioniSu> about = informazioni.Finestra();
    QVERIFY(about && about->isVisible());
    QCOMPARE(caricate.count(), 1);
    // A second click while it is open: the same window, no second Load.
    QTest::mouseClick(f.form->Label7(), Qt::LeftButton);
    QCOMPARE(informazioni.Finestra(), about.data());
    QCOMPARE(caricate.count(), 1);
    QVERIFY(f.avvisi.eventi.isEmpty());
}

void TestDueFinestre::principaleUsabile()
{
    FinestraProva f;
    InformazioniSu informazioni(f.orologio);
    informazioni.MostraAlClic(f.form->Label7());
    QVERIFY(MostraAttiva(*f.form));
    QTest::mouseClick(f.form->Label7(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(informazioni.Finestra()));

    // Back to the main window with the About window still open: a whole
    // calculation goes through.
    QVERIFY(MostraAttiva(*f.form));
    const std::pair<const char *, const char *> caselle[] = {{"txtCognome", "rossi"},
                                                             {"txtNome", "mario"},
                                                             {"txtDataNascita", "10/12/1985"},
                                                             {"Text1", "san giuliano t"}};
    for (const auto &[nome, testo] : caselle) {
        auto *casella = f.controllo<QLineEdit>(nome);
        casella->setFocus();
        QTest::keyClicks(casella, testo);
    }
    QTest::mouseClick(f.controllo<QPushButton>("cmdElabora"), Qt::LeftButton);
    QCOMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(),
             QStringLiteral("RSSMRA85T10A562S"));
    QVERIFY(f.avvisi.eventi.isEmpty());
    QVERIFY(informazioni.Finestra() && informazioni.Finestra()->isVisible());
}

void TestDueFinestre::chiusuraDallaBarra()
{
    FinestraProva f;
    InformazioniSu informazioni(f.orologio);
    informazioni.MostraAlClic(f.form->Label7());
    QVERIFY(MostraAttiva(*f.form));
    QTest::mouseClick(f.form->Label7(), Qt::LeftButton);
    QPointer<frmInformazioniSu> about = informazioni.Finestra();
    QVERIFY(about);

    // The program's own event loop: it ends when the application sees its
    // last window close, which it only reports while the loop runs.
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    QSignalSpy ultimaChiusa(qApp, &QGuiApplication::lastWindowClosed);
    QStringList passi;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            // The main window's title-bar close: the About window stays, the
            // program runs on.
            f.form->windowHandle()->close();
            passi << QStringLiteral("principale %1, about %2, ultima chiusa %3")
                         .arg(f.form->isVisible())
                         .arg(about && about->isVisible())
                         .arg(ultimaChiusa.count());
            // Closing the About window as well ends the program.
            if (about)
                about->windowHandle()->close();
            passi << QStringLiteral("ultima chiusa %1").arg(ultimaChiusa.count());
            if (ultimaChiusa.isEmpty())
                QCoreApplication::exit(1); // the program would have run on
        },
        Qt::QueuedConnection);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(passi, (QStringList{"principale 0, about 1, ultima chiusa 0", "ultima chiusa 1"}));
    QVERIFY(!informazioni.Finestra());
    QCOMPARE(f.terminazioni, 0);
    EliminaChiuse();
    QVERIFY(!about);
}

void TestDueFinestre::chiudiTerminaEntrambe()
{
    // The main window with the program's own end: "&Chiudi" closes every window.
    sorvelo::test::AvvisiRegistrati avvisi;
    sorvelo::test::OrologioFisso orologio(QDate(2026, 12, 15));
    Form1 form({.avvisi = avvisi, .orologio = orologio});
    InformazioniSu informazioni(orologio);
    informazioni.MostraAlClic(form.Label7());
    QVERIFY(MostraAttiva(form));
    QTest::mouseClick(form.Label7(), Qt::LeftButton);
    QPointer<frmInformazioniSu> about = informazioni.Finestra();
    QVERIFY(about);

    QTest::mouseClick(form.findChild<QPushButton *>("cmdEsci"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(!informazioni.Finestra());
    EliminaChiuse();
    QVERIFY(!about);
    QVERIFY(avvisi.eventi.isEmpty());
}

QTEST_MAIN(TestDueFinestre)
#include "tst_duefinestre.moc"
