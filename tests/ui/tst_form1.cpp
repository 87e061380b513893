#include "coloreinputqt.h"
#include "controlliprova.h"
#include "etichettacliccabile.h"
#include "finestraprova.h"
#include "misureprova.h"
#include "orologio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using sorvelo::ColoreInput;
using sorvelo::ColoreInputDi;
using sorvelo::EtichettaCliccabile;
using sorvelo::Form1;
using sorvelo::test::FinestraProva;

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void finestra();
    void controlli_data();
    void controlli();
    void sfondo();
    void giroTab();
    void esc_data();
    void esc();
    void tastiAccesso();
    void invioNonCalcola_data();
    void invioNonCalcola();
    void rigaCopyright_data();
    void rigaCopyright();
    void rigaCopyrightOggi();
    void elencoSesso();
    void catalogoMancante();
    void chiusuraDallaBarra();
    void collegamentiCliccabili();
};

namespace {

using sorvelo::test::DaBgr;
using sorvelo::test::DaTwip;
using sorvelo::test::Fuoco;
using sorvelo::test::Px;
using sorvelo::test::Testo;

// The traits of a control that the layout fixes, as words, so that a row
// names exactly the ones it expects and any other trait shows up as a
// difference.
QStringList Tratti(const QWidget *w)
{
    QStringList tratti;
    if (w->isHidden())
        tratti << "nascosto";
    if (!w->isEnabled())
        tratti << "disabilitato";
    if (w->focusPolicy() & Qt::TabFocus)
        tratti << "tab";
    if (w->cursor().shape() == Qt::BitmapCursor)
        tratti << "mano";
    if (w->autoFillBackground())
        tratti << "opaco";
    if (w->foregroundRole() == QPalette::HighlightedText)
        tratti << "testoEvidenziato";
    Qt::Alignment allineamento;
    if (auto *e = qobject_cast<const QLabel *>(w))
        allineamento = e->alignment();
    if (auto *c = qobject_cast<const QLineEdit *>(w)) {
        allineamento = c->alignment();
        if (c->isReadOnly())
            tratti << "solaLettura";
        if (c->maxLength() != QLineEdit().maxLength())
            tratti << QStringLiteral("max%1").arg(c->maxLength());
    }
    if (auto *l = qobject_cast<const QComboBox *>(w); l && l->isEditable())
        tratti << "modificabile";
    if (auto *p = qobject_cast<const QPushButton *>(w); p && (p->isDefault() || p->autoDefault()))
        tratti << "predefinito";
    if (allineamento & Qt::AlignRight)
        tratti << "destra";
    if (allineamento & Qt::AlignHCenter)
        tratti << "centrato";
    return tratti;
}

// The roles that paint a control's text and its background.
QPalette::ColorRole RuoloTesto(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) ? QPalette::WindowText : QPalette::Text;
}

QPalette::ColorRole RuoloFondo(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) ? QPalette::Window : QPalette::Base;
}

void MostraAttiva(Form1 &form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

} // namespace

void TestForm1::finestra()
{
    FinestraProva f;
    Form1 &form = *f.form;
    QCOMPARE(form.windowTitle(), QStringLiteral(" Sorvelo"));
    QCOMPARE(form.size(), QSize(496, 315));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.windowIcon().availableSizes().value(0), QSize(16, 16));

    MostraAttiva(form);
    const QPoint scarto = form.geometry().center() - form.screen()->availableGeometry().center();
    QVERIFY2(scarto.manhattanLength() <= 1, "not centred on the screen");
    QCOMPARE(Fuoco(), f.controllo<QWidget>("txtCognome"));
    for (const char *nome : {"txtDataNascita", "Text1"})
        QCOMPARE(ColoreInputDi(f.controllo<QLineEdit>(nome)), ColoreInput::Predefinito);

    // Boxes and buttons lie above every label.
    const QObjectList figli = form.children();
    qsizetype ultimaEtichetta = -1;
    qsizetype primoControllo = figli.size();
    for (qsizetype i = 0; i < figli.size(); ++i) {
        if (qobject_cast<QLabel *>(figli[i]))
            ultimaEtichetta = i;
        else if (qobject_cast<QLineEdit *>(figli[i]) || qobject_cast<QComboBox *>(figli[i]) ||
                 qobject_cast<QPushButton *>(figli[i]))
            primoControllo = std::min(primoControllo, i);
    }
    QVERIFY(ultimaEtichetta < primoControllo);
}

void TestForm1::controlli_data()
{
    QTest::addColumn<QRect>("posto"); // an empty size: sized to its text
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("famiglia");
    QTest::addColumn<qreal>("punti");
    QTest::addColumn<bool>("grassetto");
    QTest::addColumn<QColor>("coloreTesto"); // invalid: the system's palette
    QTest::addColumn<QColor>("coloreFondo"); // invalid: the system's palette or transparent
    QTest::addColumn<QString>("suggerimento");
    QTest::addColumn<QStringList>("tratti");

    const QColor sistema;
    const QColor bianco = DaBgr(0xFFFFFF);
    const QColor blu = DaBgr(0xFF0000);
    const QColor navy = DaBgr(0x800000);
    const QString nessuno;
    const QString verdana = "Verdana";

    QTest::newRow("Label7") << DaTwip(4200, 320, 2895, 1095) << "Sorvelo"
                            << "Impact" << 24.0 << true << bianco << sistema << "Informazioni su..."
                            << QStringList{"mano", "centrato"};
    QTest::newRow("lblCopyRightBy")
        << DaTwip(480, 500, 4335, 375) << QString::fromUtf8("Copyright © 2026 Bertaldo") << verdana
        << 8.25 << false << sistema << sistema << nessuno << QStringList{"testoEvidenziato"};
    QTest::newRow("lblIndirizzo") << DaTwip(850, 815, 0, 0) << "bertaldo@sorvelo.example" << verdana
                                  << 8.25 << false << blu << sistema << "Scrivi a Bertaldo"
                                  << QStringList{"mano", "centrato"};
    QTest::newRow("lblSito") << DaTwip(1400, 1100, 0, 0) << "www.sorvelo.example" << verdana << 8.25
                             << false << blu << sistema << "Fai clic per visitare il sito"
                             << QStringList{"mano"};
    const QStringList didascalia{"opaco", "destra"};
    QTest::newRow("Label5") << DaTwip(315, 1800, 1455, 255) << "Codice Fiscale  " << verdana << 8.25
                            << true << navy << bianco << nessuno << didascalia;
    QTest::newRow("txtCodiceFiscale")
        << DaTwip(1870, 1740, 4995, 360) << "" << verdana << 9.75 << true << navy << DaBgr(0xC0FFC0)
        << nessuno << QStringList{"tab", "solaLettura"};
    QTest::newRow("lblTitolo") << DaTwip(720, 2340, 1095, 255) << "Cognome  " << verdana << 8.25
                               << true << navy << bianco << nessuno << didascalia;
    QTest::newRow("txtCognome") << DaTwip(1870, 2280, 3615, 285) << "" << verdana << 8.25 << true
                                << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("Label1") << DaTwip(720, 2640, 1095, 255) << "Nome  " << verdana << 8.25 << true
                            << navy << bianco << nessuno << didascalia;
    QTest::newRow("txtNome") << DaTwip(1870, 2580, 3615, 285) << "" << verdana << 8.25 << true
                             << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("Label3") << DaTwip(5520, 2520, 855, 255) << "Sesso  " << verdana << 8.25 << true
                            << navy << bianco << nessuno << didascalia;
    QTest::newRow("cboSesso") << DaTwip(6360, 2460, 675, 315) << "" << verdana << 8.25 << true
                              << DaBgr(0) << bianco << nessuno << QStringList{"tab"};
    QTest::newRow("Label2") << DaTwip(240, 2940, 1455, 255) << "Data di nascita  " << verdana
                            << 8.25 << true << navy << bianco << nessuno << didascalia;
    QTest::newRow("txtDataNascita") << DaTwip(1870, 2880, 2415, 285) << "" << verdana << 8.25
                                    << true << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("Text2") << DaTwip(5160, 3120, 435, 285) << "" << verdana << 8.25 << true
                           << sistema << sistema << nessuno
                           << QStringList{"nascosto", "solaLettura"};
    QTest::newRow("Label4") << DaTwip(180, 3600, 1635, 255) << "Luogo di nascita  " << verdana
                            << 8.25 << true << navy << bianco << nessuno << didascalia;
    QTest::newRow("Text1") << DaTwip(1870, 3540, 4275, 285) << "" << verdana << 8.25 << true
                           << sistema << sistema
                           << QString::fromUtf8("Usa i tasti Pagina o Frecce Su e Giù per scorrere")
                           << QStringList{"tab", "max40"};
    QTest::newRow("Text3") << DaTwip(6190, 3540, 795, 285) << "" << verdana << 8.25 << true
                           << sistema << sistema << nessuno
                           << QStringList{"disabilitato", "centrato"};
    QTest::newRow("cmdElabora") << DaTwip(2685, 4320, 1410, 315) << "&Elabora" << verdana << 8.25
                                << true << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("cmdStampa") << DaTwip(4200, 4320, 1410, 315) << "&Stampa" << verdana << 8.25
                               << false << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("cmdEsci") << DaTwip(5880, 4320, 1095, 315) << "&Chiudi" << verdana << 8.25
                             << false << sistema << sistema << nessuno << QStringList{"tab"};
}

void TestForm1::controlli()
{
    QFETCH(QRect, posto);
    QFETCH(QString, testo);
    QFETCH(QString, famiglia);
    QFETCH(qreal, punti);
    QFETCH(bool, grassetto);
    QFETCH(QColor, coloreTesto);
    QFETCH(QColor, coloreFondo);
    QFETCH(QString, suggerimento);
    QFETCH(QStringList, tratti);

    FinestraProva f;
    const QWidget *w = f.controllo<QWidget>(QTest::currentDataTag());
    QVERIFY(w);

    if (posto.size().isEmpty()) {
        QCOMPARE(w->pos(), posto.topLeft());
        QCOMPARE(w->size(), w->sizeHint());
    } else {
        QCOMPARE(w->geometry(), posto);
    }
    QCOMPARE(Testo(w), testo);
    QCOMPARE(w->font().family(), famiglia);
    QCOMPARE(w->font().pointSizeF(), punti);
    QCOMPARE(w->font().weight(), grassetto ? QFont::Bold : QFont::Normal);
    QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
    QCOMPARE(w->toolTip(), suggerimento);
    QCOMPARE(Tratti(w), tratti);

    // Colours not given stay references to the system's palette.
    if (!coloreTesto.isValid() && !coloreFondo.isValid())
        QVERIFY(!w->testAttribute(Qt::WA_SetPalette));
    if (coloreTesto.isValid())
        QCOMPARE(w->palette().color(RuoloTesto(w)), coloreTesto);
    if (coloreFondo.isValid())
        QCOMPARE(w->palette().color(RuoloFondo(w)), coloreFondo);
    if (auto *l = qobject_cast<const QComboBox *>(w)) {
        QCOMPARE(l->palette().color(QPalette::ButtonText), coloreTesto);
        QCOMPARE(l->palette().color(QPalette::Button), coloreFondo);
    }
}

// The decoration: a grey window, a white card with rounded corners, a green
// header band rounded at the top and square at the bottom.
void TestForm1::sfondo()
{
    FinestraProva f;
    const QImage immagine = f.form->grab().toImage();
    QCOMPARE(immagine.size(), QSize(496, 315));
    const QColor grigio = DaBgr(0xE0E0E0);
    const QColor bianco = DaBgr(0xFFFFFF);
    const QColor verde = DaBgr(0x00C000);

    QCOMPARE(immagine.pixelColor(4, 150), grigio);   // beside the card
    QCOMPARE(immagine.pixelColor(9, 9), grigio);     // outside the card's rounded corner
    QCOMPARE(immagine.pixelColor(475, 200), bianco); // the card
    QCOMPARE(immagine.pixelColor(17, 17), bianco);   // the band's rounded upper corner
    QCOMPARE(immagine.pixelColor(100, 95), verde);   // the band
    QCOMPARE(immagine.pixelColor(17, 104), verde);   // the band's square lower corners
    QCOMPARE(immagine.pixelColor(478, 104), verde);
}

void TestForm1::giroTab()
{
    FinestraProva f;
    MostraAttiva(*f.form);

    const QStringList giro{"txtNome", "txtDataNascita",   "cboSesso",
                           "Text1",   "cmdElabora",       "cmdStampa",
                           "cmdEsci", "txtCodiceFiscale", "txtCognome"};
    QStringList avanti;
    for (qsizetype i = 0; i < giro.size(); ++i) {
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
        avanti << Fuoco()->objectName();
    }
    QCOMPARE(avanti, giro);

    QStringList indietro;
    for (qsizetype i = 0; i < giro.size(); ++i) {
        QTest::keyClick(Fuoco(), Qt::Key_Backtab, Qt::ShiftModifier);
        indietro.prepend(Fuoco()->objectName());
    }
    QCOMPARE(indietro, QStringList{"txtCognome"} + giro.first(giro.size() - 1));
    QVERIFY(f.avvisi.eventi.isEmpty());
}

void TestForm1::esc_data()
{
    QTest::addColumn<QString>("fuoco");
    for (const char *nome : {"txtCognome", "txtNome", "txtDataNascita", "cboSesso", "Text1",
                             "cmdElabora", "cmdStampa", "cmdEsci", "txtCodiceFiscale"})
        QTest::newRow(nome) << nome;
}

// Escape anywhere does what "&Chiudi" does: the catalogue closes, then the
// program ends.
void TestForm1::esc()
{
    QFETCH(QString, fuoco);
    FinestraProva f;
    QVERIFY(f.form->catalogo().COMUNI);
    MostraAttiva(*f.form);
    f.controllo<QWidget>(qPrintable(fuoco))->setFocus();
    f.controllo<QLineEdit>("Text1")->setText("Roma");

    // The program ends at the key press: the release never reaches it.
    QTest::keyPress(Fuoco(), Qt::Key_Escape);
    QCOMPARE(f.terminazioni, 1);
    QVERIFY(f.catalogoChiusoAllaFine);
    QVERIFY(f.avvisi.eventi.isEmpty());
}

// Alt and the underlined letter click the buttons; no label has an access key.
void TestForm1::tastiAccesso()
{
    FinestraProva f;
    MostraAttiva(*f.form);
    QSignalSpy stampa(f.form->cmdStampa(), &QPushButton::clicked);
    QTest::keyClick(Fuoco(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(stampa.size(), 1);
    QCOMPARE(f.terminazioni, 0);
    QTest::keyClick(Fuoco(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(f.terminazioni, 1);
    QVERIFY(f.catalogoChiusoAllaFine);
}

void TestForm1::invioNonCalcola_data()
{
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<int>("tasto");
    for (const char *nome :
         {"txtCognome", "txtNome", "txtDataNascita", "cboSesso", "Text1", "txtCodiceFiscale"}) {
        QTest::addRow("%s, Return", nome) << nome << int(Qt::Key_Return);
        QTest::addRow("%s, Enter", nome) << nome << int(Qt::Key_Enter);
    }
}

// With every field valid, Enter still computes nothing and shows nothing.
void TestForm1::invioNonCalcola()
{
    QFETCH(QString, fuoco);
    QFETCH(int, tasto);
    FinestraProva f;
    MostraAttiva(*f.form);
    f.controllo<QLineEdit>("txtCognome")->setText("Rossi");
    f.controllo<QLineEdit>("txtNome")->setText("Mario");
    f.controllo<QLineEdit>("txtDataNascita")->setText("10/12/1985");
    f.controllo<QLineEdit>("Text3")->setText("A562");
    f.controllo<QWidget>(qPrintable(fuoco))->setFocus();
    // Text1 last: the type-ahead answers key releases only.
    f.controllo<QLineEdit>("Text1")->setText("San Giuliano Terme");

    QTest::keyClick(Fuoco(), Qt::Key(tasto));
    QCOMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(), QString());
    QCOMPARE(f.controllo<QLineEdit>("txtCognome")->text(), QStringLiteral("Rossi"));
    QVERIFY(f.avvisi.eventi.isEmpty());
    QCOMPARE(f.terminazioni, 0);
    // The control is right: the same fields do compute with "&Elabora".
    f.controllo<QPushButton>("cmdElabora")->click();
    QCOMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(),
             QStringLiteral("RSSMRA85T10A562S"));
}

void TestForm1::rigaCopyright_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QString>("riga");
    QTest::newRow("1999") << QDate(1999, 12, 31) << QString::fromUtf8("Copyright © 2001 Bertaldo");
    QTest::newRow("2000") << QDate(2000, 1, 1) << QString::fromUtf8("Copyright © 2001 Bertaldo");
    QTest::newRow("2001") << QDate(2001, 6, 15) << QString::fromUtf8("Copyright © 2001 Bertaldo");
    QTest::newRow("2027") << QDate(2027, 1, 1) << QString::fromUtf8("Copyright © 2027 Bertaldo");
}

void TestForm1::rigaCopyright()
{
    QFETCH(QDate, oggi);
    QFETCH(QString, riga);
    FinestraProva f(sorvelo::Catalogo::PercorsoPredefinito(), oggi);
    QCOMPARE(f.controllo<QLabel>("lblCopyRightBy")->text(), riga);
}

// Without a date of its own the window reads the system clock.
void TestForm1::rigaCopyrightOggi()
{
    sorvelo::test::AvvisiRegistrati avvisi;
    const sorvelo::Orologio orologio;
    Form1 form({.avvisi = avvisi, .orologio = orologio});
    QCOMPARE(form.findChild<QLabel *>("lblCopyRightBy")->text(),
             QString::fromUtf8("Copyright © %1 Bertaldo").arg(QDate::currentDate().year()));
}

void TestForm1::elencoSesso()
{
    // The order does not follow the regional settings' sorting.
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    FinestraProva f;
    QLocale::setDefault(prima);

    const auto *sesso = f.controllo<QComboBox>("cboSesso");
    QCOMPARE(sesso->count(), 2);
    QCOMPARE(sesso->itemText(0), QStringLiteral("M"));
    QCOMPARE(sesso->itemText(1), QStringLiteral("F"));
    QCOMPARE(sesso->currentIndex(), 0);
    QCOMPARE(sesso->currentText(), QStringLiteral("M"));
}

// The open failure is reported once during start-up, after the copyright
// line and the sex list are set and before the window shows; "&Chiudi" then
// ends the program with no further message.
void TestForm1::catalogoMancante()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    // At the message the window is still being built: it is found among the
    // top-level widgets.
    QStringList statoAlMessaggio;
    auto f = std::make_unique<FinestraProva>(
        cartella.filePath("Comuni.mdb"), QDate(2026, 12, 15), [&](const QString &) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != "Form1")
                    continue;
                statoAlMessaggio << (w->isVisible() ? "visibile" : "nascosta")
                                 << w->findChild<QLabel *>("lblCopyRightBy")->text()
                                 << QString::number(w->findChild<QComboBox *>("cboSesso")->count());
            }
        });
    QCOMPARE(statoAlMessaggio,
             (QStringList{"nascosta", QString::fromUtf8("Copyright © 2026 Bertaldo"), "2"}));

    QCOMPARE(f->avvisi.messaggi().size(), 1);
    QVERIFY(f->avvisi.messaggi().first().startsWith(QString::fromUtf8("Errore n° ")));
    QCOMPARE(f->avvisi.beep(), 0);
    QVERIFY(!f->form->catalogo().DB);

    MostraAttiva(*f->form);
    QVERIFY(f->form->isVisible());
    QTest::mouseClick(f->controllo<QPushButton>("cmdEsci"), Qt::LeftButton);
    QCOMPARE(f->terminazioni, 1);
    QCOMPARE(f->avvisi.eventi.size(), 1);
}

// The title bar's close box closes the window and nothing else: the
// catalogue stays open until the window is destroyed.
void TestForm1::chiusuraDallaBarra()
{
    FinestraProva f;
    MostraAttiva(*f.form);
    QVERIFY(f.form->close());
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.terminazioni, 0);
    QVERIFY(f.form->catalogo().COMUNI);
    QVERIFY(f.avvisi.eventi.isEmpty());
}

// The title and the two addresses report clicks.
void TestForm1::collegamentiCliccabili()
{
    FinestraProva f;
    MostraAttiva(*f.form);
    for (EtichettaCliccabile *etichetta :
         {f.form->Label7(), f.form->lblSito(), f.form->lblIndirizzo()}) {
        QSignalSpy clic(etichetta, &EtichettaCliccabile::clicked);
        QTest::mouseClick(etichetta, Qt::LeftButton);
        QCOMPARE(clic.size(), 1);
    }
    QVERIFY(f.avvisi.eventi.isEmpty());
    QCOMPARE(f.terminazioni, 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
