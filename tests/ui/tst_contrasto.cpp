#include "controlliprova.h"
#include "finestraprova.h"
#include "frmelenco.h"
#include "frminformazionisu.h"
#include "frmverifica.h"
#include "informazionisu.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

using sorvelo::InformazioniSu;
using sorvelo::test::FinestraProva;
using sorvelo::test::Fuoco;
using sorvelo::test::MostraAttiva;

// Every text of every window is readable on a light and on a dark desktop.
// Each window is drawn under the default palette, under a dark one and under
// a probe palette whose every colour differs from theirs. A text whose colour
// and background come out the same under all three is the window's own design
// and stays as it is; any other text must reach a contrast ratio of 4.5:1
// with its background under the light and the dark palette (the WCAG AA
// figure). As in WCAG, the text of a disabled control is not held to it.
class TestContrasto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void contrasto_data();
    void contrasto();
    void schermataScura();

private:
    QPalette iniziale; // the default palette: a light desktop
};

namespace {

// A dark desktop: light text on dark grey windows, boxes and buttons.
QPalette TavolozzaScura()
{
    QPalette p;
    const QColor finestra(53, 53, 53), base(35, 35, 35), testo(225, 225, 225);
    const QColor spento(128, 128, 128), evidenza(42, 130, 218);
    for (const auto gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool attivo = gruppo != QPalette::Disabled;
        p.setColor(gruppo, QPalette::Window, finestra);
        p.setColor(gruppo, QPalette::WindowText, attivo ? testo : spento);
        p.setColor(gruppo, QPalette::Base, base);
        p.setColor(gruppo, QPalette::AlternateBase, finestra);
        p.setColor(gruppo, QPalette::Text, attivo ? testo : spento);
        p.setColor(gruppo, QPalette::PlaceholderText, spento);
        p.setColor(gruppo, QPalette::Button, finestra);
        p.setColor(gruppo, QPalette::ButtonText, attivo ? testo : spento);
        p.setColor(gruppo, QPalette::BrightText, Qt::red);
        p.setColor(gruppo, QPalette::Highlight, attivo ? evidenza : spento);
        p.setColor(gruppo, QPalette::HighlightedText, Qt::white);
        p.setColor(gruppo, QPalette::ToolTipBase, finestra);
        p.setColor(gruppo, QPalette::ToolTipText, testo);
        p.setColor(gruppo, QPalette::Light, QColor(90, 90, 90));
        p.setColor(gruppo, QPalette::Midlight, QColor(70, 70, 70));
        p.setColor(gruppo, QPalette::Mid, QColor(45, 45, 45));
        p.setColor(gruppo, QPalette::Dark, QColor(25, 25, 25));
        p.setColor(gruppo, QPalette::Shadow, Qt::black);
        p.setColor(gruppo, QPalette::Link, evidenza);
    }
    return p;
}

// A palette in colours no desktop uses, each role its own: a colour that comes
// out the same under it as under the other two is not the palette's.
QPalette TavolozzaSonda()
{
    QPalette p;
    for (int ruolo = 0; ruolo < QPalette::NColorRoles; ++ruolo)
        p.setColor(QPalette::ColorRole(ruolo), QColor::fromHsv(ruolo * 17 % 360, 160, 170));
    return p;
}

// WCAG relative luminance and contrast ratio.
double Luminanza(const QColor &c)
{
    const auto lineare = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineare(c.red()) + 0.7152 * lineare(c.green()) + 0.0722 * lineare(c.blue());
}

double Contrasto(const QColor &a, const QColor &b)
{
    const double la = Luminanza(a), lb = Luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text as drawn: its colour, and the colour most of its control's area is
// painted in, which is what the text lies on.
struct Coppia
{
    QColor testo;
    QColor fondo;
    bool disabilitato = false;
    bool operator==(const Coppia &) const = default;
};

QColor ColorePrevalente(const QImage &immagine, const QRect &area)
{
    QHash<QRgb, int> conteggi;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++conteggi[immagine.pixel(x, y) | 0xFF000000];
    QRgb prevalente = 0;
    int massimo = -1;
    for (auto i = conteggi.cbegin(); i != conteggi.cend(); ++i)
        if (i.value() > massimo || (i.value() == massimo && i.key() < prevalente)) {
            massimo = i.value();
            prevalente = i.key();
        }
    return QColor::fromRgb(prevalente);
}

// Each text the window shows, by the objectName of its control.
std::map<QString, Coppia> Coppie(QWidget &finestra)
{
    const QImage immagine = finestra.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scala = immagine.devicePixelRatio();
    std::map<QString, Coppia> coppie;
    for (QWidget *w : finestra.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&finestra))
            continue;
        QPalette::ColorRole ruolo;
        int cornice = 0; // the frame around the area the text lies on
        if (auto *e = qobject_cast<QLabel *>(w)) {
            if (e->text().isEmpty())
                continue;
            ruolo = e->foregroundRole();
        } else if (auto *c = qobject_cast<QLineEdit *>(w)) {
            if (c->text().isEmpty())
                continue;
            ruolo = QPalette::Text;
            cornice = 3;
        } else if (qobject_cast<QPushButton *>(w) || qobject_cast<QComboBox *>(w)) {
            ruolo = QPalette::ButtonText;
            cornice = 3;
        } else {
            continue;
        }
        const QPalette::ColorGroup gruppo = !w->isEnabled()       ? QPalette::Disabled
                                            : w->isActiveWindow() ? QPalette::Active
                                                                  : QPalette::Inactive;
        const QRect posto = QRect(w->mapTo(&finestra, QPoint()), w->size())
                                .adjusted(cornice, cornice, -cornice, -cornice);
        const QRect area(QPoint(qRound(posto.left() * scala), qRound(posto.top() * scala)),
                         QPoint(qRound((posto.right() + 1) * scala) - 1,
                                qRound((posto.bottom() + 1) * scala) - 1));
        coppie[w->objectName()] = {w->palette().color(gruppo, ruolo).toRgb(),
                                   ColorePrevalente(immagine, area & immagine.rect()),
                                   !w->isEnabled()};
    }
    return coppie;
}

void Scrivi(const QString &testo)
{
    QTest::keyClicks(Fuoco(), testo);
}

void Tab()
{
    QTest::keyClick(Fuoco(), Qt::Key_Tab);
}

// The main window in one of the states its colours change with: the boxes as
// typed, before any check; after a whole calculation (date and place accepted,
// in black); with a date and a place refused (dark red).
void Prepara(FinestraProva &f, const QString &stato)
{
    QVERIFY(MostraAttiva(*f.form));
    Scrivi("rossi");
    Tab();
    Scrivi("mario");
    Tab();
    if (stato == "digitate") {
        Scrivi("12/03/1985");
        f.controllo<QLineEdit>("Text1")->setText("Roma");
        return;
    }
    Scrivi(stato == "accettate" ? "12/03/1985" : "31/02/1985");
    Tab();
    Tab();
    Scrivi(stato == "accettate" ? "roma" : "qqq");
    if (stato == "accettate") {
        QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(f.controllo<QLineEdit>("txtCodiceFiscale")->text(),
                     QStringLiteral("RSSMRA85C12H501J"));
    }
}

} // namespace

void TestContrasto::initTestCase()
{
    iniziale = QApplication::palette();
}

void TestContrasto::cleanup()
{
    QApplication::setPalette(iniziale);
    sorvelo::test::EliminaChiuse();
}

void TestContrasto::contrasto_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("stato");

    QTest::newRow("main window, boxes as typed") << "Form1"
                                                 << "digitate";
    QTest::newRow("main window, date and place accepted") << "Form1"
                                                          << "accettate";
    QTest::newRow("main window, date and place refused") << "Form1"
                                                         << "rifiutate";
    QTest::newRow("About window") << "frmInformazioniSu"
                                  << "";
    // The verification window shows what a code says, and its answer in
    // colour: a valid code, and one whose check letter is wrong.
    QTest::newRow("verification window, valid code") << "frmVerifica"
                                                     << "RSSMRA85C12H501J";
    QTest::newRow("verification window, code not valid") << "frmVerifica"
                                                         << "RSSMRA85C12H501K";
    // The list window after a run: its columns, first rows, progress,
    // summary and rows with a reason all shown.
    QTest::newRow("list window, after a run") << "frmElenco"
                                              << "";
}

void TestContrasto::contrasto()
{
    QFETCH(QString, finestra);
    QFETCH(QString, stato);

    const QPalette tavolozze[] = {iniziale, TavolozzaScura(), TavolozzaSonda()};
    std::map<QString, Coppia> coppie[3];
    for (int i = 0; i < 3; ++i) {
        QApplication::setPalette(tavolozze[i]);
        if (finestra == "Form1") {
            FinestraProva f;
            Prepara(f, stato);
            coppie[i] = Coppie(*f.form);
        } else if (finestra == "frmVerifica") {
            sorvelo::test::AvvisiRegistrati avvisi;
            sorvelo::test::OrologioFisso orologio;
            sorvelo::frmVerifica verifica({.avvisi = avvisi, .orologio = orologio});
            QVERIFY(MostraAttiva(verifica));
            Scrivi(stato);
            QCOMPARE(avvisi.eventi, QStringList());
            coppie[i] = Coppie(verifica);
        } else if (finestra == "frmElenco") {
            sorvelo::test::AvvisiRegistrati avvisi;
            sorvelo::test::OrologioFisso orologio;
            sorvelo::frmElenco elenco({.avvisi = avvisi, .orologio = orologio});
            QVERIFY(MostraAttiva(elenco));
            QTemporaryDir cartella;
            QFile file(cartella.filePath("elenco.csv"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("cognome;nome;data_nascita;sesso;luogo\n"
                       "Rossi;Mario;12/03/1985;M;Roma\nBianchi;Anna;01/01/1990;F;Atlantide\n");
            file.close();
            elenco.ApriFile(file.fileName());
            elenco.findChild<QPushButton *>("cmdElabora")->click();
            QTRY_VERIFY(elenco.findChild<QPushButton *>("cmdSalva")->isEnabled());
            QCOMPARE(avvisi.eventi, QStringList());
            coppie[i] = Coppie(elenco);
        } else {
            sorvelo::test::OrologioFisso orologio;
            InformazioniSu informazioni(orologio);
            informazioni.Mostra();
            QVERIFY(QTest::qWaitForWindowActive(informazioni.Finestra()));
            coppie[i] = Coppie(*informazioni.Finestra());
        }
        QApplication::setPalette(iniziale);
    }

    QCOMPARE(coppie[0].size(), coppie[1].size());
    QCOMPARE(coppie[0].size(), coppie[2].size());
    QVERIFY(coppie[0].size() >= 3);
    QStringList illeggibili;
    for (const auto &[nome, coppia] : coppie[0]) {
        const Coppia scura = coppie[1].at(nome);
        if (coppia == scura && coppia == coppie[2].at(nome))
            continue; // both colours are the window's own
        if (coppia.disabilitato)
            continue;
        for (const Coppia &c : {coppia, scura}) {
            const double rapporto = Contrasto(c.testo, c.fondo);
            if (rapporto < 4.5)
                illeggibili << QStringLiteral("%1: %2 on %3, %4:1")
                                   .arg(nome, c.testo.name(), c.fondo.name())
                                   .arg(rapporto, 0, 'f', 2);
        }
    }
    QVERIFY2(illeggibili.isEmpty(), qPrintable(illeggibili.join(QStringLiteral("; "))));
}

// The main window after a calculation on a dark desktop, for the README
// (docs/screenshot-scuro.png).
void TestContrasto::schermataScura()
{
    QApplication::setPalette(TavolozzaScura());
    FinestraProva f;
    Prepara(f, "accettate");
    const QString schermata = QDir(QStringLiteral(SORVELO_CARTELLA_SCHERMATA))
                                  .filePath(QStringLiteral("screenshot-scuro.png"));
    QVERIFY(f.form->grab().save(schermata));
}

QTEST_MAIN(TestContrasto)
#include "tst_contrasto.moc"
