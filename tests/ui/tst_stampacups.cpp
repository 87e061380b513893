// Prints the main window for real: through Qt's print support to a CUPS
// scheduler started by this test, whose default queue is a cups-pdf printer.
// The PDF is rasterised with pdftoppm and the picture is checked by pixels;
// pdftotext and pdfimages tell whether the code is sharp on paper.

#include "cupsprivato.h"
#include "provastampa.h"
#include "stampante.h"

#include <QDir>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::CupsPrivato;
using sorvelo::test::ProvaStampa;

namespace {

const QString Messaggio = QStringLiteral("Impossibile stampare.");

// The main window printing on the system's default printer.
struct Prova : sorvelo::test::ProvaStampa
{
    Prova()
        : ProvaStampa(std::make_shared<sorvelo::StampanteQt>())
    {
    }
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

// Runs a poppler tool on the PDF and returns what it writes, empty on failure.
QString Poppler(const QString &strumento, const QStringList &argomenti)
{
    const QString programma = QStandardPaths::findExecutable(strumento);
    if (programma.isEmpty())
        return {};
    QProcess processo;
    processo.start(programma, argomenti);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return {};
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The lowest resolution, in pixels per inch, of the pictures on the page as
// "pdfimages -list" gives it (columns x-ppi and y-ppi); 0 when there is none.
int RisoluzioneMinima(const QString &elenco)
{
    int minima = 0;
    const QStringList righe = elenco.split(u'\n', Qt::SkipEmptyParts);
    const QStringList titoli = righe.value(0).split(u' ', Qt::SkipEmptyParts);
    const qsizetype x = titoli.indexOf(QStringLiteral("x-ppi"));
    const qsizetype y = titoli.indexOf(QStringLiteral("y-ppi"));
    if (x < 0 || y < 0)
        return 0;
    for (qsizetype i = 2; i < righe.size(); ++i) { // after the titles and the dashes
        const QStringList campi = righe[i].split(u' ', Qt::SkipEmptyParts);
        for (const int ppi : {campi.value(x).toInt(), campi.value(y).toInt()})
            minima = minima == 0 ? ppi : std::min(minima, ppi);
    }
    return minima;
}

} // namespace

class TestStampaCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void senzaStampante();
    void codaNonPredefinita();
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

// The scheduler runs but has no queue at all.
void TestStampaCups::senzaStampante()
{
    QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
    Prova prova;
    QCOMPARE(prova.avvisi.eventi, QStringList());
    QStringList nascosti;
    prova.avvisi.allApertura = [&](const QString &) {
        for (const char *nome : {"cmdStampa", "cmdElabora", "cmdEsci", "Text3"})
            if (prova.controllo(nome)->isHidden())
                nascosti << QString::fromLatin1(nome);
    };

    prova.ClicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList({AvvisiRegistrati::BeepSegno, Messaggio}));
    QCOMPARE(nascosti, QStringList({"cmdStampa", "cmdElabora", "cmdEsci", "Text3"}));
    for (const char *nome : {"cmdStampa", "cmdElabora", "cmdEsci", "Text3"})
        QVERIFY2(prova.controllo(nome)->isVisible(), nome);
    QVERIFY(!cups_->LavoriInCoda());
}

// A queue exists but is not the default: Qt would print on it anyway if
// asked to begin a page, so the missing default must be noticed first.
void TestStampaCups::codaNonPredefinita()
{
    const QString errore = cups_->AggiungiCoda();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList{cups_->Coda()});

    Prova prova;
    prova.ClicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList({AvvisiRegistrati::BeepSegno, Messaggio}));
    QVERIFY(!cups_->LavoriInCoda());
    QVERIFY(QDir(cups_->CartellaPdf()).isEmpty());
}

void TestStampaCups::stampaDopoIlCalcolo()
{
    const QString errore = cups_->RendiPredefinita();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), cups_->Coda());

    Prova prova;
    QVERIFY(QTest::qWaitForWindowExposed(&prova.form));
    prova.Calcola();
    QVERIFY(prova.testo("txtCodiceFiscale").startsWith("RSSMRA85C12H501"));
    prova.ClicStampa();
    QCOMPARE(prova.avvisi.eventi, QStringList());

    const QString pdf = cups_->AttendiPdf(60000);
    QVERIFY2(!pdf.isEmpty(),
             qPrintable("no PDF from cups-pdf; scheduler log:\n" + cups_->Registro()));

    // The code is sharp on paper: text, or a picture of at least 300 pixels
    // per inch (the screen's 96 stretched over the page give about 62).
    const QString codice = prova.testo("txtCodiceFiscale");
    const QString testo = Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!testo.contains(codice)) {
        const QString immagini =
            Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        const int ppi = RisoluzioneMinima(immagini);
        QVERIFY2(ppi >= 300, qPrintable(QStringLiteral("the code is not text (\"%1\") and the "
                                                       "pictures have %2 ppi:\n%3")
                                            .arg(testo.simplified())
                                            .arg(ppi)
                                            .arg(immagini)));
    }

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
    const QSize finestra = prova.form.size();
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

    // The code and the surname are dark text on their box's colour. Where the
    // hidden controls were, the paper shows what lies behind them: the
    // window's light grey under the buttons (below the card), the card's
    // white under Text3.
    struct Zona
    {
        const char *nome;
        QColor sfondo;
        bool testo;
    };
    const QColor grigio(0xE0, 0xE0, 0xE0);
    const Zona zone[] = {{"txtCodiceFiscale", QColor(0xC0, 0xFF, 0xC0), true},
                         {"txtCognome", Qt::white, true},
                         {"cmdElabora", grigio, false},
                         {"cmdStampa", grigio, false},
                         {"cmdEsci", grigio, false},
                         {"Text3", Qt::white, false}};
    for (const Zona &zona : zone) {
        const Conteggio c = Conta(pagina, suPagina(zona.nome), zona.sfondo);
        const QString esito = QStringLiteral("%1: of %2 pixels %3 dark, %4 of the colour %5")
                                  .arg(QString::fromLatin1(zona.nome))
                                  .arg(c.totale)
                                  .arg(c.scuri)
                                  .arg(c.sfondo)
                                  .arg(zona.sfondo.name());
        if (zona.testo)
            QVERIFY2(c.sfondo > c.totale / 2 && c.scuri > 20, qPrintable(esito));
        else
            QVERIFY2(c.sfondo == c.totale, qPrintable(esito));
    }
}

void TestStampaCups::codaSospesa()
{
    const QString errore = cups_->SospendiCoda();
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), cups_->Coda());

    Prova prova;
    prova.ClicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList({AvvisiRegistrati::BeepSegno, Messaggio}));
    QVERIFY2(!cups_->LavoriInCoda(), "nothing was left waiting in the paused queue");
    QVERIFY(cups_->RiprendiCoda().isEmpty());
}

QTEST_MAIN(TestStampaCups)
#include "tst_stampacups.moc"
