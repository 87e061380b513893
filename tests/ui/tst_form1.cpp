#include "coloreinput.h"
#include "controlliprova.h"
#include "etichettacliccabile.h"
#include "finestraprova.h"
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
    void rigaCopyright();
    void rigaCopyrightOggi();
    void elencoSesso();
    void catalogoMancante();
    void chiusuraDallaBarra();
    void collegamentiCliccabili();
    void escConElencoAperto_data();
    void escConElencoAperto();
    void comandiDuranteUnMessaggio_data();
    void comandiDuranteUnMessaggio();
    void nomiAccessibili();
    void didascalieIntere();
};

namespace {

using sorvelo::test::Fuoco;
using sorvelo::test::MostraAttiva;
using sorvelo::test::Testo;
using sorvelo::test::Tratti;

// The roles that paint a control's text and its background.
QPalette::ColorRole RuoloTesto(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) ? w->foregroundRole() : QPalette::Text;
}

QPalette::ColorRole RuoloFondo(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) ? QPalette::Window : QPalette::Base;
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

    QVERIFY(MostraAttiva(form));
    const QPoint scarto = form.geometry().center() - form.screen()->availableGeometry().center();
    QVERIFY2(scarto.manhattanLength() <= 1, "not centred on the screen");
    QCOMPARE(Fuoco(), f.controllo<QWidget>("txtCognome"));
    QCOMPARE(form.ColoreDataNascita(), ColoreInput::Predefinito);
    QCOMPARE(form.ColoreLuogo(), ColoreInput::Predefinito);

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
    const QColor bianco = QColor(255, 255, 255);
    const QColor blu = QColor(0, 0, 255);
    const QColor navy = QColor(0, 0, 128);
    const QString nessuno;
    const QString verdana = "Verdana";

    QTest::newRow("Label7") << QRect(280, 21, 193, 73) << "Sorvelo"
                            << "Impact" << 24.0 << true << bianco << sistema << "Informazioni su..."
                            << QStringList{"mano", "centrato"};
    QTest::newRow("lblCopyRightBy")
        << QRect(32, 33, 289, 25) << QString::fromUtf8("Copyright © 2026 Bertaldo") << verdana
        << 8.25 << false << bianco << sistema << nessuno << QStringList{"testoEvidenziato"};
    QTest::newRow("lblIndirizzo") << QRect(57, 54, 0, 0) << "bertaldo@sorvelo.example" << verdana
                                  << 8.25 << false << blu << sistema << "Scrivi a Bertaldo"
                                  << QStringList{"mano", "centrato"};
    QTest::newRow("lblSito") << QRect(93, 73, 0, 0) << "www.sorvelo.example" << verdana << 8.25
                             << false << blu << sistema << "Fai clic per visitare il sito"
                             << QStringList{"mano"};
    const QStringList didascalia{"opaco", "destra"};
    QTest::newRow("Label5") << QRect(21, 120, 97, 17) << "Codice Fiscale  " << verdana << 8.25
                            << true << navy << bianco << nessuno << didascalia;
    QTest::newRow("txtCodiceFiscale")
        << QRect(125, 116, 333, 24) << "" << verdana << 9.75 << true << navy
        << QColor(192, 255, 192) << nessuno << QStringList{"tab", "solaLettura"};
    QTest::newRow("lblTitolo") << QRect(48, 156, 73, 17) << "Cognome  " << verdana << 8.25 << true
                               << navy << bianco << nessuno << didascalia;
    QTest::newRow("txtCognome") << QRect(125, 152, 241, 19) << "" << verdana << 8.25 << true
                                << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("Label1") << QRect(48, 176, 73, 17) << "Nome  " << verdana << 8.25 << true << navy
                            << bianco << nessuno << didascalia;
    QTest::newRow("txtNome") << QRect(125, 172, 241, 19) << "" << verdana << 8.25 << true << sistema
                             << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("Label3") << QRect(368, 168, 57, 17) << "Sesso  " << verdana << 8.25 << true
                            << navy << bianco << nessuno << didascalia;
    QTest::newRow("cboSesso") << QRect(424, 164, 45, 21) << "" << verdana << 8.25 << true
                              << QColor(0, 0, 0) << bianco << nessuno << QStringList{"tab"};
    QTest::newRow("Label2") << QRect(16, 196, 97, 17) << "Data di nascita  " << verdana << 8.25
                            << true << navy << bianco << nessuno << didascalia;
    QTest::newRow("txtDataNascita") << QRect(125, 192, 161, 19) << "" << verdana << 8.25 << true
                                    << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("Text2") << QRect(344, 208, 29, 19) << "" << verdana << 8.25 << true << sistema
                           << sistema << nessuno << QStringList{"nascosto", "solaLettura"};
    QTest::newRow("Label4") << QRect(12, 240, 109, 17) << "Luogo di nascita  " << verdana << 8.25
                            << true << navy << bianco << nessuno << didascalia;
    QTest::newRow("Text1") << QRect(125, 236, 285, 19) << "" << verdana << 8.25 << true << sistema
                           << sistema
                           << QString::fromUtf8("Usa i tasti Pagina o Frecce Su e Giù per scorrere")
                           << QStringList{"tab", "max40"};
    QTest::newRow("Text3") << QRect(413, 236, 53, 19) << "" << verdana << 8.25 << true << sistema
                           << sistema << nessuno << QStringList{"disabilitato", "centrato"};
    QTest::newRow("cmdElabora") << QRect(179, 288, 94, 21) << "&Elabora" << verdana << 8.25 << true
                                << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("cmdStampa") << QRect(280, 288, 94, 21) << "&Stampa" << verdana << 8.25 << false
                               << sistema << sistema << nessuno << QStringList{"tab"};
    QTest::newRow("cmdEsci") << QRect(392, 288, 73, 21) << "&Chiudi" << verdana << 8.25 << false
                             << sistema << sistema << nessuno << QStringList{"tab"};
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

    const auto *etichetta = qobject_cast<const QLabel *>(w);
    if (posto.size().isEmpty()) {
        // Sized to its text: its own hint, or wider where a glyph's ink
        // reaches past the text's advance.
        QCOMPARE(w->pos(), posto.topLeft());
        QCOMPARE(w->height(), w->sizeHint().height());
        QVERIFY(w->width() >= w->sizeHint().width() && w->width() <= w->sizeHint().width() + 2);
    } else if (etichetta) {
        // A caption keeps the edge its alignment holds and grows from it as
        // far as its text needs, with whatever font the platform gives it.
        QCOMPARE(w->y(), posto.y());
        QCOMPARE(w->height(), posto.height());
        QCOMPARE(w->width(), std::max(posto.width(), w->sizeHint().width()));
        if (etichetta->alignment() & Qt::AlignRight)
            QCOMPARE(w->geometry().right(), posto.right());
        else if (etichetta->alignment() & Qt::AlignHCenter)
            QVERIFY(qAbs(w->geometry().center().x() - posto.center().x()) <= 1);
        else
            QCOMPARE(w->x(), posto.x());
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
    const QColor grigio = QColor(224, 224, 224);
    const QColor bianco = QColor(255, 255, 255);
    const QColor verde = QColor(0, 192, 0);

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
    QVERIFY(MostraAttiva(*f.form));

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
    // The places read, as after a first key in the place box: closing has
    // the cursor and the database to close.
    f.form->catalogo().Comuni();
    QVERIFY(f.form->catalogo().DB && f.form->catalogo().COMUNI);
    QVERIFY(MostraAttiva(*f.form));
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
    QVERIFY(MostraAttiva(*f.form));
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
    QVERIFY(MostraAttiva(*f.form));
    f.controllo<QLineEdit>("txtCognome")->setText("Rossi");
    f.controllo<QLineEdit>("txtNome")->setText("Mario");
    f.controllo<QLineEdit>("txtDataNascita")->setText("10/12/1985");
    // The place is chosen by typing it, as a person does.
    QTest::keyClicks(f.controllo<QLineEdit>("Text1"), QStringLiteral("san giuliano t"));
    QCOMPARE(f.controllo<QLineEdit>("Text1")->text(), QStringLiteral("San Giuliano Terme"));
    f.controllo<QWidget>(qPrintable(fuoco))->setFocus();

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

// The line itself is tested with the rule; here, that the window shows it
// for the clock's day.
void TestForm1::rigaCopyright()
{
    FinestraProva f(sorvelo::Catalogo::PercorsoPredefinito(), QDate(2027, 1, 1));
    QCOMPARE(f.controllo<QLabel>("lblCopyRightBy")->text(),
             QString::fromUtf8("Copyright © 2027 Bertaldo"));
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

    QVERIFY(MostraAttiva(*f->form));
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
    QVERIFY(MostraAttiva(*f.form));
    QVERIFY(f.form->close());
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.terminazioni, 0);
    QVERIFY(f.form->catalogo().DB);
    QVERIFY(f.avvisi.eventi.isEmpty());
}

// The title and the two addresses report clicks.
void TestForm1::collegamentiCliccabili()
{
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    for (EtichettaCliccabile *etichetta :
         {f.form->Label7(), f.form->lblSito(), f.form->lblIndirizzo()}) {
        QSignalSpy clic(etichetta, &EtichettaCliccabile::clicked);
        QTest::mouseClick(etichetta, Qt::LeftButton);
        QCOMPARE(clic.size(), 1);
    }
    QVERIFY(f.avvisi.eventi.isEmpty());
    QCOMPARE(f.terminazioni, 0);
}

void TestForm1::escConElencoAperto_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("modificatori");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
}

// Escape with the sex list open closes the list and nothing else; the next
// Escape ends the program.
void TestForm1::escConElencoAperto()
{
    QFETCH(int, tasto);
    QFETCH(int, modificatori);
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    auto *sesso = f.controllo<QComboBox>("cboSesso");
    sesso->setFocus();
    QTest::keyClick(sesso, Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
    QTRY_VERIFY(QApplication::activePopupWidget());

    QTest::keyClick(Fuoco(), Qt::Key_Escape);
    QCOMPARE(f.terminazioni, 0);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(f.form->isVisible());
    QCOMPARE(sesso->currentText(), QStringLiteral("M"));
    QTRY_COMPARE(Fuoco(), sesso);

    QTest::keyClick(Fuoco(), Qt::Key_Escape);
    QCOMPARE(f.terminazioni, 1);
    QVERIFY(f.avvisi.eventi.isEmpty());
}

void TestForm1::comandiDuranteUnMessaggio_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("modificatori");
    QTest::newRow("Alt+E") << int(Qt::Key_E) << int(Qt::AltModifier);
    QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier);
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

// A command that reaches the window while one of its messages is open does
// not run inside that message; once it is closed, commands run again.
void TestForm1::comandiDuranteUnMessaggio()
{
    QFETCH(int, tasto);
    QFETCH(int, modificatori);
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    f.controllo<QLineEdit>("txtCognome")->setText("Rossi");
    bool premuto = false;
    f.avvisi.allApertura = [&](const QString &) {
        if (premuto)
            return;
        premuto = true;
        QTest::keyClick(Fuoco(), Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
        // A real message box runs the event loop until it is closed: an access
        // key's delayed click would land in it.
        QTest::qWait(300);
    };

    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(premuto);
    const QStringList unMessaggio{sorvelo::test::AvvisiRegistrati::BeepSegno,
                                  QStringLiteral("Nome non valido.")};
    QCOMPARE(f.avvisi.eventi, unMessaggio);
    QCOMPARE(f.terminazioni, 0);
    QVERIFY(f.controllo<QWidget>("cmdStampa")->isVisible());

    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.avvisi.eventi, unMessaggio + unMessaggio);
}

// Every control the keyboard reaches has a name for screen readers: a box the
// text of the caption beside it (its buddy), a button its caption.
void TestForm1::nomiAccessibili()
{
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    QCOMPARE(sorvelo::test::NomiAccessibili(*f.form),
             (QStringList{"txtCodiceFiscale: Codice Fiscale", "txtCognome: Cognome",
                          "txtNome: Nome", "cboSesso: Sesso", "txtDataNascita: Data di nascita",
                          "Text1: Luogo di nascita", "cmdElabora: Elabora", "cmdStampa: Stampa",
                          "cmdEsci: Chiudi"}));
    const std::pair<const char *, const char *> compagni[] = {
        {"Label5", "txtCodiceFiscale"}, {"lblTitolo", "txtCognome"},  {"Label1", "txtNome"},
        {"Label3", "cboSesso"},         {"Label2", "txtDataNascita"}, {"Label4", "Text1"}};
    for (const auto &[didascalia, casella] : compagni)
        QCOMPARE(f.controllo<QLabel>(didascalia)->buddy(), f.controllo<QWidget>(casella));
}

// No caption loses part of its text, whatever font stands in for Verdana
// and Impact; run at scale factors 1 and 2.
void TestForm1::didascalieIntere()
{
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    const QStringList tagliate = sorvelo::test::DidascalieTagliate(*f.form);
    QVERIFY2(tagliate.isEmpty(), qPrintable(tagliate.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
