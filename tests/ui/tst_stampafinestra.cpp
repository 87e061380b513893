// The printing steps on a real window: what the window looks like while the
// message is open, what it looks like afterwards, and which picture reaches
// the printer.

#include "provastampa.h"
#include "stampante.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <memory>

using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::ProvaStampa;

namespace {

const QString Messaggio = QStringLiteral("Impossibile stampare.");
const char *const Nascosti[] = {"cmdStampa", "cmdElabora", "cmdEsci", "Text3"};

class StampanteFinta : public sorvelo::Stampante
{
public:
    // Keeps each picture as the image it gives, replayed at the screen's scale.
    bool Stampa(const QPicture &area) override
    {
        QImage immagine(area.boundingRect().size(), QImage::Format_RGB32);
        immagine.fill(Qt::magenta); // shows wherever the picture leaves a gap
        QPainter pittore(&immagine);
        pittore.drawPicture(-area.boundingRect().topLeft(), area);
        pittore.end();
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

// Which of the controls that printing hides are visible.
QStringList Visibili(const ProvaStampa &prova)
{
    QStringList v;
    for (const char *nome : Nascosti)
        if (prova.controllo(nome)->isVisible())
            v << QString::fromLatin1(nome);
    return v;
}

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
    void senzaCursore();
};

void TestStampaFinestra::senzaStampante()
{
    auto stampante = std::make_shared<StampanteFinta>();
    stampante->riesce = false;
    ProvaStampa prova(stampante);
    QVERIFY(QTest::qWaitForWindowActive(&prova.form));
    prova.Calcola();
    QCOMPARE(prova.avvisi.eventi, QStringList());
    const Aspetto prima = Aspetto::Di(prova.form);

    QStringList visibiliAllApertura = {"not opened"};
    bool stessoAspetto = false;
    prova.avvisi.allApertura = [&](const QString &) {
        visibiliAllApertura = Visibili(prova);
        stessoAspetto = Aspetto::Di(prova.form) == prima;
    };

    prova.ClicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList({AvvisiRegistrati::BeepSegno, Messaggio}));
    QCOMPARE(visibiliAllApertura, QStringList());
    QVERIFY2(stessoAspetto, "the window stays shown, in place and active");
    QCOMPARE(Visibili(prova), QStringList({"cmdStampa", "cmdElabora", "cmdEsci", "Text3"}));
    QVERIFY(Aspetto::Di(prova.form) == prima);
    QCOMPARE(stampante->immagini.size(), 1);
}

void TestStampaFinestra::stampaRiuscita()
{
    auto stampante = std::make_shared<StampanteFinta>();
    ProvaStampa prova(stampante);
    QVERIFY(QTest::qWaitForWindowActive(&prova.form));
    prova.Calcola();
    QVERIFY(prova.testo("txtCodiceFiscale").startsWith("RSSMRA85C12H501"));
    QCOMPARE(prova.avvisi.eventi, QStringList());
    const Aspetto prima = Aspetto::Di(prova.form);

    prova.ClicStampa();

    QCOMPARE(prova.avvisi.eventi, QStringList());
    QCOMPARE(Visibili(prova), QStringList({"cmdStampa", "cmdElabora", "cmdEsci", "Text3"}));
    QVERIFY(Aspetto::Di(prova.form) == prima);
    QCOMPARE(QApplication::focusWidget(), prova.controllo("cmdStampa"));
    QCOMPARE(prova.testo("Text3"), QStringLiteral("H501"));

    // One picture of the client area alone, frame excluded.
    QCOMPARE(stampante->immagini.size(), 1);
    const QImage immagine = stampante->immagini.first();
    QCOMPARE(immagine.size(), prova.form.size());
    auto inImmagine = [&](const char *nome) { return prova.controllo(nome)->geometry(); };
    // Where the hidden controls are, the picture shows only what lies behind:
    // the window's grey under the buttons, the card's white under Text3.
    for (const char *nome : Nascosti)
        QVERIFY2(TintaUnita(immagine, inImmagine(nome)), nome);
    QCOMPARE(QColor(immagine.pixel(inImmagine("cmdStampa").center())), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(QColor(immagine.pixel(inImmagine("Text3").center())), QColor(Qt::white));
    QVERIFY2(!TintaUnita(immagine, inImmagine("txtCognome")), "the surname is in the picture");
    QVERIFY2(!TintaUnita(immagine, inImmagine("txtCodiceFiscale")), "the code is in the picture");
}

// The blinking caret of the focused box is not part of the printout: an empty
// box with the focus prints as its plain background.
void TestStampaFinestra::senzaCursore()
{
    auto stampante = std::make_shared<StampanteFinta>();
    ProvaStampa prova(stampante);
    QVERIFY(QTest::qWaitForWindowActive(&prova.form));
    QWidget *cognome = prova.controllo("txtCognome");
    cognome->setFocus();
    QCOMPARE(QApplication::focusWidget(), cognome);

    prova.form.cmdStampa()->click();

    QCOMPARE(prova.avvisi.eventi, QStringList());
    QCOMPARE(QApplication::focusWidget(), cognome);
    QCOMPARE(stampante->immagini.size(), 1);
    const QImage immagine = stampante->immagini.first();
    // Inside the frame only.
    QVERIFY2(TintaUnita(immagine, cognome->geometry().adjusted(3, 3, -3, -3)),
             "no caret in the empty box");
}

QTEST_MAIN(TestStampaFinestra)
#include "tst_stampafinestra.moc"
