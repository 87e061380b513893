#include "coloreinput.h"
#include "controlliprova.h"
#include "finestraprova.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using sorvelo::ColoreInput;
using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::FinestraProva;
using sorvelo::test::Fuoco;
using sorvelo::test::MostraAttiva;

// A whole session typed at the keyboard against the real catalogue beside the
// executable: the type-ahead completes the place, Alt+E computes the code, a
// failed request changes nothing. The window after the calculation is saved
// as the README's screenshot.
class TestSessione : public QObject
{
    Q_OBJECT

private slots:
    void sessione();
    void natoAllEstero();
    void lettereDelRegistro_data();
    void lettereDelRegistro();
    void luogoAllaDataDiNascita_data();
    void luogoAllaDataDiNascita();
    void natoDopoOggi();
    void luogoNonValidoAllaDataCorretta();
};

namespace {

// Types a text key by key; a letter beyond ASCII as the key of its capital,
// as a keyboard that has it sends it.
void Scrivi(const QString &testo)
{
    for (const QChar c : testo) {
        if (c.unicode() < 0x80)
            QTest::keyClick(Fuoco(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, Fuoco(), Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

void Tab()
{
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
}

// Every text the window shows in its boxes, and the selected sex.
QStringList Caselle(const QWidget &form)
{
    QStringList testi;
    for (const auto *casella : form.findChildren<QLineEdit *>())
        testi << casella->objectName() + '=' + casella->text();
    testi << "cboSesso=" + form.findChild<QComboBox *>("cboSesso")->currentText();
    return testi;
}

} // namespace

void TestSessione::sessione()
{
    FinestraProva f;
    QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));
    f.form->show();
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    auto *cognome = f.controllo<QLineEdit>("txtCognome");
    auto *nome = f.controllo<QLineEdit>("txtNome");
    auto *data = f.controllo<QLineEdit>("txtDataNascita");
    auto *luogo = f.controllo<QLineEdit>("Text1");
    auto *codice = f.controllo<QLineEdit>("txtCodiceFiscale");
    QCOMPARE(Fuoco(), cognome);

    Scrivi("rossi");
    Tab();
    Scrivi("mario");
    Tab();
    Scrivi("10/12/1985");
    Tab();
    QCOMPARE(f.form->ColoreDataNascita(), ColoreInput::Nero);
    QCOMPARE(Fuoco()->objectName(), QStringLiteral("cboSesso"));
    Tab();
    Scrivi("san giuliano t");
    QCOMPARE(luogo->text(), QStringLiteral("San Giuliano Terme"));
    QCOMPARE(luogo->selectedText(), QStringLiteral("erme"));
    QCOMPARE(f.controllo<QLineEdit>("Text2")->text(), QStringLiteral("PI"));
    QCOMPARE(f.controllo<QLineEdit>("Text3")->text(), QStringLiteral("A562"));

    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(codice->text(), QStringLiteral("RSSMRA85T10A562S"));
    QCOMPARE(cognome->text(), QStringLiteral("ROSSI"));
    QCOMPARE(nome->text(), QStringLiteral("MARIO"));
    QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));

    const QString schermata =
        QDir(QStringLiteral(SORVELO_CARTELLA_SCHERMATA)).filePath(QStringLiteral("screenshot.png"));
    QVERIFY(f.form->grab().save(schermata));

    // A new name in lower case and a date that does not exist: the request
    // fails on the date, and neither the name nor the code changes.
    nome->setFocus();
    nome->selectAll();
    Scrivi("luigi");
    data->setFocus();
    data->selectAll();
    Scrivi("31/02/1985");
    const QStringList prima = Caselle(*f.form);
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.avvisi.eventi,
                 (QStringList{AvvisiRegistrati::BeepSegno, "Data di nascita non valida."}));
    QCOMPARE(Caselle(*f.form), prima);
    QCOMPARE(nome->text(), QStringLiteral("luigi"));
    QCOMPARE(codice->text(), QStringLiteral("RSSMRA85T10A562S"));
    // Leaving the date box with no date in it marks it dark red.
    QCOMPARE(Fuoco(), data);
    Tab();
    QCOMPARE(f.form->ColoreDataNascita(), ColoreInput::RossoScuro);
}

// A person born abroad: the foreign state stands where a municipality would.
void TestSessione::natoAllEstero()
{
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    Scrivi("rossi");
    Tab();
    Scrivi("mario");
    Tab();
    Scrivi("12/03/1985");
    Tab();
    Tab();
    Scrivi("francia");
    QCOMPARE(f.controllo<QLineEdit>("Text1")->text(), QStringLiteral("Francia"));
    QCOMPARE(f.controllo<QLineEdit>("Text2")->text(), QStringLiteral("EE"));
    QCOMPARE(f.controllo<QLineEdit>("Text3")->text(), QStringLiteral("Z110"));
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(),
                 QStringLiteral("RSSMRA85C12Z110Q"));
    QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));
}

// Accented letters typed in surname and name count as the tax registry
// reads them; the boxes show them upper-cased, accents kept.
void TestSessione::lettereDelRegistro_data()
{
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("maiuscoli");

    QTest::newRow("grave accents") << "Fò"
                                   << "Noè"
                                   << "12/03/1985"
                                   << "M"
                                   << "roma"
                                   << "FOXNOE85C12H501F"
                                   << "FÒ NOÈ";
    QTest::newRow("diaeresis and cedilla") << "Öz"
                                           << "Çelik"
                                           << "05/01/1990"
                                           << "F"
                                           << "milano"
                                           << "ZOECLK90A45F205U"
                                           << "ÖZ ÇELIK";
}

void TestSessione::lettereDelRegistro()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, data);
    QFETCH(QString, sesso);
    QFETCH(QString, luogo);
    QFETCH(QString, codice);
    QFETCH(QString, maiuscoli);

    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    Scrivi(cognome);
    Tab();
    Scrivi(nome);
    Tab();
    Scrivi(data);
    Tab();
    Scrivi(sesso);
    QCOMPARE(f.controllo<QComboBox>("cboSesso")->currentText(), sesso);
    Tab();
    Scrivi(luogo);
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(), codice);
    QCOMPARE(f.controllo<QLineEdit>("txtCognome")->text() + ' ' +
                 f.controllo<QLineEdit>("txtNome")->text(),
             maiuscoli);
    QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));
}

void TestSessione::luogoAllaDataDiNascita_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("luogo"); // empty: not offered, the text turns dark red
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QDate>("oggi");

    const QDate oggi(2026, 12, 15);
    QTest::newRow("born in 1980: Alano di Piave") << "01/01/1980"
                                                  << "alano"
                                                  << "Alano di Piave"
                                                  << "A121" << oggi;
    QTest::newRow("born after the merger: Alano di Piave is gone")
        << "01/02/2024"
        << "alano" << QString() << QString() << oggi;
    QTest::newRow("born after the merger: Setteville") << "01/02/2024"
                                                       << "settev"
                                                       << "Setteville"
                                                       << "M437" << oggi;
    // The full history of the municipalities, and its order.
    QTest::newRow("born in 1960: Oristano, in the province of Cagliari then") << "12/03/1960"
                                                                              << "orist"
                                                                              << "Oristano"
                                                                              << "G113" << oggi;
    QTest::newRow("born in 1980: Lonato, before it took another code") << "12/03/1980"
                                                                       << "lonato"
                                                                       << "Lonato"
                                                                       << "E667" << oggi;
    QTest::newRow("born in 2010: Lonato del Garda") << "12/03/2010"
                                                    << "lonato"
                                                    << "Lonato del Garda"
                                                    << "M312" << oggi;
    QTest::newRow("the last day of Alano di Piave") << "21/01/2024"
                                                    << "alano"
                                                    << "Alano di Piave"
                                                    << "A121" << oggi;
    QTest::newRow("the day after: Alano di Piave is gone")
        << "22/01/2024"
        << "alano" << QString() << QString() << oggi;
    QTest::newRow("a name given since 2020") << "01/01/2024"
                                             << "popoli t"
                                             << "Popoli Terme"
                                             << "G878" << oggi;
    QTest::newRow("the earlier name of the same code") << "01/01/1990"
                                                       << "popoli"
                                                       << "Popoli"
                                                       << "G878" << oggi;
    QTest::newRow("typed without its accent: Nardò, not Nardodipace")
        << "01/01/1990"
        << "nardo" << QString::fromUtf8("Nardò") << "F842" << oggi;
    QTest::newRow("typed without its accent: the state Perù, not Perugia")
        << "01/01/1990"
        << "peru" << QString::fromUtf8("Perù") << "Z611" << oggi;
    QTest::newRow("typed as it is: Paterno, before Paternò") << "01/01/1990"
                                                             << "paterno"
                                                             << "Paterno"
                                                             << "M269" << oggi;
    QTest::newRow("born in 1985: Abbadia Cerreto, not the ceased Abbadia Alpina")
        << "03/03/1985"
        << "abbadia"
        << "Abbadia Cerreto"
        << "A004" << oggi;
    // A place of two languages under its other name.
    QTest::newRow("German: Bozen, the code of Bolzano") << "01/01/1980"
                                                        << "bozen"
                                                        << "Bozen"
                                                        << "A952" << oggi;
    QTest::newRow("German with its sharp s")
        << "01/01/1980"
        << "eppan" << QString::fromUtf8("Eppan an der Weinstraße") << "A332" << oggi;
    QTest::newRow("French: Aoste, after Aosta") << "01/01/1980"
                                                << "aoste"
                                                << "Aoste"
                                                << "A326" << oggi;
    QTest::newRow("no date: the places of today") << ""
                                                  << "alano" << QString() << QString() << oggi;
    QTest::newRow("not a date: the places of today") << "31/02/1980"
                                                     << "settev"
                                                     << "Setteville"
                                                     << "M437" << oggi;
    // A date after the clock's day is no date: the places of that day.
    QTest::newRow("born after today: the places of today") << "01/02/2024"
                                                           << "alano"
                                                           << "Alano di Piave"
                                                           << "A121" << QDate(2000, 1, 1);
}

// The place box seeks the places valid on the date typed in the date box, or
// today (the clock's day) when the box holds no date.
void TestSessione::luogoAllaDataDiNascita()
{
    QFETCH(QString, data);
    QFETCH(QString, digitato);
    QFETCH(QString, luogo);
    QFETCH(QString, codice);
    QFETCH(QDate, oggi);

    FinestraProva f(sorvelo::Catalogo::PercorsoPredefinito(), oggi);
    QVERIFY(MostraAttiva(*f.form));
    f.controllo<QLineEdit>("txtDataNascita")->setText(data);
    auto *text1 = f.controllo<QLineEdit>("Text1");
    text1->setFocus();
    Scrivi(digitato);
    if (luogo.isEmpty()) {
        QCOMPARE(f.form->ColoreLuogo(), ColoreInput::RossoScuro);
        QVERIFY(f.avvisi.messaggi().contains(QStringLiteral("Comune non in elenco")));
        QCOMPARE(f.controllo<QLineEdit>("Text3")->text(), QString());
    } else {
        QCOMPARE(text1->text(), luogo);
        QCOMPARE(f.controllo<QLineEdit>("Text3")->text(), codice);
        QCOMPARE(f.form->ColoreLuogo(), ColoreInput::Nero);
        QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));
    }
}

// Nobody is born after today: the date box turns dark red and the request is
// refused as for a text that is no date; today itself is a date.
void TestSessione::natoDopoOggi()
{
    FinestraProva f; // today is 15 December 2026
    QVERIFY(MostraAttiva(*f.form));
    auto *data = f.controllo<QLineEdit>("txtDataNascita");
    Scrivi("rossi");
    Tab();
    Scrivi("mario");
    Tab();
    Scrivi("16/12/2026");
    Tab();
    QCOMPARE(f.form->ColoreDataNascita(), ColoreInput::RossoScuro);
    Tab();
    Scrivi("roma");
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.avvisi.eventi,
                 (QStringList{AvvisiRegistrati::BeepSegno, "Data di nascita non valida."}));
    QCOMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(), QString());

    f.avvisi.eventi.clear();
    data->setFocus();
    data->selectAll();
    Scrivi("15/12/2026");
    Tab();
    QCOMPARE(f.form->ColoreDataNascita(), ColoreInput::Nero);
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(),
                 QStringLiteral("RSSMRA26T15H501N"));
}

// The place completed for one date, then the date corrected to a day after the
// place ceased: Elabora refuses with one message naming both, changes no box
// and puts the focus in the place box, instead of a code for a birth in a
// municipality that no longer existed.
void TestSessione::luogoNonValidoAllaDataCorretta()
{
    FinestraProva f;
    QVERIFY(MostraAttiva(*f.form));
    Scrivi("neri");
    Tab();
    Scrivi("luca");
    Tab();
    Scrivi("15/06/1980");
    Tab();
    Tab();
    Scrivi("alano");
    auto *text1 = f.controllo<QLineEdit>("Text1");
    QCOMPARE(text1->text(), QStringLiteral("Alano di Piave"));
    QCOMPARE(f.controllo<QLineEdit>("Text3")->text(), QStringLiteral("A121"));

    auto *data = f.controllo<QLineEdit>("txtDataNascita");
    data->setFocus();
    data->selectAll();
    Scrivi("15/06/2025");
    const QStringList prima = Caselle(*f.form);
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(
        f.avvisi.eventi,
        (QStringList{
            AvvisiRegistrati::BeepSegno,
            QString::fromUtf8("Alano di Piave non è un luogo di nascita valido il 15/06/2025.")}));
    QCOMPARE(Caselle(*f.form), prima);
    QCOMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(), QString());
    QCOMPARE(Fuoco(), text1);

    // Back to the date it was valid on: the code is computed.
    data->setFocus();
    data->selectAll();
    Scrivi("15/06/1980");
    f.avvisi.eventi.clear();
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(),
                 QStringLiteral("NRELCU80H15A121E"));
    QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));
}

QTEST_MAIN(TestSessione)
#include "tst_sessione.moc"
