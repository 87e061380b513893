#include "appinfo.h"
#include "collocazione.h"
#include "controlliprova.h"
#include "etichettacliccabile.h"
#include "frminformazionisu.h"
#include "informazionisu.h"
#include "linea.h"
#include "orologio.h"
#include "orologiofisso.h"
#include "registrocollegamenti.h"
#include "risorse.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using sorvelo::frmInformazioniSu;
using sorvelo::InformazioniSu;
using sorvelo::Linea;
using sorvelo::test::RegistroCollegamenti;

namespace {

using sorvelo::test::EliminaChiuse;
using sorvelo::test::Fuoco;
using sorvelo::test::MostraAttiva;
using sorvelo::test::OrologioFisso;
using sorvelo::test::Testo;
using sorvelo::test::Tratti;

// Built from the same constants as the program, so the expected version label and mail subject
// follow a change of version: 1, 2 and 3 give "1.2.3".
QString Versione()
{
    return QStringLiteral("%1.%2.%3")
        .arg(sorvelo::AppInfo::Major)
        .arg(sorvelo::AppInfo::Minor)
        .arg(sorvelo::AppInfo::Revision);
}

// The colour a control paints in the given role; invalid when it is the
// system's own colour for that role.
QColor Colore(const QWidget *w, QPalette::ColorRole ruolo)
{
    const QColor c = w->palette().color(ruolo);
    // The comparison is with the application's palette for this kind of widget, so a control
    // explicitly given the system's own colour also counts as "system".
    return c == QApplication::palette(w).color(ruolo) ? QColor() : c;
}

} // namespace

class TestFrmInformazioniSu : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void finestra();
    void controlli_data();
    void controlli();
    void ordineDisegno();
    void immagine();
    void rigaCopyright();
    void rigaElenco();
    void caricamenti();
    void chiusura_data();
    void chiusura();
    void tabInvio();
    void collegamenti_data();
    void collegamenti();
    void aperturaFallita();
    void nomiAccessibili();
    void didascalieIntere();
    void dentroArea_data();
    void dentroArea();
    void sulloSchermo_data();
    void sulloSchermo();

private:
    // Opens the window the way the title click does and waits until it is active.
    frmInformazioniSu *Apri();

    OrologioFisso orologio;
    // The data date of the catalogue in use, as the main window gives it.
    QDate dataElenco = QDate(2024, 5, 31);
    std::unique_ptr<InformazioniSu> informazioni;
};

frmInformazioniSu *TestFrmInformazioniSu::Apri()
{
    if (!informazioni)
        informazioni = std::make_unique<InformazioniSu>(orologio, [this] { return dataElenco; });
    informazioni->Mostra();
    frmInformazioniSu *finestra = informazioni->Finestra();
    if (finestra && !QTest::qWaitForWindowActive(finestra))
        return nullptr;
    return finestra;
}

void TestFrmInformazioniSu::cleanup()
{
    informazioni.reset();
    EliminaChiuse();
    orologio.oggi = QDate(2026, 12, 15);
    dataElenco = QDate(2024, 5, 31);
}

void TestFrmInformazioniSu::finestra()
{
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral(" Informazioni su ") + sorvelo::AppInfo::Titolo);
    // The client area, from the screen's top-left corner.
    QCOMPARE(f->geometry(), QRect(532, 330, 326, 183));
    QCOMPARE(f->minimumSize(), f->maximumSize());
    // A tool window: no taskbar entry, a title bar with the close button only.
    QCOMPARE(f->windowType(), Qt::Tool);
    QVERIFY(f->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                  Qt::WindowContextHelpButtonHint)));
    // Modeless and without owner.
    QVERIFY(!f->isModal());
    QCOMPARE(f->windowModality(), Qt::NonModal);
    QVERIFY(!f->parentWidget());
    QCOMPARE(f->windowIcon().availableSizes().value(0), QSize(16, 16));
    QCOMPARE(f->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(f->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(f->font().pointSizeF(), 8.25);
    QVERIFY(!f->font().bold() && !f->font().italic());
    QCOMPARE(Fuoco(), f->findChild<QWidget *>("cmdOK"));
}

void TestFrmInformazioniSu::controlli_data()
{
    QTest::addColumn<QRect>("posto"); // an empty size: sized to its text
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qreal>("punti"); // 0: no text
    QTest::addColumn<bool>("grassetto");
    QTest::addColumn<bool>("corsivo");
    QTest::addColumn<QColor>("coloreTesto"); // invalid: the system's
    QTest::addColumn<QColor>("coloreFondo"); // invalid: the system's
    QTest::addColumn<QString>("suggerimento");
    QTest::addColumn<QStringList>("tratti");

    const QColor sistema;
    const QColor bianco(Qt::white);
    const QColor blu = QColor(0, 0, 255);
    const QColor bluScuro = QColor(0, 0, 128);
    const QString nessuno;
    const QStringList pulsante{"tab"};
    const QStringList etichetta{"opaco"};
    const QStringList collegamento{"mano", "opaco"};

    QTest::newRow("cmdDonazione") << QRect(7, 150, 233, 23) << "Sostieni il mio lavoro" << 8.25
                                  << true << false << sistema << QColor(128, 255, 128)
                                  << "Fai una donazione" << pulsante;
    QTest::newRow("cmdOK") << QRect(248, 150, 68, 23) << "Chiudi" << 8.25 << true << false
                           << sistema << QColor(255, 255, 0) << nessuno << pulsante;
    QTest::newRow("Label1") << QRect(197, 24, 0, 0) << "- Freeware -" << 11.25 << true << true
                            << QColor(0, 192, 0) << sistema << nessuno
                            << QStringList{"opaco", "fondoBase"};
    QTest::newRow("Label5") << QRect(152, 99, 0, 0) << "www.sorvelo.example" << 8.25 << false
                            << false << blu << bianco << "Fai clic per visitare il sito"
                            << collegamento;
    QTest::newRow("lblElenco") << QRect(12, 118, 0, 0) << "Elenco dei comuni al 31/05/2024" << 8.25
                               << false << false << bluScuro << bianco << nessuno << etichetta;
    QTest::newRow("Label4") << QRect(12, 99, 0, 0) << "Per aggiornamenti:" << 8.25 << false << false
                            << bluScuro << bianco << nessuno << etichetta;
    QTest::newRow("lblIndirizzo") << QRect(119, 80, 0, 0) << "bertaldo@sorvelo.example" << 8.25
                                  << false << false << blu << bianco << "Scrivi a Bertaldo"
                                  << QStringList{"mano", "opaco", "centrato"};
    QTest::newRow("Label2") << QRect(12, 80, 0, 0) << "Per informazioni:" << 8.25 << false << false
                            << bluScuro << bianco << nessuno << etichetta;
    QTest::newRow("Image1") << QRect(16, 8, 51, 55) << "" << 0.0 << false << false << sistema
                            << bianco << nessuno << QStringList{"adattato"};
    QTest::newRow("lblCopyRightBy")
        << QRect(72, 51, 0, 0) << QString::fromUtf8("Copyright © 2026 Bertaldo") << 8.25 << false
        << false << bluScuro << bianco << nessuno << etichetta;
    QTest::newRow("lblTitle") << QRect(88, 7, 0, 0) << QString(sorvelo::AppInfo::Titolo) << 9.75
                              << true << true << QColor(255, 0, 0) << bianco << nessuno
                              << etichetta;
    QTest::newRow("lblVersion") << QRect(88, 29, 0, 0) << "Vers. " + Versione() << 8.25 << true
                                << true << QColor(255, 128, 0) << bianco << nessuno << etichetta;
    // The lines: one pixel high, two for the white under the grey; Line2 in
    // the system's window-text colour.
    QTest::newRow("Line2") << QRect(64, 72, 250, 1) << "" << 0.0 << false << false << sistema
                           << bianco << nessuno << QStringList{};
    QTest::newRow("Line1_1") << QRect(8, 139, 306, 1) << "" << 0.0 << false << false
                             << QColor(128, 128, 128) << bianco << nessuno << QStringList{};
    QTest::newRow("Line1_0") << QRect(8, 139, 304, 2) << "" << 0.0 << false << false << bianco
                             << bianco << nessuno << QStringList{};
}

void TestFrmInformazioniSu::controlli()
{
    QFETCH(QRect, posto);
    QFETCH(QString, testo);
    QFETCH(qreal, punti);
    QFETCH(bool, grassetto);
    QFETCH(bool, corsivo);
    QFETCH(QColor, coloreTesto);
    QFETCH(QColor, coloreFondo);
    QFETCH(QString, suggerimento);
    QFETCH(QStringList, tratti);

    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    auto *w = f->findChild<QWidget *>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // A size of 0 x 0 counts as empty and marks the labels that size themselves; their exact width
    // depends on the font, so only the position is fixed.
    if (posto.size().isEmpty()) {
        // Sized to its text: its own hint, or wider where a glyph's ink
        // reaches past the text's advance.
        QCOMPARE(w->pos(), posto.topLeft());
        QCOMPARE(w->height(), w->sizeHint().height());
        QVERIFY(w->width() >= w->sizeHint().width() && w->width() <= w->sizeHint().width() + 2);
    } else {
        QCOMPARE(w->geometry(), posto);
    }
    QCOMPARE(Testo(w), testo);
    // The picture and the lines have 0 points, so their font is not checked.
    if (punti > 0) {
        QCOMPARE(w->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(w->font().pointSizeF(), punti);
        QCOMPARE(w->font().bold(), grassetto);
        QCOMPARE(w->font().italic(), corsivo);
    }
    // The widget is asked for its role because buttons and labels paint with different ones; a
    // fixed role would read the wrong colour for one of them.
    QCOMPARE(Colore(w, w->foregroundRole()), coloreTesto);
    QCOMPARE(Colore(w, w->backgroundRole()), coloreFondo);
    QCOMPARE(w->toolTip(), suggerimento);
    QCOMPARE(Tratti(w), tratti);
}

void TestFrmInformazioniSu::ordineDisegno()
{
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    // From the bottom to the top: the later a child, the higher it paints.
    QStringList ordine;
    for (QObject *figlio : f->children())
        if (figlio->isWidgetType())
            ordine << figlio->objectName();
    const QStringList atteso{"lblVersion", "Line1_0", "lblTitle",     "Line1_1", "lblCopyRightBy",
                             "Image1",     "Label2",  "lblIndirizzo", "Label4",  "Label5",
                             "lblElenco",  "Label1",  "Line2",        "cmdOK",   "cmdDonazione"};
    QCOMPARE(ordine, atteso);
    for (const char *nome : {"Line1_0", "Line1_1", "Line2"})
        QVERIFY(f->findChild<Linea *>(nome)->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestFrmInformazioniSu::immagine()
{
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    const QImage immagine = f->findChild<QLabel *>("Image1")->pixmap().toImage();
    // This is the stored picture's own size, not the 51 x 55 the label occupies.
    QCOMPARE(immagine.size(), QSize(61, 63));
    // White is the transparent colour: the corners are see-through, the
    // middle of the star is not.
    QCOMPARE(qAlpha(immagine.pixel(0, 0)), 0);
    // The last pixel of a 61 x 63 image, as coordinates start from 0.
    QCOMPARE(qAlpha(immagine.pixel(60, 62)), 0);
    QCOMPARE(qAlpha(immagine.pixel(30, 2)), 255);
}

// The line itself is tested with the rule; here, that the window shows it
// for the clock's day.
void TestFrmInformazioniSu::rigaCopyright()
{
    // Set before opening, because an open window does not renew its text.
    orologio.oggi = QDate(2027, 1, 1);
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    QCOMPARE(f->findChild<QLabel *>("lblCopyRightBy")->text(),
             QString::fromUtf8("Copyright © 2027 Bertaldo"));
}

// The date of the catalogue in use, asked at each Load; a catalogue that
// records none leaves the line out.
void TestFrmInformazioniSu::rigaElenco()
{
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    QCOMPARE(f->findChild<QLabel *>("lblElenco")->text(), "Elenco dei comuni al 31/05/2024");
    f->close();
    EliminaChiuse();

    dataElenco = QDate(2026, 1, 9);
    f = Apri();
    QVERIFY(f);
    QCOMPARE(f->findChild<QLabel *>("lblElenco")->text(), "Elenco dei comuni al 09/01/2026");
    f->close();
    EliminaChiuse();

    dataElenco = QDate();
    f = Apri();
    QVERIFY(f);
    QVERIFY(!f->findChild<QLabel *>("lblElenco")->isVisible());
}

void TestFrmInformazioniSu::caricamenti()
{
    // Created here and not left to Apri, so the spy is connected before the first load; otherwise
    // that load would go uncounted.
    informazioni = std::make_unique<InformazioniSu>(orologio);
    QSignalSpy caricate(informazioni.get(), &InformazioniSu::Caricata);
    QVERIFY(!informazioni->Finestra());

    // A QPointer turns null when its object is deleted, which lets the test tell a destroyed
    // window from a hidden one.
    QPointer<frmInformazioniSu> prima = Apri();
    QVERIFY(prima);
    QCOMPARE(caricate.count(), 1);

    // Shown again while open: the same window, no new Load, the texts as they were.
    orologio.oggi = QDate(2030, 1, 1);
    QCOMPARE(Apri(), prima.data());
    QCOMPARE(caricate.count(), 1);
    QCOMPARE(prima->findChild<QLabel *>("lblCopyRightBy")->text(),
             QString::fromUtf8("Copyright © 2026 Bertaldo"));

    // Closed, it is unloaded; the next title click loads it anew.
    prima->findChild<QPushButton *>("cmdOK")->click();
    // The owner lets go of the window as soon as it closes, before EliminaChiuse has run.
    QVERIFY(!informazioni->Finestra());
    EliminaChiuse();
    QVERIFY(!prima);
    frmInformazioniSu *seconda = Apri();
    QVERIFY(seconda);
    QCOMPARE(caricate.count(), 2);
    // The clock still says 2030, so the new year proves that the texts were built again.
    QCOMPARE(seconda->findChild<QLabel *>("lblCopyRightBy")->text(),
             QString::fromUtf8("Copyright © 2030 Bertaldo"));
}

void TestFrmInformazioniSu::chiusura_data()
{
    QTest::addColumn<QString>("come");
    QTest::newRow("Chiudi") << "Chiudi";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Enter right after opening") << "Invio";
    QTest::newRow("Return right after opening") << "A capo";
    QTest::newRow("title bar") << "barra";
}

void TestFrmInformazioniSu::chiusura()
{
    QFETCH(QString, come);
    // Present in every row to show that no way of closing opens a link, in particular Enter, which
    // would do so if the focus were on the donation button.
    RegistroCollegamenti registro;
    QPointer<frmInformazioniSu> f = Apri();
    QVERIFY(f);
    // Any value not named in this chain ends in the title-bar branch, so a new row needs a branch
    // of its own.
    if (come == "Chiudi")
        QTest::mouseClick(f->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    else if (come == "Escape")
        QTest::keyClick(Fuoco(), Qt::Key_Escape);
    else if (come == "Invio")
        QTest::keyClick(Fuoco(), Qt::Key_Enter, Qt::KeypadModifier);
    else if (come == "A capo")
        QTest::keyClick(Fuoco(), Qt::Key_Return);
    else
        QVERIFY(f->windowHandle()->close()); // as the title bar's close button does

    QVERIFY(!informazioni->Finestra());
    EliminaChiuse();
    QVERIFY(!f);
    QVERIFY(registro.aperti.isEmpty());
}

void TestFrmInformazioniSu::tabInvio()
{
    RegistroCollegamenti registro;
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    auto *cmdOK = f->findChild<QWidget *>("cmdOK");
    auto *cmdDonazione = f->findChild<QWidget *>("cmdDonazione");
    QCOMPARE(Fuoco(), cmdOK);
    // Tab moves between the two buttons only, both ways.
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
    // With two stops the focus goes round: Tab leads from cmdOK to cmdDonazione and back, and
    // Shift+Tab from cmdOK wraps to cmdDonazione.
    QCOMPARE(Fuoco(), cmdDonazione);
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
    QCOMPARE(Fuoco(), cmdOK);
    QTest::keyClick(Fuoco(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Fuoco(), cmdDonazione);

    QTest::keyClick(Fuoco(), Qt::Key_Return);
    // Return acts on the focused button, not on cmdOK. Comparing the whole list also shows that
    // the address was opened only once.
    QCOMPARE(registro.aperti, QList<QUrl>{QUrl("http://www.sorvelo.example/donazione-programmi/")});
    QCOMPARE(informazioni->Finestra(), f);
}

void TestFrmInformazioniSu::collegamenti_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("aperto"); // what reaches the desktop

    // The bare host goes out unchanged; the desktop takes it for a web address.
    QTest::newRow("site") << "Label5"
                          << "http://www.sorvelo.example";
    // The subject carries the program's version, so it is built from Versione() like the label in
    // the window.
    QTest::newRow("mail") << "lblIndirizzo"
                          << "mailto:bertaldo@sorvelo.example?SUBJECT=Sorvelo - vers." + Versione();
    QTest::newRow("donation") << "cmdDonazione"
                              << "http://www.sorvelo.example/donazione-programmi/";
}

void TestFrmInformazioniSu::collegamenti()
{
    QFETCH(QString, controllo);
    QFETCH(QString, aperto);
    RegistroCollegamenti registro;
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    QTest::mouseClick(f->findChild<QWidget *>(controllo), Qt::LeftButton);
    // Checked first because first() must not be called on an empty list; a failed QCOMPARE leaves
    // the function.
    QCOMPARE(registro.aperti.size(), 1);
    // toString() shows encoded blanks as blanks, so the mail subject is compared in its readable
    // form.
    QCOMPARE(registro.aperti.first().toString(), aperto);
    QCOMPARE(informazioni->Finestra(), f);
}

void TestFrmInformazioniSu::aperturaFallita()
{
    // No program takes the addresses: the desktop refuses every one.
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    // Taken before the clicks, so that an error message opened as a window of its own would make
    // the lists differ.
    const QWidgetList primaFinestre = QApplication::topLevelWidgets();
    for (const char *nome : {"Label5", "lblIndirizzo", "cmdDonazione"})
        QTest::mouseClick(f->findChild<QWidget *>(nome), Qt::LeftButton);
    QCOMPARE(QApplication::topLevelWidgets(), primaFinestre);
    QCOMPARE(informazioni->Finestra(), f);
    QVERIFY(f->isVisible() && f->isEnabled());
    // The focus must not have gone elsewhere either, or the Escape below would not reach this
    // window.
    QCOMPARE(QApplication::activeWindow(), f);
    // Still usable: Escape still closes it.
    QTest::keyClick(Fuoco(), Qt::Key_Escape);
    QVERIFY(!informazioni->Finestra());
}

void TestFrmInformazioniSu::nomiAccessibili()
{
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    // Only the two buttons are expected, cmdOK first; a label appearing in this list would fail
    // the test.
    QCOMPARE(sorvelo::test::NomiAccessibili(*f),
             (QStringList{"cmdOK: Chiudi", "cmdDonazione: Sostieni il mio lavoro"}));
}

// No caption loses part of its text, whatever font stands in for Verdana;
// run at scale factors 1 and 2.
void TestFrmInformazioniSu::didascalieIntere()
{
    frmInformazioniSu *f = Apri();
    QVERIFY(f);
    const QStringList tagliate = sorvelo::test::DidascalieTagliate(*f);
    // The cut captions are joined into the message, so a failure names all of them at once.
    QVERIFY2(tagliate.isEmpty(), qPrintable(tagliate.join(QStringLiteral("; "))));
}

void TestFrmInformazioniSu::dentroArea_data()
{
    QTest::addColumn<QRect>("cornice");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("attesa"); // the frame's new top-left corner

    // The frames below are mostly 330 x 168: the 326 x 164 client area with 2 pixels on each side,
    // which also turns its corner 532, 330 into 530, 328.
    const QRect area(100, 50, 800, 600); // x 100-899, y 50-649
    QTest::newRow("fits: stays") << QRect(530, 328, 330, 168) << area << QPoint(530, 328);
    // The boundary case: 570 + 330 is 900 and 482 + 168 is 650, so the last pixels are 899 and
    // 649, still inside.
    QTest::newRow("fits exactly at the bottom right")
        << QRect(570, 482, 330, 168) << area << QPoint(570, 482);
    // 700 + 330 passes 900, so x becomes 900 - 330 = 570, while y already fits and keeps its 328.
    QTest::newRow("past the right edge: left only")
        << QRect(700, 328, 330, 168) << area << QPoint(570, 328);
    // 600 + 168 passes 650, so y becomes 650 - 168 = 482 and x stays.
    QTest::newRow("past the bottom edge: up only")
        << QRect(530, 600, 330, 168) << area << QPoint(530, 482);
    QTest::newRow("past both far edges") << QRect(1716, 700, 330, 168) << area << QPoint(570, 482);
    QTest::newRow("before the near edges") << QRect(0, 0, 330, 168) << area << QPoint(100, 50);
    // No position fits, so the near corner wins and the far edges stick out; this keeps the title
    // bar's start in view.
    QTest::newRow("wider and taller than the area: its corner at the area's")
        << QRect(300, 300, 900, 700) << area << QPoint(100, 50);
}

void TestFrmInformazioniSu::dentroArea()
{
    QFETCH(QRect, cornice);
    QFETCH(QRect, area);
    QFETCH(QPoint, attesa);
    // Only the corner may change; the size must come back as given, even when it is larger than
    // the area.
    QCOMPARE(sorvelo::DentroArea(cornice, area), QRect(attesa, cornice.size()));
}

void TestFrmInformazioniSu::sulloSchermo_data()
{
    // An index into QGuiApplication::screens(), with the primary screen first.
    QTest::addColumn<int>("schermo"); // where the main window is
    QTest::addColumn<bool>("spostaX");
    QTest::addColumn<bool>("spostaY");

    // The screens of schermi.json: 1600 x 1200, and 800 x 400 to its right;
    // at scale 2 the first is 800 x 600 and the window no longer fits across.
    const bool scala2 = qgetenv("QT_SCALE_FACTOR") == "2";
    // The client area ends at 532 + 326 = 858 across and 330 + 164 = 494 down: inside 1600 x 1200,
    // but too far right for 800 x 600, where only x moves.
    QTest::newRow("main window on the primary screen") << 0 << scala2 << false;
    // On 800 x 400 both 858 and 494 are too far, so the window moves left and up.
    QTest::newRow("main window on the second screen") << 1 << true << true;
}

// Opened from a main window, the window keeps its place from the corner of
// the screen the main window is on where it fits there; otherwise it moves
// the least needed to lie wholly within that screen's available area.
void TestFrmInformazioniSu::sulloSchermo()
{
    QFETCH(int, schermo);
    QFETCH(bool, spostaX);
    QFETCH(bool, spostaY);

    const QList<QScreen *> schermi = QGuiApplication::screens();
    // Guards the index below and stops the test at once when it runs without the two-screen setup.
    QCOMPARE(schermi.size(), 2);
    QScreen *suo = schermi[schermo];
    QWidget principale;
    // A small window in place of the real main one; only the screen it stands on matters here.
    principale.setGeometry(QRect(suo->geometry().topLeft() + QPoint(20, 40), QSize(200, 100)));
    auto *titolo = new sorvelo::EtichettaCliccabile(&principale);
    titolo->setGeometry(0, 0, 200, 100);
    QVERIFY(MostraAttiva(principale));
    // If the window had ended up on another screen, the checks below would measure against the
    // wrong area.
    QCOMPARE(principale.screen(), suo);

    informazioni = std::make_unique<InformazioniSu>(orologio);
    informazioni->MostraAlClic(titolo);
    QTest::mouseClick(titolo, Qt::LeftButton);
    frmInformazioniSu *f = informazioni->Finestra();
    // The frame's margins are known only once the window is really on the screen, and both
    // rectangles below depend on them.
    QVERIFY(f && QTest::qWaitForWindowExposed(f));
    QCOMPARE(f->screen(), suo);

    const QRect area = suo->availableGeometry();
    const QRect cornice = f->frameGeometry();
    QVERIFY2(area.contains(cornice), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(cornice.x())
                                                    .arg(cornice.y())
                                                    .arg(cornice.width())
                                                    .arg(cornice.height())));
    // The place it has where it fits: 532, 330 from the screen's corner.
    const QMargins margini = f->windowHandle()->frameMargins();
    // 532, 330 is the client area's corner, so the margins are added to get the frame: with 2
    // pixels on each side its left edge is at 530 from the screen's corner.
    const QRect fisso =
        QRect(suo->geometry().topLeft() + QPoint(532, 330), f->size()).marginsAdded(margini);
    // The least move makes the frame's far edge touch the area's; ending further in would mean it
    // moved more than needed. Across and down are checked apart, since one may move without the
    // other.
    if (spostaX)
        QCOMPARE(cornice.right(), area.right());
    else
        QCOMPARE(cornice.left(), fisso.left());
    if (spostaY)
        QCOMPARE(cornice.bottom(), area.bottom());
    else
        QCOMPARE(cornice.top(), fisso.top());
}

// Provides the main function with a QApplication, which the widgets need. The include after it
// brings in the code moc generates for the Q_OBJECT class declared in this source.
QTEST_MAIN(TestFrmInformazioniSu)
#include "tst_frminformazionisu.moc"
