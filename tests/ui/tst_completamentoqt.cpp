#include "avvisiregistrati.h"
#include "cataloghiprova.h"
#include "catalogo.h"
#include "coloreinputqt.h"
#include "completamentoqt.h"
#include "orologiofisso.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace sorvelo;
using sorvelo::test::AvvisiRegistrati;

// Makes the enum known to QVariant, which carries it through the data columns. The macro has to
// stay at global scope, outside the namespaces.
Q_DECLARE_METATYPE(sorvelo::ColoreInput)

namespace {

// Three boxes wired as the main window wires them, plus another box to take
// the focus away from Text1.
struct Finestra
{
    // Members are initialised before this body runs, so completamento is already attached to the
    // boxes and to the catalogue when the catalogue is opened. An empty path skips the opening.
    explicit Finestra(const QString &catalogo)
    {
        auto *layout = new QVBoxLayout(&widget);
        for (QLineEdit *casella : {altra, Text1, Text2, Text3})
            layout->addWidget(casella);
        Text1->setMaxLength(40);
        // Text2 and Text3 cannot be typed into, so whatever they show in a test was put there by
        // code. A child hidden explicitly stays hidden when its parent is shown.
        Text2->setReadOnly(true);
        Text2->hide();
        Text3->setEnabled(false);
        if (!catalogo.isEmpty())
            this->catalogo.ApriComuni(catalogo);
        widget.show();
    }

    QString tag() const { return completamento.Tag(); }

    // One key, press and release, as the user types it.
    void tasto(Qt::Key tasto) { QTest::keyClick(Text1, tasto); }
    // Sends a press or a release alone and can mark it as an auto-repeat, which keyClick cannot
    // do. The event carries no text, so it suits keys that type nothing. sendEvent returns after
    // delivery, so an event on the stack is enough.
    void invia(QEvent::Type tipo, Qt::Key tasto, bool ripetuto)
    {
        QKeyEvent evento(tipo, tasto, Qt::NoModifier, QString(), ripetuto);
        QApplication::sendEvent(Text1, &evento);
    }

    QWidget widget;
    QLineEdit *altra = new QLineEdit(&widget);
    QLineEdit *Text1 = new QLineEdit(&widget);
    QLineEdit *Text2 = new QLineEdit(&widget);
    QLineEdit *Text3 = new QLineEdit(&widget);
    Catalogo catalogo;
    AvvisiRegistrati avvisi;
    sorvelo::test::OrologioFisso orologio;
    CompletamentoQt completamento{Text1, Text2, Text3, catalogo, avvisi, orologio};
};

} // namespace

// What the adapter itself does with the type-ahead's decisions on real line
// edits: their text, selection, place boxes, colour and focus, the messages,
// and which key presses and releases reach the type-ahead. What the
// type-ahead decides is the logic test's (tst_completamentoluogo).
class TestCompletamentoQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void coloreInput_data();
    void coloreInput();

    void applica_data();
    void applica();
    void tastiDiCammino_data();
    void tastiDiCammino();
    void ripetizioneAutomaticaPercorreIDuplicati();
    void rilascioDopoLUscita_data();
    void rilascioDopoLUscita();
    void catalogoNonAperto();
    void rilascioDelTastoCheChiudeIlMessaggio_data();
    void rilascioDelTastoCheChiudeIlMessaggio();

private:
    // Removes the folder and the catalogue in it when the test object is destroyed, so the path
    // stays valid for all the slots.
    QTemporaryDir cartella_;
    QString percorso_;
};

void TestCompletamentoQt::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the remaining slots, so none of them runs
    // without its catalogue.
    QVERIFY(cartella_.isValid());
    percorso_ = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
}

void TestCompletamentoQt::coloreInput_data()
{
    QTest::addColumn<ColoreInput>("prima");
    QTest::addColumn<ColoreInput>("colore");
    QTest::addColumn<QColor>("testo"); // invalid: the palette's own text colour

    // Each row starts from the colour the row before ended with, so the three rows walk from the
    // default to black, to dark red and back.
    QTest::newRow("black") << ColoreInput::Predefinito << ColoreInput::Nero << QColor(0, 0, 0);
    QTest::newRow("dark red") << ColoreInput::Nero << ColoreInput::RossoScuro << QColor(128, 0, 0);
    QTest::newRow("back to the default")
        << ColoreInput::RossoScuro << ColoreInput::Predefinito << QColor();
}

void TestCompletamentoQt::coloreInput()
{
    QFETCH(ColoreInput, prima);
    QFETCH(ColoreInput, colore);
    QFETCH(QColor, testo);

    QLineEdit casella;
    // Read before any colour is set, since the last row must return to exactly this one.
    const QColor predefinito = casella.palette().color(QPalette::Text);
    ImpostaColoreInput(&casella, prima);
    ImpostaColoreInput(&casella, colore);
    QCOMPARE(casella.palette().color(QPalette::Text), testo.isValid() ? testo : predefinito);
}

void TestCompletamentoQt::applica_data()
{
    QTest::addColumn<QString>("digitato"); // the last letter typed with the focus elsewhere
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("selezionato");
    QTest::addColumn<int>("cursore");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QColor>("coloreTesto");
    QTest::addColumn<bool>("fuoco"); // Text1 has the focus afterwards
    QTest::addColumn<QStringList>("eventi");

    QTest::newRow("a completion: tail selected, the place shown, black")
        << "rom"
        << "Roma"
        << "a" << 4 << "RM"
        << "H501" << QColor(0, 0, 0) << false << QStringList();
    QTest::newRow("off the list: warned, the place emptied, dark red, focus back")
        << "romx"
        << "Romx"
        << "" << 4 << ""
        << "" << QColor(128, 0, 0) << true
        << QStringList{AvvisiRegistrati::BeepSegno, QStringLiteral("Comune non in elenco")};
}

void TestCompletamentoQt::applica()
{
    QFETCH(QString, digitato);
    QFETCH(QString, testo);
    QFETCH(QString, selezionato);
    QFETCH(int, cursore);
    QFETCH(QString, provincia);
    QFETCH(QString, codice);
    QFETCH(QColor, coloreTesto);
    QFETCH(bool, fuoco);
    QFETCH(QStringList, eventi);

    Finestra f(percorso_);
    f.widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.widget));
    QTest::keyClicks(f.Text1, digitato.chopped(1));
    f.altra->setFocus();
    QVERIFY(!f.Text1->hasFocus());
    QTest::keyClicks(f.Text1, digitato.right(1));

    QCOMPARE(f.Text1->text(), testo);
    QCOMPARE(f.Text1->selectedText(), selezionato);
    QCOMPARE(f.Text1->cursorPosition(), cursore);
    QCOMPARE(f.Text2->text(), provincia);
    QCOMPARE(f.Text3->text(), codice);
    QCOMPARE(f.Text1->palette().color(QPalette::Text), coloreTesto);
    QCOMPARE(f.Text1->hasFocus(), fuoco);
    QCOMPARE(f.avvisi.eventi, eventi);
}

void TestCompletamentoQt::tastiDiCammino_data()
{
    QTest::addColumn<Qt::Key>("tasto");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("cursore");
    QTest::addColumn<QString>("codice");

    // From the first "Castro": the next row is the other "Castro", the row
    // before it "Agliè", shorter than the typed text: the caret goes to its end.
    QTest::newRow("Down") << Qt::Key_Down << "Castro" << 6 << "M261";
    QTest::newRow("PageDown") << Qt::Key_PageDown << "Castro" << 6 << "M261";
    QTest::newRow("Up") << Qt::Key_Up << QString::fromUtf8("Agliè") << 5 << "A074";
    QTest::newRow("PageUp") << Qt::Key_PageUp << QString::fromUtf8("Agliè") << 5 << "A074";
    QTest::newRow("Left walks nowhere") << Qt::Key_Left << "Castro" << 5 << "C337";
}

// Which keys walk the catalogue, and where: pressed and released.
void TestCompletamentoQt::tastiDiCammino()
{
    QFETCH(Qt::Key, tasto);
    QFETCH(QString, testo);
    QFETCH(int, cursore);
    QFETCH(QString, codice);

    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, QStringLiteral("castro"));
    QCOMPARE(f.Text3->text(), QStringLiteral("C337"));
    f.tasto(tasto);
    QCOMPARE(f.Text1->text(), testo);
    QVERIFY(!f.Text1->hasSelectedText());
    QCOMPARE(f.Text1->cursorPosition(), cursore);
    QCOMPARE(f.Text3->text(), codice);
    QCOMPARE(f.avvisi.eventi, QStringList());
}

void TestCompletamentoQt::ripetizioneAutomaticaPercorreIDuplicati()
{
    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, QStringLiteral("castro"));
    QCOMPARE(f.Text2->text(), QStringLiteral("BG"));

    // A held key: a press at each repeat, and releases marked as repeats that
    // must not run the completion (it would seek back to the first "Castro").
    f.invia(QEvent::KeyPress, Qt::Key_Down, false);
    // The name is the same but the row is the next one, which only province and code reveal. The
    // move starts from the current row and not from a lookup of the text.
    QCOMPARE(f.Text1->text(), QStringLiteral("Castro"));
    QCOMPARE(f.Text2->text(), QStringLiteral("LE"));
    QCOMPARE(f.Text3->text(), QStringLiteral("M261"));
    f.invia(QEvent::KeyRelease, Qt::Key_Down, true);
    f.invia(QEvent::KeyPress, Qt::Key_Down, true);
    QCOMPARE(f.Text1->text(), QStringLiteral("Castro dei Volsci"));
    f.invia(QEvent::KeyRelease, Qt::Key_Down, true);
    f.invia(QEvent::KeyPress, Qt::Key_Down, true);
    QCOMPARE(f.Text1->text(), QStringLiteral("Castrocielo"));
    // Without a completion in between, the tag holds the name shown before the latest press, one
    // step behind the box.
    QCOMPARE(f.tag(), QStringLiteral("Castro dei Volsci"));
    // The real release at the end of the repeat does complete, which brings the tag level with the
    // text.
    f.invia(QEvent::KeyRelease, Qt::Key_Down, false);
    QCOMPARE(f.tag(), QStringLiteral("Castrocielo"));
    QCOMPARE(f.Text3->text(), QStringLiteral("C340"));
}

void TestCompletamentoQt::rilascioDopoLUscita_data()
{
    QTest::addColumn<bool>("uscita"); // the focus leaves Text1 between press and release
    QTest::addColumn<int>("messaggi");
    QTest::newRow("focus kept: the release runs the type-ahead") << false << 1;
    QTest::newRow("focus left: the release is someone else's") << true << 0;
}

// A key pressed in Text1 and released after the focus left it was released
// elsewhere: its release must not run the type-ahead. On a catalogue that is
// not open, each release that runs it shows the failure.
void TestCompletamentoQt::rilascioDopoLUscita()
{
    QFETCH(bool, uscita);
    QFETCH(int, messaggi);
    Finestra f{QString()};
    f.Text1->setText(QStringLiteral("r"));
    f.invia(QEvent::KeyPress, Qt::Key_Shift, false);
    if (uscita) {
        QFocusEvent evento(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.Text1, &evento);
    }
    f.invia(QEvent::KeyRelease, Qt::Key_Shift, false);
    QCOMPARE(f.avvisi.messaggi().size(), messaggi);
}

// Every release on a catalogue that is not open shows the failure, no beep.
void TestCompletamentoQt::catalogoNonAperto()
{
    Finestra f{QString()};
    QTest::keyClicks(f.Text1, QStringLiteral("ro"));
    const QString fallimento = QStringLiteral("FasMsg: 91 Catalogo dei comuni non aperto.");
    QCOMPARE(f.avvisi.eventi, QStringList({fallimento, fallimento}));
    QCOMPARE(f.Text1->text(), QStringLiteral("ro"));
}

void TestCompletamentoQt::rilascioDelTastoCheChiudeIlMessaggio_data()
{
    QTest::addColumn<Qt::Key>("tasto");
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("Escape") << Qt::Key_Escape;
}

// A real message box closes at the press of Enter or Escape; the key's release
// then lands in Text1, which never saw its press: it must not run the
// completion again (which would show the same failure for ever).
void TestCompletamentoQt::rilascioDelTastoCheChiudeIlMessaggio()
{
    QFETCH(Qt::Key, tasto);
    Finestra f{QString()};
    int aperti = 0;
    // Runs while the message is being shown, so inside the handling of the key that caused it. The
    // release sent at its end therefore reaches Text1 before the first completion has returned.
    f.avvisi.allApertura = [&](const QString &testo) {
        if (++aperti > 3) // enough to show the loop without running it for ever
            return;
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Sorvelo"), testo, QMessageBox::Ok);
        // exec() blocks, so the key press is queued beforehand and fires once the box's own event
        // loop runs. Using the box as context drops the timer if the box is gone.
        QTimer::singleShot(0, &box, [&] { QTest::keyPress(&box, tasto); });
        box.exec();
        QTest::keyRelease(f.Text1, tasto);
    };

    QTest::keyClick(f.Text1, Qt::Key_R);
    // A completion at the stray release would fail again and open another message, taking the
    // count beyond 1.
    QCOMPARE(aperti, 1);
    QCOMPARE(f.avvisi.messaggi(),
             QStringList{QStringLiteral("FasMsg: 91 Catalogo dei comuni non aperto.")});

    // Typing goes on as before: the next letter runs the completion again.
    f.avvisi.allApertura = {};
    // The hook is empty now, so this second failure is only recorded and no box opens.
    QTest::keyClick(f.Text1, Qt::Key_O);
    QCOMPARE(f.avvisi.messaggi().size(), 2);
}

QTEST_MAIN(TestCompletamentoQt)
#include "tst_completamentoqt.moc"
