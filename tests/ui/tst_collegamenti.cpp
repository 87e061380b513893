/*
 * Follows a link from a click on a caption label to the address handed to the desktop. TestoPosta
 * builds the mail target, ApriCollegamento turns a target into a URL, and the labels of the main
 * window put the two to use. Qt Test runs a slot once for each row of the slot with the same name
 * plus _data. A test that expects addresses creates its RegistroCollegamenti before anything is
 * opened, since its checks read what that object collected; the last test creates none, so that
 * the opening can fail.
 */
#include "appinfo.h"
#include "collegamenti.h"
#include "controlliprova.h"
#include "etichettacliccabile.h"
#include "finestraprova.h"
#include "registrocollegamenti.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using sorvelo::ApriCollegamento;
using sorvelo::TestoPosta;
using sorvelo::test::FinestraProva;
using sorvelo::test::MostraAttiva;
using sorvelo::test::RegistroCollegamenti;

// The web site and mail links of the main window, and the routine that hands
// their targets to the desktop. The desktop's browser and mail program are
// replaced by a recorder.
class TestCollegamenti : public QObject
{
    Q_OBJECT

private slots:
    void testoPosta_data();
    void testoPosta();
    void apriCollegamento_data();
    void apriCollegamento();
    void etichette_data();
    void etichette();
    void didascaliaAlClic();
    void aperturaFallita();
};

namespace {

// Serves both as input for the mail targets and as the caption expected on lblIndirizzo, so it
// must equal the address the window shows.
const QString Posta = QStringLiteral("bertaldo@sorvelo.example");

} // namespace

void TestCollegamenti::testoPosta_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("testo");

    QTest::newRow("1.3.2") << 1 << 3 << 2
                           << "mailto:bertaldo@sorvelo.example?SUBJECT=Sorvelo - vers.1.3.2";
    // A revision of 10 must come out whole after "1.3.", neither cut to one digit nor padded.
    QTest::newRow("two-digit revision")
        << 1 << 3 << 10 << "mailto:bertaldo@sorvelo.example?SUBJECT=Sorvelo - vers.1.3.10";
}

void TestCollegamenti::testoPosta()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, testo);
    // The columns are int so that plain literals can be streamed into them. The casts narrow the
    // values, so a row must stay within 0 to 65535 or its number would wrap.
    QCOMPARE(TestoPosta(Posta, quint16(major), quint16(minor), quint16(revision)), testo);
}

void TestCollegamenti::apriCollegamento_data()
{
    QTest::addColumn<QString>("destinazione");
    QTest::addColumn<QString>("aperto"); // what reaches the desktop

    QTest::newRow("bare host") << "www.sorvelo.example"
                               << "http://www.sorvelo.example";
    QTest::newRow("mail") << "mailto:bertaldo@sorvelo.example?SUBJECT=Sorvelo - vers.1.3.2"
                          << "mailto:bertaldo@sorvelo.example?SUBJECT=Sorvelo - vers.1.3.2";
    QTest::newRow("donation") << "http://www.sorvelo.example/donazione-programmi/"
                              << "http://www.sorvelo.example/donazione-programmi/";
    QTest::newRow("https") << "https://www.sorvelo.example/"
                           << "https://www.sorvelo.example/";
}

void TestCollegamenti::apriCollegamento()
{
    QFETCH(QString, destinazione);
    QFETCH(QString, aperto);
    RegistroCollegamenti registro;
    QWidget finestra;
    ApriCollegamento(&finestra, destinazione);
    // A null parent must open the same address, which is why two equal entries are expected.
    ApriCollegamento(nullptr, destinazione);
    QCOMPARE(registro.aperti, (QList<QUrl>{QUrl(aperto), QUrl(aperto)}));
    // The check above compares parsed URLs; this one also fixes the readable text, in which the
    // spaces of the mail subject appear as spaces and not as %20.
    QCOMPARE(registro.aperti.first().toString(), aperto);
}

void TestCollegamenti::etichette_data()
{
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("aperto");

    // The caption goes out unchanged; the desktop takes the bare host for a
    // web address.
    QTest::newRow("lblSito") << "lblSito"
                             << "www.sorvelo.example"
                             << "http://www.sorvelo.example";
    // The version comes from AppInfo, so this row follows a version change by itself. Each arg()
    // fills the lowest marker still left, so the calls must keep this order.
    QTest::newRow("lblIndirizzo") << "lblIndirizzo" << Posta
                                  << QStringLiteral("mailto:%1?SUBJECT=Sorvelo - vers.%2.%3.%4")
                                         .arg(Posta)
                                         .arg(sorvelo::AppInfo::Major)
                                         .arg(sorvelo::AppInfo::Minor)
                                         .arg(sorvelo::AppInfo::Revision);
}

void TestCollegamenti::etichette()
{
    QFETCH(QString, etichetta);
    QFETCH(QString, didascalia);
    QFETCH(QString, aperto);
    RegistroCollegamenti registro;
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    auto *e = f.controllo<sorvelo::EtichettaCliccabile>(qPrintable(etichetta));
    QCOMPARE(e->text(), didascalia);
    QTest::mouseClick(e, Qt::LeftButton);
    // A failed QCOMPARE returns from the test, so first() is not reached on an empty list.
    QCOMPARE(registro.aperti.size(), 1);
    QCOMPARE(registro.aperti.first().toString(), aperto);
    QVERIFY(f.avvisi.eventi.isEmpty());
    QCOMPARE(f.terminazioni, 0);
}

// Each handler reads the caption when it runs.
void TestCollegamenti::didascaliaAlClic()
{
    RegistroCollegamenti registro;
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    // Both captions change after the window is built and shown; targets stored at construction
    // would still lead to the old addresses.
    f.form->lblSito()->setText("www.altro.example");
    f.form->lblIndirizzo()->setText("altro@altro.example");
    QTest::mouseClick(f.form->lblSito(), Qt::LeftButton);
    QTest::mouseClick(f.form->lblIndirizzo(), Qt::LeftButton);
    QCOMPARE(registro.aperti,
             (QList<QUrl>{QUrl("http://www.altro.example"),
                          QUrl::fromUserInput(TestoPosta("altro@altro.example"))}));
}

void TestCollegamenti::aperturaFallita()
{
    // No program takes the addresses: the desktop refuses them, and nothing
    // shows it.
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    // Taken after activation and before the clicks, so that a window left open by a failed opening
    // shows up as a difference.
    const QWidgetList finestre = QApplication::topLevelWidgets();
    QWidget *fuoco = QApplication::focusWidget();
    QTest::mouseClick(f.form->lblSito(), Qt::LeftButton);
    QTest::mouseClick(f.form->lblIndirizzo(), Qt::LeftButton);
    QCOMPARE(QApplication::topLevelWidgets(), finestre);
    QCOMPARE(QApplication::activeWindow(), f.form.get());
    QCOMPARE(QApplication::focusWidget(), fuoco);
    QVERIFY(f.avvisi.eventi.isEmpty());
    QCOMPARE(f.terminazioni, 0);
    // Still usable: typing reaches the focused box.
    QTest::keyClicks(fuoco, "rossi");
    QCOMPARE(f.controllo<QLineEdit>("txtCognome")->text(), QStringLiteral("rossi"));
}

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included after the class;
// without it the meta-object code would be missing at link time.
QTEST_MAIN(TestCollegamenti)
#include "tst_collegamenti.moc"
