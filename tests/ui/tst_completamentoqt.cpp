#include "avvisiregistrati.h"
#include "cataloghiprova.h"
#include "catalogo.h"
#include "coloreinputqt.h"
#include "completamentoqt.h"
#include "orologiofisso.h"

#include <QApplication>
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

Q_DECLARE_METATYPE(sorvelo::ColoreInput)

namespace {

// Three boxes wired as the main window wires them, plus another box to take
// the focus away from Text1.
struct Finestra
{
    explicit Finestra(const QString &catalogo)
    {
        auto *layout = new QVBoxLayout(&widget);
        for (QLineEdit *casella : {altra, Text1, Text2, Text3})
            layout->addWidget(casella);
        Text1->setMaxLength(40);
        Text2->setReadOnly(true);
        Text2->hide();
        Text3->setEnabled(false);
        if (!catalogo.isEmpty())
            this->catalogo.ApriComuni(catalogo);
        widget.show();
    }

    QString tag() const { return completamento.Tag(); }
    ColoreInput colore() const { return completamento.Colore(); }

    // One key, press and release, as the user types it.
    void tasto(Qt::Key tasto) { QTest::keyClick(Text1, tasto); }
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

class TestCompletamentoQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void coloreInput_data();
    void coloreInput();

    void completa_data();
    void completa();
    void backspaceNonCompleta();
    void shiftLasciaLaSelezione();
    void avvisoUnaVoltaPerPassaggio();
    void primoTestoFuoriElencoSenzaAvviso();
    void frecceOltreLUltimo();
    void frecceOltreIlPrimo();
    void ripetizioneAutomaticaPercorreIDuplicati();
    void camminoDopoSeekSenzaRiga();
    void catalogoNonAperto();
    void rilascioDelTastoCheChiudeIlMessaggio_data();
    void rilascioDelTastoCheChiudeIlMessaggio();

private:
    QTemporaryDir cartella_;
    QString percorso_;
};

void TestCompletamentoQt::initTestCase()
{
    QVERIFY(cartella_.isValid());
    percorso_ = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
}

void TestCompletamentoQt::coloreInput_data()
{
    QTest::addColumn<ColoreInput>("prima");
    QTest::addColumn<ColoreInput>("colore");
    QTest::addColumn<QColor>("testo"); // invalid: the palette's own text colour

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
    const QColor predefinito = casella.palette().color(QPalette::Text);
    ImpostaColoreInput(&casella, prima);
    ImpostaColoreInput(&casella, colore);
    QCOMPARE(casella.palette().color(QPalette::Text), testo.isValid() ? testo : predefinito);
}

void TestCompletamentoQt::completa_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("selezionato");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("codice");

    QTest::newRow("lower case, tail selected") << "rom"
                                               << "Roma"
                                               << "a"
                                               << "RM"
                                               << "H501";
    QTest::newRow("a name that begins others") << "ro"
                                               << "Ro"
                                               << ""
                                               << "FE"
                                               << "H360";
    QTest::newRow("accented tail")
        << "agl" << QString::fromUtf8("Agliè") << QString::fromUtf8("iè") << "TO"
        << "A074";
    QTest::newRow("apostrophe typed") << "acquaviva d'"
                                      << "Acquaviva d'Isernia"
                                      << "Isernia"
                                      << "IS"
                                      << "A051";
    QTest::newRow("duplicate name: first row") << "castro"
                                               << "Castro"
                                               << ""
                                               << "BG"
                                               << "C337";
    QTest::newRow("first row") << "a"
                               << "Abano Terme"
                               << "bano Terme"
                               << "PD"
                               << "A001";
}

void TestCompletamentoQt::completa()
{
    QFETCH(QString, digitato);
    QFETCH(QString, testo);
    QFETCH(QString, selezionato);
    QFETCH(QString, provincia);
    QFETCH(QString, codice);

    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, digitato);
    QCOMPARE(f.Text1->text(), testo);
    QCOMPARE(f.Text1->selectedText(), selezionato);
    QCOMPARE(f.Text1->cursorPosition(), testo.size());
    QCOMPARE(f.Text2->text(), provincia);
    QCOMPARE(f.Text3->text(), codice);
    QCOMPARE(f.colore(), ColoreInput::Nero);
    QCOMPARE(f.avvisi.eventi, QStringList());
}

void TestCompletamentoQt::backspaceNonCompleta()
{
    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, QStringLiteral("rom"));
    f.tasto(Qt::Key_Backspace);
    QCOMPARE(f.Text1->text(), QStringLiteral("Rom"));
    QVERIFY(!f.Text1->hasSelectedText());
    QCOMPARE(f.Text2->text(), QStringLiteral("RM"));
    QCOMPARE(f.Text3->text(), QStringLiteral("H501"));
    QCOMPARE(f.colore(), ColoreInput::Nero);
    QCOMPARE(f.tag(), QStringLiteral("Rom"));
}

void TestCompletamentoQt::shiftLasciaLaSelezione()
{
    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, QStringLiteral("romag"));
    QCOMPARE(f.Text1->selectedText(), QStringLiteral("nano Sesia"));
    f.tasto(Qt::Key_Shift);
    QCOMPARE(f.Text1->text(), QStringLiteral("Romagnano Sesia"));
    QCOMPARE(f.Text1->selectedText(), QStringLiteral("nano Sesia"));
    QCOMPARE(f.tag(), QStringLiteral("Romag"));

    // A capital letter typed the usual way, Shift released after the letter:
    // the letter replaces the selected tail.
    f.Text1->clear();
    QTest::keyClick(f.Text1, Qt::Key_Backspace);
    f.invia(QEvent::KeyPress, Qt::Key_Shift, false);
    QTest::keyClick(f.Text1, Qt::Key_R, Qt::ShiftModifier);
    f.invia(QEvent::KeyRelease, Qt::Key_Shift, false);
    QTest::keyClicks(f.Text1, QStringLiteral("oma"));
    QCOMPARE(f.Text1->text(), QStringLiteral("Roma"));
    QCOMPARE(f.Text3->text(), QStringLiteral("H501"));
    QCOMPARE(f.avvisi.eventi, QStringList());
}

void TestCompletamentoQt::avvisoUnaVoltaPerPassaggio()
{
    Finestra f(percorso_);
    f.widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.widget));
    QTest::keyClicks(f.Text1, QStringLiteral("rom"));
    f.altra->setFocus();
    QVERIFY(!f.Text1->hasFocus());
    const QStringList avviso{AvvisiRegistrati::BeepSegno, QStringLiteral("Comune non in elenco")};

    QTest::keyClicks(f.Text1, QStringLiteral("x")); // replaces the selected "a"
    QCOMPARE(f.Text1->text(), QStringLiteral("Romx"));
    QCOMPARE(f.avvisi.eventi, avviso);
    QCOMPARE(f.colore(), ColoreInput::RossoScuro);
    QCOMPARE(f.Text2->text(), QString());
    QCOMPARE(f.Text3->text(), QString());
    QVERIFY(f.Text1->hasFocus());

    QTest::keyClicks(f.Text1, QStringLiteral("yz"));
    QCOMPARE(f.avvisi.eventi, avviso);
    QCOMPARE(f.colore(), ColoreInput::RossoScuro);

    // Back to text that begins a name, then off again: a second warning.
    for (int i = 0; i < 3; ++i)
        f.tasto(Qt::Key_Backspace);
    QCOMPARE(f.Text1->text(), QStringLiteral("Rom"));
    QCOMPARE(f.colore(), ColoreInput::Nero);
    QCOMPARE(f.avvisi.eventi, avviso);
    QTest::keyClicks(f.Text1, QStringLiteral("q"));
    QCOMPARE(f.avvisi.eventi, avviso + avviso);
}

void TestCompletamentoQt::primoTestoFuoriElencoSenzaAvviso()
{
    Finestra f(percorso_);
    f.Text2->setText(QStringLiteral("XX"));
    f.Text3->setText(QStringLiteral("X000"));
    QTest::keyClicks(f.Text1, QStringLiteral("q"));
    QCOMPARE(f.Text1->text(), QStringLiteral("q"));
    QCOMPARE(f.colore(), ColoreInput::RossoScuro);
    QCOMPARE(f.Text2->text(), QString());
    QCOMPARE(f.Text3->text(), QString());
    QCOMPARE(f.avvisi.eventi, QStringList());
}

void TestCompletamentoQt::frecceOltreLUltimo()
{
    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, QStringLiteral("rom"));

    // Down selects from the end of the text shown before the move; the
    // release completes again, leaving the caret at the end.
    f.invia(QEvent::KeyPress, Qt::Key_Down, false);
    QCOMPARE(f.Text1->text(), QStringLiteral("Romagnano Sesia"));
    QCOMPARE(f.Text1->selectedText(), QStringLiteral("gnano Sesia"));
    QCOMPARE(f.Text2->text(), QStringLiteral("NO"));
    QCOMPARE(f.tag(), QStringLiteral("Roma"));
    f.invia(QEvent::KeyRelease, Qt::Key_Down, false);
    QVERIFY(!f.Text1->hasSelectedText());
    QCOMPARE(f.Text1->cursorPosition(), 15);

    // To a shorter name: no selection, and the release does not complete.
    f.tasto(Qt::Key_PageDown);
    QCOMPARE(f.Text1->text(), QString::fromUtf8("Rosà"));
    QVERIFY(!f.Text1->hasSelectedText());
    QCOMPARE(f.Text1->cursorPosition(), 4);
    QCOMPARE(f.Text3->text(), QStringLiteral("H556"));

    f.tasto(Qt::Key_Down);
    QCOMPARE(f.Text1->text(), QStringLiteral("Zungri"));
    f.tasto(Qt::Key_Down); // past the last row: nothing changes but the caret
    QCOMPARE(f.Text1->text(), QStringLiteral("Zungri"));
    QCOMPARE(f.Text1->cursorPosition(), 6);
    QCOMPARE(f.Text2->text(), QStringLiteral("VV"));
    QCOMPARE(f.Text3->text(), QStringLiteral("M204"));
    f.tasto(Qt::Key_Up); // the release found Zungri again: one row back
    QCOMPARE(f.Text1->text(), QString::fromUtf8("Rosà"));
    QCOMPARE(f.Text2->text(), QStringLiteral("VI"));
    QCOMPARE(f.avvisi.eventi, QStringList());
}

void TestCompletamentoQt::frecceOltreIlPrimo()
{
    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, QStringLiteral("ab"));
    f.tasto(Qt::Key_PageUp);
    QCOMPARE(f.Text1->text(), QStringLiteral("Abano Terme"));
    QCOMPARE(f.Text1->cursorPosition(), 11);
    QVERIFY(!f.Text1->hasSelectedText());
    QCOMPARE(f.Text2->text(), QStringLiteral("PD"));
    QCOMPARE(f.colore(), ColoreInput::Nero);

    f.invia(QEvent::KeyPress, Qt::Key_Down, false);
    QCOMPARE(f.Text1->text(), QStringLiteral("Acquaviva d'Isernia"));
    QCOMPARE(f.Text1->selectedText(), QStringLiteral("'Isernia"));
    QCOMPARE(f.Text3->text(), QStringLiteral("A051"));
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
    QCOMPARE(f.Text1->text(), QStringLiteral("Castro"));
    QCOMPARE(f.Text2->text(), QStringLiteral("LE"));
    QCOMPARE(f.Text3->text(), QStringLiteral("M261"));
    f.invia(QEvent::KeyRelease, Qt::Key_Down, true);
    f.invia(QEvent::KeyPress, Qt::Key_Down, true);
    QCOMPARE(f.Text1->text(), QStringLiteral("Castro dei Volsci"));
    f.invia(QEvent::KeyRelease, Qt::Key_Down, true);
    f.invia(QEvent::KeyPress, Qt::Key_Down, true);
    QCOMPARE(f.Text1->text(), QStringLiteral("Castrocielo"));
    QCOMPARE(f.tag(), QStringLiteral("Castro dei Volsci"));
    f.invia(QEvent::KeyRelease, Qt::Key_Down, false);
    QCOMPARE(f.tag(), QStringLiteral("Castrocielo"));
    QCOMPARE(f.Text3->text(), QStringLiteral("C340"));
}

void TestCompletamentoQt::camminoDopoSeekSenzaRiga()
{
    Finestra f(percorso_);
    QTest::keyClicks(f.Text1, QStringLiteral("zz")); // "Zungri", then "Zz"
    QCOMPARE(f.Text1->text(), QStringLiteral("Zz"));
    QCOMPARE(f.colore(), ColoreInput::Nero);
    QCOMPARE(f.Text2->text(), QStringLiteral("VV"));
    QCOMPARE(f.Text3->text(), QStringLiteral("M204"));

    for (Qt::Key tasto : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
        f.tasto(tasto);
        QCOMPARE(f.Text1->text(), QStringLiteral("Zz"));
        QCOMPARE(f.Text2->text(), QStringLiteral("VV"));
        QCOMPARE(f.Text3->text(), QStringLiteral("M204"));
        QCOMPARE(f.colore(), ColoreInput::Nero);
        QCOMPARE(f.tag(), QStringLiteral("Zz"));
    }
    QCOMPARE(f.avvisi.eventi, QStringList());
}

void TestCompletamentoQt::catalogoNonAperto()
{
    Finestra f{QString()};
    QTest::keyClicks(f.Text1, QStringLiteral("ro"));
    const QString fallimento = QStringLiteral("FasMsg: 91 Catalogo dei comuni non aperto.");
    QCOMPARE(f.avvisi.eventi, QStringList({fallimento, fallimento}));
    QCOMPARE(f.colore(), ColoreInput::Predefinito);
    QCOMPARE(f.tag(), QString());

    f.avvisi.eventi.clear();
    f.Text1->setCursorPosition(0);
    f.invia(QEvent::KeyPress, Qt::Key_Down, false);
    QCOMPARE(f.avvisi.eventi, QStringList());
    QCOMPARE(f.Text1->text(), QStringLiteral("ro"));
    QCOMPARE(f.Text1->cursorPosition(), 2);
    QCOMPARE(f.colore(), ColoreInput::Nero);
    QCOMPARE(f.tag(), QStringLiteral("ro"));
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
    f.avvisi.allApertura = [&](const QString &testo) {
        if (++aperti > 3) // enough to show the loop without running it for ever
            return;
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Sorvelo"), testo, QMessageBox::Ok);
        QTimer::singleShot(0, &box, [&] { QTest::keyPress(&box, tasto); });
        box.exec();
        QTest::keyRelease(f.Text1, tasto);
    };

    QTest::keyClick(f.Text1, Qt::Key_R);
    QCOMPARE(aperti, 1);
    QCOMPARE(f.avvisi.messaggi(),
             QStringList{QStringLiteral("FasMsg: 91 Catalogo dei comuni non aperto.")});

    // Typing goes on as before: the next letter runs the completion again.
    f.avvisi.allApertura = {};
    QTest::keyClick(f.Text1, Qt::Key_O);
    QCOMPARE(f.avvisi.messaggi().size(), 2);
}

QTEST_MAIN(TestCompletamentoQt)
#include "tst_completamentoqt.moc"
