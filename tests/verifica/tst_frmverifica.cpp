#include "avvisiregistrati.h"
#include "cataloghiprova.h"
#include "controlliprova.h"
#include "frmverifica.h"
#include "orologiofisso.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace sorvelo;
using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::Fuoco;
using sorvelo::test::MostraAttiva;
using sorvelo::test::OrologioFisso;

namespace {

// Places that show each answer about today: still there, a foreign state,
// ceased (Alano di Piave), renamed under the same code, moved to a new
// province, created after the years a code may mean (Novella).
const QList<RigaComune> &Luoghi()
{
    static const QList<RigaComune> righe{
        {"Roma", "RM", "H501", "1884-09-11", ""},
        {"Francia", "EE", "Z110", "", ""},
        {"Alano di Piave", "BL", "A121", "1867-04-12", "2024-01-22"},
        {"Vecchiano di Sopra", "PI", "L998", "1861-03-17", "1990-12-31"},
        {"Borgonuovo", "PI", "L998", "1991-01-01", ""},
        {"Castelnuovo", "FO", "C001", "1861-03-17", "1992-03-05"},
        {"Castelnuovo", "RN", "C001", "1992-03-06", ""},
        {"Novella", "TN", "M430", "2020-01-01", ""},
    };
    return righe;
}

// The window with recorded messages and a fixed day.
struct Finestra
{
    explicit Finestra(const QString &percorso)
        : finestra(DipendenzeVerifica{
              .avvisi = avvisi, .orologio = orologio, .percorsoCatalogo = percorso})
    {
    }

    template <class T>
    T *controllo(const char *nome) const
    {
        T *c = finestra.findChild<T *>(QLatin1String(nome));
        if (!c)
            qFatal("no control %s", nome);
        return c;
    }

    // What the window shows below the box, a value per row ("" for a hidden
    // row), and the copy button's state.
    QStringList Mostrato() const
    {
        QStringList testi;
        for (const char *nome :
             {"lblEsito", "lblFormaNormale", "lblSesso", "lblDataNascita", "lblLuogo", "lblOggi"}) {
            const QLabel *valore = controllo<QLabel>(nome);
            const QString didascalia = QLatin1String(nome) + QStringLiteral("Didascalia");
            const bool visibile = !valore->isHidden();
            if (visibile != !finestra.findChild<QLabel *>(didascalia)->isHidden())
                testi << QStringLiteral("<caption and value differ: %1>").arg(nome);
            testi << (visibile ? valore->text() : QString());
        }
        testi << (controllo<QPushButton>("cmdCopia")->isEnabled() ? "copia" : "");
        return testi;
    }

    AvvisiRegistrati avvisi;
    OrologioFisso orologio{QDate(2026, 12, 15)};
    frmVerifica finestra;
};

} // namespace

class TestFrmVerifica : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void codici_data();
    void codici();
    void dueSecoliInUnaRiga();
    void copia();
    void tastiera();
    void senzaCatalogo();
    void schermata();

private:
    QTemporaryDir cartella_;
    QString catalogo_;
};

void TestFrmVerifica::initTestCase()
{
    QVERIFY(cartella_.isValid());
    catalogo_ = cartella_.filePath(QStringLiteral("Comuni.mdb"));
    QVERIFY(test::ScriviCatalogoProva(catalogo_, Luoghi()));
}

void TestFrmVerifica::codici_data()
{
    QTest::addColumn<QString>("codice");
    // Verdict, normal form, sex, date of birth, place, the place today, copy.
    QTest::addColumn<QStringList>("mostrato");

    const QStringList roma{"Codice valido", "",     "maschile", "12 marzo 1985", "Roma (RM)",
                           "esiste ancora", "copia"};
    QTest::newRow("valid") << "RSSMRA85C12H501J" << roma;
    QTest::newRow("pasted in groups, lower case") << " rss mra 85c12 h501j " << roma;
    QTest::newRow("omocode") << "RSSMRAURCMNHRLMQ"
                             << QStringList{"Codice valido", "RSSMRA85C12H501J", "maschile",
                                            "12 marzo 1985", "Roma (RM)",        "esiste ancora",
                                            "copia"};
    QTest::newRow("woman born abroad")
        << "XXXXXX90A45Z110C"
        << QStringList{
               "Codice valido", "",     "femminile", "5 gennaio 1990", "Francia (Stato estero)",
               "esiste ancora", "copia"};
    QTest::newRow("ceased place") << "XXXXXX80H15A121O"
                                  << QStringList{"Codice valido",
                                                 "",
                                                 "maschile",
                                                 "15 giugno 1980",
                                                 "Alano di Piave (BL)",
                                                 "non esiste più (valido fino al 22 gennaio 2024)",
                                                 "copia"};
    QTest::newRow("renamed place") << "XXXXXX80A01L998Q"
                                   << QStringList{"Codice valido",
                                                  "",
                                                  "maschile",
                                                  "1 gennaio 1980",
                                                  "Vecchiano di Sopra (PI)",
                                                  "si chiama Borgonuovo (PI)",
                                                  "copia"};
    QTest::newRow("place in a new province") << "XXXXXX80A01C001L"
                                             << QStringList{"Codice valido",
                                                            "",
                                                            "maschile",
                                                            "1 gennaio 1980",
                                                            "Castelnuovo (FO)",
                                                            "esiste ancora, in provincia di RN",
                                                            "copia"};

    const auto rifiuto = [](const char *motivo) {
        return QStringList{QStringLiteral("Codice non valido: ") + QString::fromUtf8(motivo),
                           "",
                           "",
                           "",
                           "",
                           "",
                           ""};
    };
    QTest::newRow("empty") << "" << QStringList{"", "", "", "", "", "", ""};
    QTest::newRow("blanks only") << "  \t " << QStringList{"", "", "", "", "", "", ""};
    QTest::newRow("too short") << "RSSMRA85C12H501"
                               << rifiuto("lunghezza di 15 caratteri invece di 16");
    QTest::newRow("digit for a letter")
        << "1SSMRA85C12H501J" << rifiuto("carattere non valido in posizione 1");
    QTest::newRow("check letter") << "RSSMRA85C12H501K"
                                  << rifiuto("carattere di controllo errato (atteso J)");
    QTest::newRow("month") << "XXXXXX85Z12H501J" << rifiuto("mese non valido");
    QTest::newRow("day") << "XXXXXX85C32H501T" << rifiuto("giorno non valido");
    QTest::newRow("unknown place") << "XXXXXX85C12Z999V" << rifiuto("luogo sconosciuto");
    QTest::newRow("place not yet there")
        << "XXXXXX19A01M430X" << rifiuto("luogo non valido alla data di nascita");
}

// Typed one key at a time, as a person does: each key changes the verdict, and
// the last one leaves what the whole code says.
void TestFrmVerifica::codici()
{
    QFETCH(QString, codice);
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    QTest::keyClicks(Fuoco(), codice);
    QTEST(f.Mostrato(), "mostrato");
    QVERIFY(f.avvisi.eventi.isEmpty());
}

// The longest date of birth of a code of two centuries, a woman's of 30
// September, fits the one line its row has.
void TestFrmVerifica::dueSecoliInUnaRiga()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    QTest::keyClicks(Fuoco(), QStringLiteral("RSSMRA25P70H501V"));
    const QLabel *data = f.controllo<QLabel>("lblDataNascita");
    QCOMPARE(data->text(), QStringLiteral("30 settembre 2025 o 30 settembre 1925"));
    QVERIFY2(data->fontMetrics().horizontalAdvance(data->text()) <= data->contentsRect().width(),
             qPrintable(QString::number(data->contentsRect().width())));
}

// A code pasted with blanks of any kind; the button copies its normal form.
void TestFrmVerifica::copia()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    auto *casella = f.controllo<QLineEdit>("txtCodice");
    // As copied from a page: a tab between the groups, a line end after them.
    QGuiApplication::clipboard()->setText(QStringLiteral("rssmra\tur cmnhrlmq\n"));
    QTest::keyClick(casella, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(casella->text().startsWith(QStringLiteral("rssmra")));
    QCOMPARE(f.Mostrato().mid(0, 2), (QStringList{"Codice valido", "RSSMRA85C12H501J"}));
    QGuiApplication::clipboard()->clear();
    // The access key clicks the button once its press has been shown.
    QTest::keyClick(Fuoco(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("RSSMRA85C12H501J"));
    QCOMPARE(Fuoco(), casella);

    // A code that does not hold has nothing to copy.
    casella->selectAll();
    QTest::keyClicks(Fuoco(), QStringLiteral("RSSMRA85C12H501K"));
    QVERIFY(!f.controllo<QPushButton>("cmdCopia")->isEnabled());
}

// The focus starts in the box; Tab goes to the two buttons and back; every
// control and every value has a name for screen readers; Enter on a button
// clicks it; Escape closes the window from anywhere.
void TestFrmVerifica::tastiera()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    auto *casella = f.controllo<QLineEdit>("txtCodice");
    auto *copia = f.controllo<QPushButton>("cmdCopia");
    auto *chiudi = f.controllo<QPushButton>("cmdChiudi");
    QCOMPARE(f.finestra.windowTitle(), QStringLiteral("Verifica codice fiscale"));
    QCOMPARE(Fuoco(), casella);

    QCOMPARE(casella->accessibleName(), QStringLiteral("Codice fiscale"));
    QVERIFY(!copia->accessibleName().isEmpty());
    QCOMPARE(chiudi->accessibleName(), QStringLiteral("Chiudi"));
    for (const char *nome :
         {"lblEsito", "lblFormaNormale", "lblSesso", "lblDataNascita", "lblLuogo", "lblOggi"})
        QVERIFY2(!f.controllo<QLabel>(nome)->accessibleName().isEmpty(), nome);

    // With nothing to copy the button is out of the round.
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
    QCOMPARE(Fuoco(), chiudi);
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
    QCOMPARE(Fuoco(), casella);

    QTest::keyClicks(Fuoco(), QStringLiteral("RSSMRA85C12H501J"));
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
    QCOMPARE(Fuoco(), copia);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Fuoco(), Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("RSSMRA85C12H501J"));
    QVERIFY(f.finestra.isVisible());
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
    QCOMPARE(Fuoco(), chiudi);
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
    QCOMPARE(Fuoco(), casella);

    // Enter in the box does nothing.
    QTest::keyClick(Fuoco(), Qt::Key_Return);
    QVERIFY(f.finestra.isVisible());
    QTest::keyClick(Fuoco(), Qt::Key_Escape);
    QVERIFY(!f.finestra.isVisible());
}

// Without a catalogue the window says so once; a code is still checked as far
// as it can be without one, and then the verdict names the failure.
void TestFrmVerifica::senzaCatalogo()
{
    Finestra f(cartella_.filePath(QStringLiteral("manca.mdb")));
    QCOMPARE(f.avvisi.messaggi().size(), 1);
    QVERIFY2(f.avvisi.messaggi().constFirst().startsWith(QStringLiteral("Errore n° 3024 ")),
             qPrintable(f.avvisi.messaggi().constFirst()));
    QVERIFY(MostraAttiva(f.finestra));
    QTest::keyClicks(Fuoco(), QStringLiteral("RSSMRA85C12H501K"));
    QCOMPARE(f.Mostrato().constFirst(),
             QStringLiteral("Codice non valido: carattere di controllo errato (atteso J)"));
    f.controllo<QLineEdit>("txtCodice")->clear();
    QTest::keyClicks(Fuoco(), QStringLiteral("RSSMRA85C12H501J"));
    QCOMPARE(f.Mostrato(),
             (QStringList{"Impossibile verificare il codice: Errore n° 91 Catalogo dei comuni "
                          "non aperto.",
                          "", "", "", "", "", ""}));
    QCOMPARE(f.avvisi.messaggi().size(), 1);
}

// An omocode pasted on the catalogue built beside the tests; the window is
// saved as the README's picture of it.
void TestFrmVerifica::schermata()
{
    Finestra f(Catalogo::PercorsoPredefinito());
    QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));
    QVERIFY(MostraAttiva(f.finestra));
    QGuiApplication::clipboard()->setText(QStringLiteral("rssmra 85t10 a56n h"));
    QTest::keyClick(Fuoco(), Qt::Key_V, Qt::ControlModifier);
    const QStringList mostrato = f.Mostrato();
    QCOMPARE(mostrato.mid(0, 2), (QStringList{"Codice valido", "RSSMRA85T10A562S"}));
    QCOMPARE(mostrato.at(4), QStringLiteral("San Giuliano Terme (PI)"));
    const QString schermata =
        QDir(QStringLiteral(SORVELO_CARTELLA_SCHERMATA)).filePath(QStringLiteral("verifica.png"));
    QVERIFY(f.finestra.grab().save(schermata));
}

QTEST_MAIN(TestFrmVerifica)
#include "tst_frmverifica.moc"
