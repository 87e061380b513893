#include "frminformazionisu.h"

#include "annocopyright.h"
#include "appinfo.h"
#include "collegamenti.h"
#include "etichettacliccabile.h"
#include "indirizzi.h"
#include "linea.h"
#include "misure.h"
#include "orologio.h"
#include "risorse.h"
#include "versione.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace sorvelo {

namespace {

using namespace misure;

QFont Verdana(qreal punti, bool grassetto = false, bool corsivo = false)
{
    return Carattere("Verdana", punti, grassetto, corsivo);
}

void ColoreTesto(QWidget *w, const QColor &colore)
{
    QPalette tavolozza = w->palette();
    tavolozza.setColor(QPalette::WindowText, colore);
    w->setPalette(tavolozza);
}

// A label whose size follows its text; only its top-left corner is fixed.
template <class Etichetta>
Etichetta *NuovaEtichetta(QWidget *padre, const char *nome, const QString &testo, int sinistra,
                          int alto, quint32 coloreTesto)
{
    auto *e = new Etichetta(padre);
    e->setObjectName(QLatin1String(nome));
    e->setTextFormat(Qt::PlainText);
    e->setText(testo);
    e->move(Twip(sinistra), Twip(alto));
    e->adjustSize();
    ColoreTesto(e, DaBgr(coloreTesto));
    // Opaque on the window's white.
    e->setAutoFillBackground(true);
    return e;
}

Linea *NuovaLinea(QWidget *padre, const char *nome, const QRect &posto)
{
    auto *l = new Linea(padre);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(posto);
    return l;
}

// A button in graphical style: it shows its own background colour.
QPushButton *NuovoPulsante(QWidget *padre, const char *nome, const QString &testo,
                           const QRect &posto, quint32 coloreFondo)
{
    auto *p = new QPushButton(testo, padre);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(posto);
    p->setFont(Verdana(8.25, true));
    // No default button: Enter is handled by the window (see keyPressEvent).
    p->setAutoDefault(false);
    p->setDefault(false);
    QPalette tavolozza = p->palette();
    tavolozza.setColor(QPalette::Button, DaBgr(coloreFondo));
    p->setPalette(tavolozza);
    return p;
}

} // namespace

frmInformazioniSu::frmInformazioniSu(const Orologio &orologio, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , orologio_(orologio)
{
    setObjectName(QStringLiteral("frmInformazioniSu"));
    // A tool window has no taskbar entry. Qt leaves such windows out of the
    // quit-on-last-window rule; this one takes part in it, so that an open
    // About window keeps the program running after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, true);
    // Closing the window unloads it: the next title click builds and loads it anew.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(IconaSorvelo());
    setFont(Verdana(8.25));
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, Qt::white);
    setPalette(tavolozza);

    // The client area sits at a fixed place from the screen's top-left corner.
    QRect posto = DaTwip(7980, 4950, 4890, 2460);
    if (const QScreen *schermo = QGuiApplication::primaryScreen())
        posto.translate(schermo->geometry().topLeft());
    setGeometry(posto);
    setFixedSize(posto.size());

    CreaControlli();
    cmdOK_->setFocus();
}

frmInformazioniSu::~frmInformazioniSu() = default;

void frmInformazioniSu::CreaControlli()
{
    // From the bottom of the drawing order to the top: each new child paints
    // above the ones before it.
    lblVersion_ = NuovaEtichetta<QLabel>(this, "lblVersion", {}, 1320, 435, 0x0080FF);
    lblVersion_->setFont(Verdana(8.25, true, true));

    Line1_0_ = NuovaLinea(this, "Line1_0", QRect(Twip(120), Twip(1800), Twip(4680) - Twip(120), 2));
    ColoreTesto(Line1_0_, Qt::white);

    lblTitle_ = NuovaEtichetta<QLabel>(this, "lblTitle", {}, 1320, 101, 0x0000FF);
    lblTitle_->setFont(Verdana(9.75, true, true));

    // Grey over white at the same height: an etched separator.
    Line1_1_ = NuovaLinea(this, "Line1_1", QRect(Twip(120), Twip(1800), Twip(4707) - Twip(120), 1));
    ColoreTesto(Line1_1_, DaBgr(0x808080));

    lblCopyRightBy_ = NuovaEtichetta<QLabel>(this, "lblCopyRightBy", {}, 1080, 765, 0x800000);

    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(DaTwip(240, 120, 765, 825));
    Image1_->setPixmap(QPixmap(QStringLiteral(":/sorvelo/image1.gif")));
    Image1_->setScaledContents(true);

    Label2_ = NuovaEtichetta<QLabel>(this, "Label2", QStringLiteral("Per informazioni:"), 180, 1200,
                                     0x800000);

    lblIndirizzo_ = NuovaEtichetta<EtichettaCliccabile>(this, "lblIndirizzo", IndirizzoPosta, 1785,
                                                        1200, 0xFF0000);
    lblIndirizzo_->setAlignment(Qt::AlignCenter);
    lblIndirizzo_->setCursor(CursoreMano());
    lblIndirizzo_->setToolTip(QStringLiteral("Scrivi a Bertaldo"));

    Label4_ = NuovaEtichetta<QLabel>(this, "Label4", QStringLiteral("Per aggiornamenti:"), 180,
                                     1485, 0x800000);

    Label5_ =
        NuovaEtichetta<EtichettaCliccabile>(this, "Label5", IndirizzoSito, 2280, 1485, 0xFF0000);
    Label5_->setCursor(CursoreMano());
    Label5_->setToolTip(QStringLiteral("Fai clic per visitare il sito"));

    Label1_ =
        NuovaEtichetta<QLabel>(this, "Label1", QStringLiteral("- Freeware -"), 2950, 360, 0x00C000);
    Label1_->setFont(Verdana(11.25, true, true));
    Label1_->adjustSize();
    // Its background is the system's window colour, the one text boxes use.
    Label1_->setBackgroundRole(QPalette::Base);
    Label1_->setForegroundRole(QPalette::WindowText);

    // The system's window-text colour, as the palette gives it.
    Line2_ = NuovaLinea(this, "Line2", QRect(Twip(960), Twip(1080), Twip(4707) - Twip(960), 1));

    cmdOK_ = NuovoPulsante(this, "cmdOK", QStringLiteral("Chiudi"), DaTwip(3720, 1970, 1020, 345),
                           0x00FFFF);
    cmdDonazione_ = NuovoPulsante(this, "cmdDonazione", QStringLiteral("Sostieni il mio lavoro"),
                                  DaTwip(106, 1969, 3495, 346), 0x80FF80);
    cmdDonazione_->setToolTip(QStringLiteral("Fai una donazione"));

    // Not every platform style paints a button in its palette's colour; the
    // Fusion style does. Created after the buttons, so destroyed after them.
    if (QStyle *stile = QStyleFactory::create(QStringLiteral("Fusion"))) {
        stile->setParent(this);
        cmdOK_->setStyle(stile);
        cmdDonazione_->setStyle(stile);
    }

    // The labels take no focus: Tab moves between the two buttons only.
    setTabOrder(cmdOK_, cmdDonazione_);

    connect(cmdOK_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdDonazione_, &QPushButton::clicked, this, &frmInformazioniSu::cmdDonazione_Click);
    CollegaSitoEPosta(Label5_, lblIndirizzo_);
}

void frmInformazioniSu::Carica()
{
    const QString titolo = QString::fromUtf8(AppInfo::Titolo);
    setWindowTitle(QStringLiteral(" Informazioni su ") + titolo);
    lblVersion_->setText(QStringLiteral("Vers. ") + TestoVersione());
    lblTitle_->setText(titolo);
    lblCopyRightBy_->setText(RigaCopyright(orologio_.Oggi()));
    for (QLabel *e : {lblVersion_, lblTitle_, lblCopyRightBy_})
        e->adjustSize();
    emit Caricato();
}

void frmInformazioniSu::keyPressEvent(QKeyEvent *evento)
{
    const bool invio = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
                       (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (invio) {
        // With no default button, Enter clicks the button that has the focus.
        if (auto *pulsante = qobject_cast<QPushButton *>(focusWidget())) {
            pulsante->click();
            return;
        }
    } else if (evento->matches(QKeySequence::Cancel)) {
        // cmdOK is the cancel button: Escape clicks it.
        cmdOK_->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmInformazioniSu::cmdDonazione_Click()
{
    ApriCollegamento(this, IndirizzoDonazione);
}

} // namespace sorvelo
