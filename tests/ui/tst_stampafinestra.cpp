// The printing steps on a real window: what the window looks like while the
// message is open, what it looks like afterwards, and which picture reaches
// the printer.

#include "avvisiregistrati.h"
#include "finestrasostituta.h"
#include "finestrastampabileqt.h"
#include "stampaform1.h"
#include "stampante.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

using sorvelo::FinestraStampabile;
using sorvelo::test::AvvisiRegistrati;

namespace {

const QString Messaggio = QStringLiteral("Impossibile stampare.");
const char *const Nascosti[] = {"cmdStampa", "cmdElabora", "cmdEsci", "Text3"};

class StampanteFinta : public sorvelo::Stampante
{
public:
    bool StampaImmagine(const QImage &immagine) override
    {
        immagini << immagine;
        return riesce;
    }
    bool riesce = true;
    QList<QImage> immagini;
};

// What must not change on screen while printing: the window stays shown, in
// its place, with the same native window, and keeps the activation.
struct Aspetto
{
    bool visibile;
    QRect geometria;
    WId nativa;
    bool attiva;

    static Aspetto Di(QWidget &w)
    {
        return {w.isVisible(), w.geometry(), w.winId(), QApplication::activeWindow() == &w};
    }
    bool operator==(const Aspetto &) const = default;
};

struct Prova
{
    AvvisiRegistrati avvisi;
    StampanteFinta stampante;
    sorvelo::test::FinestraSostituta finestra;
    sorvelo::FinestraStampabileQt stampabile{finestra};
    sorvelo::StampaForm1 stampa{stampabile, stampante, avvisi};

    Prova()
    {
        QObject::connect(finestra.findChild<QPushButton *>("cmdStampa"), &QPushButton::clicked,
                         [this] { stampa.cmdStampa_Click(); });
        finestra.Calcola();
        finestra.show();
        finestra.activateWindow();
    }
    QWidget *controllo(const char *nome) const { return finestra.findChild<QWidget *>(nome); }
    void clicStampa() { QTest::mouseClick(controllo("cmdStampa"), Qt::LeftButton); }
    QStringList visibili() const
    {
        QStringList v;
        for (const char *nome : Nascosti)
            if (controllo(nome)->isVisible())
                v << QString::fromLatin1(nome);
        return v;
    }
};

// Whether every pixel of the area has one and the same colour.
bool TintaUnita(const QImage &immagine, QRect area)
{
    const QRgb primo = immagine.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (immagine.pixel(x, y) != primo)
                return false;
    return true;
}

} // namespace

class TestStampaFinestra : public QObject
{
    Q_OBJECT

private slots:
    void senzaStampante();
    void stampaRiuscita();
};

void TestStampaFinestra::senzaStampante()
{
    Prova prova;
    QVERIFY(QTest::qWaitForWindowActive(&prova.finestra));
    prova.stampante.riesce = false;
    const Aspetto prima = Aspetto::Di(prova.finestra);

    QStringList visibiliAllApertura;
    bool bordoTolto = false;
    bool stessoAspetto = false;
    prova.avvisi.allApertura = [&](const QString &) {
        visibiliAllApertura = prova.visibili();
        bordoTolto = prova.stampabile.stileBordo() == FinestraStampabile::StileBordo::Nessuno;
        stessoAspetto = Aspetto::Di(prova.finestra) == prima;
    };

    prova.clicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList({AvvisiRegistrati::BeepSegno, Messaggio}));
    QCOMPARE(visibiliAllApertura, QStringList());
    QVERIFY2(bordoTolto, "the message comes while the window is prepared for printing");
    QVERIFY2(stessoAspetto, "the window stays shown, in place and active");
    QCOMPARE(prova.visibili(), QStringList({"cmdStampa", "cmdElabora", "cmdEsci", "Text3"}));
    QVERIFY(prova.stampabile.stileBordo() == FinestraStampabile::StileBordo::FissoSingolo);
    QVERIFY(Aspetto::Di(prova.finestra) == prima);
}

void TestStampaFinestra::stampaRiuscita()
{
    Prova prova;
    QVERIFY(QTest::qWaitForWindowActive(&prova.finestra));
    const Aspetto prima = Aspetto::Di(prova.finestra);

    prova.clicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList());
    QCOMPARE(prova.visibili(), QStringList({"cmdStampa", "cmdElabora", "cmdEsci", "Text3"}));
    QVERIFY(prova.stampabile.stileBordo() == FinestraStampabile::StileBordo::FissoSingolo);
    QVERIFY(Aspetto::Di(prova.finestra) == prima);

    // One picture of the client area alone, frame excluded.
    QCOMPARE(prova.stampante.immagini.size(), 1);
    const QImage immagine = prova.stampante.immagini.first();
    QCOMPARE(immagine.size() / immagine.devicePixelRatio(), prova.finestra.size());
    const qreal dpr = immagine.devicePixelRatio();
    auto inImmagine = [&](const char *nome) {
        const QRect g = prova.controllo(nome)->geometry();
        return QRect((g.topLeft() * dpr), g.size() * dpr);
    };
    // Where the hidden controls are, the picture shows only what lies behind.
    for (const char *nome : Nascosti)
        QVERIFY2(TintaUnita(immagine, inImmagine(nome)), nome);
    QVERIFY2(!TintaUnita(immagine, inImmagine("txtCognome")), "the surname is in the picture");
    QVERIFY2(!TintaUnita(immagine, inImmagine("txtCodiceFiscale")), "the code is in the picture");
}

QTEST_MAIN(TestStampaFinestra)
#include "tst_stampafinestra.moc"
