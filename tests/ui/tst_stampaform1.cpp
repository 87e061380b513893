/*
 * Runs the click handler of StampaForm1 against a recording window and a recording printer, with
 * no real window or paper, and compares the exact order of what happened. Both doubles append to
 * the event list of AvvisiRegistrati, so operations and alerts form one sequence. Each row of
 * sequenza_data names the window steps that fail or throw and the printer's answer, along with the
 * expected list; sequenza replays the click once per row with fresh objects. Expected lists are
 * derived from PassiRiusciti, the run without failures.
 */
#include "avvisiregistrati.h"
#include "stampaform1.h"
#include "stampante.h"

#include <QPainter>
#include <QPicture>
#include <QSet>
#include <QTest>

#include <stdexcept>

using sorvelo::FinestraStampabile;
using sorvelo::StampaForm1;
using sorvelo::test::AvvisiRegistrati;

namespace {

const QString Messaggio = QStringLiteral("Impossibile stampare.");

// Writes each operation into the same list as the beeps and messages, so that
// the order of steps and alerts can be checked as one sequence. Every step
// makes exactly one call on the window, so the n-th call is step n.
class FinestraRegistrata : public FinestraStampabile
{
public:
    explicit FinestraRegistrata(QStringList &eventi)
        : eventi_(eventi)
    {
    }

    bool ImpostaVisibile(Controllo controllo, bool visibile) override
    {
        // Indexed by the value of Controllo, so the names must stay in the order of its
        // enumerators.
        static const char *const nomi[] = {"cmdStampa", "cmdElabora", "cmdEsci", "Text3"};
        return passo(QStringLiteral("%1 %2").arg(visibile ? "show" : "hide",
                                                 nomi[static_cast<int>(controllo)]));
    }
    bool ImpostaStileBordo(StileBordo stile) override
    {
        return passo(QStringLiteral("border %1").arg(static_cast<int>(stile)));
    }
    bool Ridisegna() override { return passo(QStringLiteral("repaint")); }
    QPicture AreaClient() override
    {
        // A failed step gives back an empty picture, the only sign of failure this return type
        // allows.
        if (!passo(QStringLiteral("picture")))
            return QPicture();
        QPicture area;
        QPainter pittore(&area);
        // The 4 by 3 fill sets the bounding rectangle that the printer double reports, hence
        // "print 4x3" in the expected lists.
        pittore.fillRect(0, 0, 4, 3, Qt::white);
        pittore.end();
        return area;
    }

    QSet<int> falliti;   // steps that report a failure
    QSet<int> eccezioni; // steps that throw

private:
    bool passo(const QString &nome)
    {
        // Recorded before the outcome is decided, so a failing or throwing step still appears in
        // the list. Numbering starts at 1, and a step in both sets throws.
        eventi_ << nome;
        ++numero_;
        if (eccezioni.contains(numero_))
            throw std::runtime_error("failure");
        return !falliti.contains(numero_);
    }

    // A reference to the caller's list, which must outlive this object.
    QStringList &eventi_;
    int numero_ = 0;
};

class StampanteRegistrata : public sorvelo::Stampante
{
public:
    explicit StampanteRegistrata(QStringList &eventi)
        : eventi_(eventi)
    {
    }
    bool Stampa(const QPicture &immagine) override
    {
        const QRect area = immagine.boundingRect();
        // A refused print is recorded too; only the return value differs.
        eventi_ << QStringLiteral("print %1x%2").arg(area.width()).arg(area.height());
        return riesce;
    }
    bool riesce = true;

private:
    QStringList &eventi_;
};

// The operations of the thirteen steps when nothing fails.
const QStringList PassiRiusciti = {
    "hide cmdStampa", "hide cmdElabora", "hide cmdEsci", "hide Text3",     "border 0",
    "repaint",        "picture",         "print 4x3",    "show cmdStampa", "show cmdElabora",
    "show cmdEsci",   "show Text3",      "border 1",     "repaint"};

// Inserts a beep and the message after each named operation.
QStringList ConAvvisiDopo(QStringList eventi, const QStringList &dopo)
{
    for (const QString &operazione : dopo) {
        // Finds the first match only. "repaint" occurs twice, so an alert after the second one
        // cannot be requested here. For "print 4x3" at index 7 the beep goes to 8 and the message
        // to 9, pushing "show cmdStampa" to 10.
        const auto i = eventi.indexOf(operazione);
        Q_ASSERT(i >= 0);
        eventi.insert(i + 1, AvvisiRegistrati::BeepSegno);
        eventi.insert(i + 2, Messaggio);
    }
    return eventi;
}

} // namespace

class TestStampaForm1 : public QObject
{
    Q_OBJECT

private slots:
    void sequenza_data();
    void sequenza();
};

void TestStampaForm1::sequenza_data()
{
    QTest::addColumn<QList<int>>("falliti");
    QTest::addColumn<QList<int>>("eccezioni");
    QTest::addColumn<bool>("stampanteRiesce");
    QTest::addColumn<QStringList>("attesi");

    // Taking the picture and printing it are both step 7, so this list has 13 entries, one per
    // step, against 14 in PassiRiusciti.
    QStringList senzaImmagine = PassiRiusciti;
    senzaImmagine.removeAll("print 4x3");

    QTest::newRow("every step succeeds: nothing is shown")
        << QList<int>{} << QList<int>{} << true << PassiRiusciti;
    QTest::newRow("printer refuses: one alert, then the window is put back")
        << QList<int>{} << QList<int>{} << false << ConAvvisiDopo(PassiRiusciti, {"print 4x3"});
    QTest::newRow("picture cannot be taken: nothing reaches the printer")
        << QList<int>{7} << QList<int>{} << true << ConAvvisiDopo(senzaImmagine, {"picture"});
    QTest::newRow("hiding and showing Text3 fail: two alerts in order, still printed")
        << QList<int>{4, 11} << QList<int>{} << true
        << ConAvvisiDopo(PassiRiusciti, {"hide Text3", "show Text3"});
    // Step 13 is the second "repaint", so its alert is appended at the end by hand.
    QTest::newRow("first and last step fail")
        << QList<int>{1, 13} << QList<int>{} << true
        << ConAvvisiDopo(PassiRiusciti, {"hide cmdStampa"}) +
               QStringList{AvvisiRegistrati::BeepSegno, Messaggio};
    // Step 5 is "border 0" and step 12 is "border 1".
    QTest::newRow("throwing steps count as failures")
        << QList<int>{} << QList<int>{5, 12} << true
        << ConAvvisiDopo(PassiRiusciti, {"border 0", "border 1"});

    QStringList tuttiFalliti;
    // Three events for each of the 13 operations, 39 in all; the print is absent because step 7
    // yields no picture.
    for (const QString &operazione : senzaImmagine)
        tuttiFalliti << operazione << AvvisiRegistrati::BeepSegno << Messaggio;
    QList<int> tutti;
    for (int passo = 1; passo <= 13; ++passo)
        tutti << passo;
    QTest::newRow("every step fails: thirteen alerts, every step still runs")
        << tutti << QList<int>{} << true << tuttiFalliti;
}

void TestStampaForm1::sequenza()
{
    QFETCH(QList<int>, falliti);
    QFETCH(QList<int>, eccezioni);
    QFETCH(bool, stampanteRiesce);
    QFETCH(QStringList, attesi);

    // Declared first because the window and the printer keep references to its list.
    AvvisiRegistrati avvisi;
    FinestraRegistrata finestra(avvisi.eventi);
    finestra.falliti = QSet<int>(falliti.begin(), falliti.end());
    finestra.eccezioni = QSet<int>(eccezioni.begin(), eccezioni.end());
    StampanteRegistrata stampante(avvisi.eventi);
    stampante.riesce = stampanteRiesce;

    StampaForm1(finestra, stampante, avvisi).cmdStampa_Click();

    QCOMPARE(avvisi.eventi, attesi);
}

QTEST_MAIN(TestStampaForm1)
#include "tst_stampaform1.moc"
