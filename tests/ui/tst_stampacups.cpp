// Prints the main window for real: through Qt's print support to a CUPS
// scheduler started by this test, whose default queue is a cups-pdf printer.
// The PDF is rasterised with pdftoppm and the picture is checked by pixels.

#include "avvisiregistrati.h"
#include "cupsprivato.h"
#include "finestrasostituta.h"
#include "finestrastampabileqt.h"
#include "stampaform1.h"
#include "stampanteqt.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::CupsPrivato;

namespace {

const QString Messaggio = QStringLiteral("Impossibile stampare.");

// The window wired as the program wires it.
struct Prova
{
    AvvisiRegistrati avvisi;
    sorvelo::StampanteQt stampante;
    sorvelo::test::FinestraSostituta finestra;
    sorvelo::FinestraStampabileQt stampabile{finestra};
    sorvelo::StampaForm1 stampa{stampabile, stampante, avvisi};

    Prova()
    {
        QObject::connect(finestra.findChild<QPushButton *>("cmdStampa"), &QPushButton::clicked,
                         [this] { stampa.cmdStampa_Click(); });
        finestra.show();
    }
    QWidget *controllo(const char *nome) const { return finestra.findChild<QWidget *>(nome); }
    void clicStampa() { QTest::mouseClick(controllo("cmdStampa"), Qt::LeftButton); }
};

bool Scuro(QRgb c)
{
    return qGray(c) < 110;
}

bool Vicino(QRgb c, QColor atteso, int tolleranza = 14)
{
    return qAbs(qRed(c) - atteso.red()) <= tolleranza &&
           qAbs(qGreen(c) - atteso.green()) <= tolleranza &&
           qAbs(qBlue(c) - atteso.blue()) <= tolleranza;
}

// The smallest rectangle holding every pixel that is not paper white.
QRect Stampato(const QImage &pagina)
{
    QRect r;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (!Vicino(pagina.pixel(x, y), Qt::white, 8))
                r |= QRect(x, y, 1, 1);
    return r;
}

struct Conteggio
{
    int totale = 0;
    int scuri = 0;
    int sfondo = 0;
};

Conteggio Conta(const QImage &pagina, QRect area, QColor sfondo)
{
    Conteggio c;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = pagina.pixel(x, y);
            ++c.totale;
            c.scuri += Scuro(p) ? 1 : 0;
            c.sfondo += Vicino(p, sfondo) ? 1 : 0;
        }
    return c;
}

} // namespace

class TestStampaCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void senzaStampante();
    void stampaDopoIlCalcolo();
    void codaSospesa();

private:
    std::unique_ptr<CupsPrivato> cups_;
    QString pdftoppm_;
};

void TestStampaCups::initTestCase()
{
    pdftoppm_ = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm_.isEmpty())
        QSKIP("pdftoppm is not installed (Debian package poppler-utils)");
    cups_ = std::make_unique<CupsPrivato>();
    const QString perche = cups_->Avvia();
    if (!perche.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no CUPS scheduler of our own: ") + perche));
}

void TestStampaCups::senzaStampante()
{
    Prova prova;
    QStringList nascosti;
    prova.avvisi.allApertura = [&](const QString &) {
        for (const char *nome : {"cmdStampa", "cmdElabora", "cmdEsci", "Text3"})
            if (prova.controllo(nome)->isHidden())
                nascosti << QString::fromLatin1(nome);
    };

    prova.clicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList({AvvisiRegistrati::BeepSegno, Messaggio}));
    QCOMPARE(nascosti, QStringList({"cmdStampa", "cmdElabora", "cmdEsci", "Text3"}));
    for (const char *nome : {"cmdStampa", "cmdElabora", "cmdEsci", "Text3"})
        QVERIFY2(prova.controllo(nome)->isVisible(), nome);
    QVERIFY(!cups_->LavoriInCoda());
}

void TestStampaCups::stampaDopoIlCalcolo()
{
    QString errore = cups_->AggiungiCodaPredefinita();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));

    Prova prova;
    prova.finestra.Calcola();
    prova.clicStampa();
    QCOMPARE(prova.avvisi.eventi, QStringList());

    const QString pdf = cups_->AttendiPdf(60000);
    QVERIFY2(!pdf.isEmpty(),
             qPrintable("no PDF from cups-pdf; scheduler log:\n" + cups_->Registro()));

    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString radice = cartella.filePath(QStringLiteral("pagina"));
    QProcess pdftoppm;
    pdftoppm.start(pdftoppm_, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, radice});
    QVERIFY(pdftoppm.waitForFinished(60000));
    QCOMPARE(pdftoppm.exitCode(), 0);
    const QImage pagina(radice + QStringLiteral(".png"));
    QVERIFY(!pagina.isNull());

    // The picture lies where the page stops being white (the window's own
    // background is light grey): window coordinates map onto it by one scale.
    const QRect stampato = Stampato(pagina);
    QVERIFY(!stampato.isEmpty());
    const QSize finestra = prova.finestra.size();
    const double scala = double(stampato.width()) / finestra.width();
    QVERIFY2(qAbs(stampato.height() - finestra.height() * scala) <= 3,
             "the picture keeps its proportions");
    QVERIFY2(stampato.width() > pagina.width() * 0.8, "the picture spans the page width");
    auto suPagina = [&](const char *nome) {
        const QRect g = prova.controllo(nome)->geometry();
        // A margin of a few page pixels keeps out the blending of the edges.
        return QRect(stampato.left() + int(g.left() * scala) + 3,
                     stampato.top() + int(g.top() * scala) + 3, int(g.width() * scala) - 6,
                     int(g.height() * scala) - 6);
    };

    const Conteggio codice = Conta(pagina, suPagina("txtCodiceFiscale"), QColor(0xC0, 0xFF, 0xC0));
    QVERIFY2(codice.sfondo > codice.totale / 2, "the code box shows its pale green");
    QVERIFY2(codice.scuri > 30, "the code box shows the code");
    const Conteggio cognome = Conta(pagina, suPagina("txtCognome"), Qt::white);
    QVERIFY2(cognome.sfondo > cognome.totale / 2, "the surname box shows its white");
    QVERIFY2(cognome.scuri > 20, "the surname box shows the surname");

    // Where the hidden controls were, the paper shows what lies behind them:
    // the light grey under the buttons, the card's white under Text3.
    const QColor grigio(0xE0, 0xE0, 0xE0);
    for (const char *nome : {"cmdElabora", "cmdStampa", "cmdEsci"}) {
        const Conteggio b = Conta(pagina, suPagina(nome), grigio);
        QVERIFY2(b.sfondo == b.totale, nome);
    }
    const Conteggio text3 = Conta(pagina, suPagina("Text3"), Qt::white);
    QVERIFY2(text3.sfondo == text3.totale, "Text3");
}

void TestStampaCups::codaSospesa()
{
    QString errore = cups_->SospendiCoda();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));

    Prova prova;
    prova.clicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList({AvvisiRegistrati::BeepSegno, Messaggio}));
    QVERIFY2(!cups_->LavoriInCoda(), "nothing was left waiting in the paused queue");
    QVERIFY(cups_->RiprendiCoda().isEmpty());
}

QTEST_MAIN(TestStampaCups)
#include "tst_stampacups.moc"
