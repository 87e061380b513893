#include "frminformazionisu.h"

#include "annocopyright.h"
#include "appinfo.h"
#include "collegamenti.h"
#include "collocazione.h"
#include "colori.h"
#include "costruttorefinestra.h"
#include "etichettacliccabile.h"
#include "indirizzi.h"
#include "linea.h"
#include "misure.h"
#include "orologio.h"
#include "risorse.h"
#include "tastipulsanti.h"
#include "versione.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

namespace sorvelo {

namespace {

using namespace misure;
using Tipo = RigaControllo::Tipo;
using Tratto = RigaControllo::Tratto;

using namespace colori;

// A label opaque on the window's white, sized to its text from its top-left corner.
RigaControllo Etichetta(const char *nome, const QString &testo, PostoTwip posto,
                        const QColor &colore, std::optional<QFont> font = {})
{
    return {.nome = nome,
            .tipo = Tipo::Etichetta,
            .posto = posto,
            .testo = testo,
            .font = std::move(font),
            .coloreTesto = colore,
            .tratti = Tratto::Opaco | Tratto::AdattaAlTesto};
}

// A link, opaque on the window's white.
RigaControllo CollegamentoOpaco(const char *nome, const QString &testo, PostoTwip posto,
                                const char *suggerimento, Qt::Alignment allineamento = {})
{
    RigaControllo riga = Collegamento(nome, testo, posto, suggerimento, allineamento);
    riga.tratti |= Tratto::Opaco;
    return riga;
}

// A bold button in graphical style: it shows its own background colour.
RigaControllo PulsanteColorato(const char *nome, const char *testo, PostoTwip posto,
                               const QColor &coloreFondo, const char *suggerimento = "")
{
    RigaControllo riga = Pulsante(nome, testo, posto, true);
    riga.coloreFondo = coloreFondo;
    riga.suggerimento = QString::fromUtf8(suggerimento);
    return riga;
}

// A line from x1 to x2 at height y, in twips.
RigaControllo RigaLinea(const char *nome, int x1, int y, int x2, QColor colore, int spessore)
{
    return {.nome = nome,
            .tipo = Tipo::Linea,
            .posto = {x1, y, x2 - x1, 0},
            .coloreTesto = colore,
            .spessore = spessore};
}

} // namespace

frmInformazioniSu::frmInformazioniSu(const Orologio &orologio, DataElenco dataElenco,
                                     QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , orologio_(orologio)
    , dataElenco_(std::move(dataElenco))
{
    setObjectName(QStringLiteral("frmInformazioniSu"));
    // A tool window has no taskbar entry. Qt leaves such windows out of the
    // quit-on-last-window rule; this one takes part in it, so that an open
    // About window keeps the program running after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, true);
    // Closing the window unloads it: the next title click builds and loads it anew.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(IconaSorvelo());
    setFont(misure::Verdana());
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, Bianco);
    setPalette(tavolozza);

    setFixedSize(DaTwip(0, 0, 4890, 2745).size());
    Colloca(nullptr);

    CreaControlli();
    cmdOK_->setFocus();
}

frmInformazioniSu::~frmInformazioniSu() = default;

void frmInformazioniSu::Colloca(const QScreen *schermo)
{
    if (!schermo)
        schermo = QGuiApplication::primaryScreen();
    QRect posto = DaTwip(7980, 4950, 4890, 2745);
    if (!schermo) {
        setGeometry(posto);
        return;
    }
    posto.translate(schermo->geometry().topLeft());
    // The frame around the client area, as far as the platform knows it
    // before the window is shown; some learn it only once the window is on
    // the screen, and give nothing here.
    create();
    QMargins margini;
    if (const QWindow *finestra = windowHandle())
        margini = finestra->frameMargins();
    const QRect cornice = DentroArea(posto.marginsAdded(margini), schermo->availableGeometry());
    setGeometry(cornice.marginsRemoved(margini));
}

void frmInformazioniSu::CreaControlli()
{
    // From the bottom of the drawing order to the top: each new child paints
    // above the ones before it.
    lblVersion_ = CreaControllo<QLabel>(
        this, Etichetta("lblVersion", {}, {1320, 435}, Arancione, Verdana(8.25, true, true)));
    Line1_0_ = CreaControllo<Linea>(this, RigaLinea("Line1_0", 120, 2085, 4680, Bianco, 2));
    lblTitle_ = CreaControllo<QLabel>(
        this, Etichetta("lblTitle", {}, {1320, 101}, Rosso, Verdana(9.75, true, true)));
    // Grey over white at the same height: an etched separator.
    Line1_1_ = CreaControllo<Linea>(this, RigaLinea("Line1_1", 120, 2085, 4707, Grigio, 1));
    lblCopyRightBy_ =
        CreaControllo<QLabel>(this, Etichetta("lblCopyRightBy", {}, {1080, 765}, BluScuro));
    Image1_ = CreaControllo<QLabel>(this, {.nome = "Image1",
                                           .tipo = Tipo::Immagine,
                                           .posto = {240, 120, 765, 825},
                                           .testo = QStringLiteral(":/sorvelo/image1.gif")});
    Label2_ = CreaControllo<QLabel>(
        this, Etichetta("Label2", QStringLiteral("Per informazioni:"), {180, 1200}, BluScuro));
    lblIndirizzo_ = CreaControllo<EtichettaCliccabile>(
        this, CollegamentoOpaco("lblIndirizzo", IndirizzoPosta, {1785, 1200}, "Scrivi a Bertaldo",
                                Qt::AlignCenter));
    Label4_ = CreaControllo<QLabel>(
        this, Etichetta("Label4", QStringLiteral("Per aggiornamenti:"), {180, 1485}, BluScuro));
    Label5_ = CreaControllo<EtichettaCliccabile>(
        this,
        CollegamentoOpaco("Label5", IndirizzoSito, {2280, 1485}, "Fai clic per visitare il sito"));
    // One line more under the links, the buttons moved down by it: how
    // recent the places are that the codes are computed with.
    lblElenco_ = CreaControllo<QLabel>(this, Etichetta("lblElenco", {}, {180, 1770}, BluScuro));
    Label1_ =
        CreaControllo<QLabel>(this, Etichetta("Label1", QStringLiteral("- Freeware -"), {2950, 360},
                                              Verde, Verdana(11.25, true, true)));
    // Its background is the system's window colour, the one text boxes use,
    // as the classic desktop gives it: white. Its green would not read on a
    // desktop's own, dark or light.
    Label1_->setBackgroundRole(QPalette::Base);
    Label1_->setForegroundRole(QPalette::WindowText);
    QPalette fondoLabel1 = Label1_->palette();
    fondoLabel1.setColor(QPalette::Base, Bianco);
    Label1_->setPalette(fondoLabel1);
    // The system's window-text colour, as the palette gives it.
    Line2_ = CreaControllo<Linea>(this, RigaLinea("Line2", 960, 1080, 4707, QColor(), 1));

    cmdOK_ = CreaControllo<QPushButton>(
        this, PulsanteColorato("cmdOK", "Chiudi", {3720, 2255, 1020, 345}, Giallo));
    cmdDonazione_ = CreaControllo<QPushButton>(
        this, PulsanteColorato("cmdDonazione", "Sostieni il mio lavoro", {106, 2254, 3495, 346},
                               VerdeChiaro, "Fai una donazione"));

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
    const QDate dataElenco = dataElenco_ ? dataElenco_() : QDate();
    lblElenco_->setText(dataElenco.isValid() ? QStringLiteral("Elenco dei comuni al ") +
                                                   dataElenco.toString(QStringLiteral("dd/MM/yyyy"))
                                             : QString());
    lblElenco_->setVisible(dataElenco.isValid());
    for (QLabel *e : {lblVersion_, lblTitle_, lblCopyRightBy_, lblElenco_})
        AdattaAlTesto(e);
    emit Caricato();
}

void frmInformazioniSu::keyPressEvent(QKeyEvent *evento)
{
    // With no default button, Enter clicks the button that has the focus;
    // cmdOK is the cancel button: Escape clicks it.
    if (!TastoPulsanti(evento, *this, cmdOK_))
        QDialog::keyPressEvent(evento);
}

void frmInformazioniSu::cmdDonazione_Click()
{
    ApriCollegamento(this, IndirizzoDonazione);
}

} // namespace sorvelo
