/*
 * Builds the window that checks a fiscal code while it is typed. The constructor creates the
 * controls, connects their signals and only then opens the catalogue that scheda_ reads. Each
 * change of the box runs txtCodice_Change, which gets a set of ready texts from scheda_ and passes
 * them to Mostra row by row. daCopiare_ carries the result of the last check over to the copy
 * button.
 */
#include "frmverifica.h"

#include "avvisi.h"
#include "colori.h"
#include "costruttorefinestra.h"
#include "misure.h"
#include "risorse.h"
#include "sfondo.h"
#include "tastipulsanti.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace sorvelo {

namespace {

using namespace misure;
using Tipo = RigaControllo::Tipo;
using Tratto = RigaControllo::Tratto;

using namespace colori;

// The main window's look: a white card with rounded corners on light grey,
// and a green band along its top, rounded above and square below.
const std::array<Forma, 3> &FormeSfondo()
{
    // The card leaves 120 twips free on every side of the 7440 by 4725 window (120 + 7200 = 7320,
    // 120 + 4485 = 4605), so a new window size in the constructor needs new numbers here.
    constexpr int raggio = Twip(360);
    static const QRect carta = DaTwip(120, 120, 7200, 4485);
    static const QRect fascia = DaTwip(240, 240, 6960, 855);
    // The third shape squares the lower corners of the band: it covers the lower half, about 427
    // of 855 twips, which is more than the 360 of the rounding.
    static const std::array<Forma, 3> forme{{
        {Forma::RettangoloArrotondato, carta, Bianco, raggio},
        {Forma::RettangoloArrotondato, fascia, Verde, raggio},
        {Forma::Rettangolo, fascia.adjusted(0, fascia.height() / 2, 0, 0), Verde},
    }};
    return forme;
}

// A value beside its caption: black on white, wrapped where it is long.
RigaControllo Valore(const char *nome, int alto, int altezza = 255)
{
    // No testo here, as Mostra fills it in later. The back colour makes CreaControllo fill the
    // label, so it stays black on white under a dark desktop palette too.
    return {.nome = nome,
            .tipo = Tipo::Etichetta,
            .posto = {1870, alto, 5300, altezza},
            .font = Verdana(8.25, true),
            .coloreTesto = Nero,
            .coloreFondo = Bianco,
            .allineamento = Qt::AlignLeft | Qt::AlignTop};
}

} // namespace

// scheda_ is built on catalogo_, so catalogo_ has to stay declared before it. The initialiser
// reads the clock from dip_, because the parameter has been moved from by then.
frmVerifica::frmVerifica(DipendenzeVerifica dipendenze, QWidget *parent)
    : QWidget(parent, BordoFisso)
    , dip_(std::move(dipendenze))
    , scheda_(catalogo_, dip_.orologio)
{
    setObjectName(QStringLiteral("frmVerifica"));
    setWindowTitle(QStringLiteral("Verifica codice fiscale"));
    setWindowIcon(IconaSorvelo());
    setFont(Verdana());
    FissaAlCentro(this, 7440, 4725);

    // The title must be set before this call, which copies windowTitle() into lblTitolo; the
    // signals can be connected only after it, when the control pointers are set.
    CreaControlli();
    connect(txtCodice_, &QLineEdit::textChanged, this, &frmVerifica::txtCodice_Change);
    connect(cmdCopia_, &QPushButton::clicked, this, &frmVerifica::cmdCopia_Click);
    connect(cmdChiudi_, &QPushButton::clicked, this, &QWidget::close);
    // Hides the rows and disables the copy button for the empty box. The catalogue need not be
    // open yet: Esamina returns empty texts for a blank box before it looks anything up.
    txtCodice_Change();

    if (const auto errore =
            catalogo_.ApriComuni(dip_.percorsoCatalogo, std::move(dip_.catalogoAperto)))
        dip_.avvisi.Messaggio(errore->MessaggioErrore());
}

frmVerifica::~frmVerifica() = default;

void frmVerifica::CreaControlli()
{
    CreaControllo(this, {.nome = "lblTitolo",
                         .tipo = Tipo::Etichetta,
                         .posto = {240, 330, 6960, 375},
                         .testo = windowTitle(),
                         .font = Verdana(12, true),
                         .coloreTesto = Bianco,
                         .allineamento = Qt::AlignHCenter | Qt::AlignTop});
    CreaControllo(this, {.nome = "lblSpiegazione",
                         .tipo = Tipo::Etichetta,
                         .posto = {240, 750, 6960, 255},
                         .testo = QStringLiteral("Scrivi o incolla il codice: l'esito compare "
                                                 "mentre scrivi."),
                         .font = Verdana(),
                         .coloreTesto = Bianco,
                         .allineamento = Qt::AlignHCenter | Qt::AlignTop});

    auto *lblCodice = CreaControllo<QLabel>(
        this, Didascalia("lblCodice", "Codice fiscale  ", {180, 1380, 1635, 255}));
    txtCodice_ = CreaControllo<QLineEdit>(this, {.nome = "txtCodice",
                                                 .tipo = Tipo::Casella,
                                                 .posto = {1870, 1320, 4995, 360},
                                                 .font = Verdana(9.75, true)});
    Accompagna(lblCodice, txtCodice_);

    // The value label is created empty and Mostra does not resize it, so a long text has to wrap
    // inside altezza; esito_ and oggi_ get 480 twips for that. Rows must not overlap: 1800 + 480 =
    // 2280, and the next begins at 2340.
    const auto riga = [this](const char *didascalia, const char *testo, const char *valore,
                             int alto, int altezza = 255) {
        Riga r{CreaControllo<QLabel>(this, Didascalia(didascalia, testo, {180, alto, 1635, 255})),
               CreaControllo<QLabel>(this, Valore(valore, alto, altezza))};
        r.valore->setWordWrap(true);
        // A screen reader reads the value under its caption's name.
        NomeDallaDidascalia(r.valore, r.didascalia);
        r.valore->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return r;
    };
    esito_ = riga("lblEsitoDidascalia", "Esito  ", "lblEsito", 1800, 480);
    formaNormale_ = riga("lblFormaNormaleDidascalia", "Forma normale  ", "lblFormaNormale", 2340);
    sesso_ = riga("lblSessoDidascalia", "Sesso  ", "lblSesso", 2640);
    dataNascita_ = riga("lblDataNascitaDidascalia", "Data di nascita  ", "lblDataNascita", 2940);
    luogo_ = riga("lblLuogoDidascalia", "Luogo di nascita  ", "lblLuogo", 3240);
    oggi_ = riga("lblOggiDidascalia", "Oggi  ", "lblOggi", 3540, 480);

    cmdCopia_ = CreaControllo<QPushButton>(
        this, Pulsante("cmdCopia", "Co&pia codice", {3600, 4200, 2160, 345}));
    cmdCopia_->setAccessibleName(QStringLiteral("Copia il codice in forma normale"));
    cmdCopia_->setToolTip(QStringLiteral("Copia il codice in forma normale negli appunti"));
    cmdChiudi_ =
        CreaControllo<QPushButton>(this, Pulsante("cmdChiudi", "&Chiudi", {5880, 4200, 1290, 345}));
    cmdChiudi_->setAccessibleName(QStringLiteral("Chiudi"));

    OrdineTabulazione({txtCodice_, cmdCopia_, cmdChiudi_});
    txtCodice_->setFocus();
}

// The rows have fixed places, so hiding one leaves a gap, as formaNormale_ does for a valid code
// that is no omocode.
void frmVerifica::Mostra(const Riga &riga, const QString &testo)
{
    riga.valore->setText(testo);
    riga.didascalia->setVisible(!testo.isEmpty());
    riga.valore->setVisible(!testo.isEmpty());
}

// Rewrites every row each time, so nothing of an earlier code remains: for a code that fails, the
// rows after esito_ receive empty texts and vanish.
void frmVerifica::txtCodice_Change()
{
    const TestiVerifica testi = scheda_.Esamina(txtCodice_->text());
    QPalette tavolozza = esito_.valore->palette();
    // valido is also false when the catalogue cannot be read, so that message is red as well.
    tavolozza.setColor(QPalette::WindowText, testi.valido ? VerdeScuro : RossoScuro);
    esito_.valore->setPalette(tavolozza);
    Mostra(esito_, testi.esito);
    Mostra(formaNormale_, testi.formaNormale);
    Mostra(sesso_, testi.sesso);
    Mostra(dataNascita_, testi.dataNascita);
    Mostra(luogo_, testi.luogo);
    Mostra(oggi_, testi.oggi);
    // Kept for the click, so that what is copied belongs to the same check as the texts on show.
    daCopiare_ = testi.daCopiare;
    cmdCopia_->setEnabled(!daCopiare_.isEmpty());
}

void frmVerifica::cmdCopia_Click()
{
    if (!daCopiare_.isEmpty())
        QGuiApplication::clipboard()->setText(daCopiare_);
}

void frmVerifica::keyPressEvent(QKeyEvent *evento)
{
    // No button is the default: Enter clicks the button that has the focus.
    if (!TastoPulsanti(evento, *this, cmdChiudi_))
        QWidget::keyPressEvent(evento);
}

// Qt paints a window before its children, so the shapes stay behind the controls.
void frmVerifica::paintEvent(QPaintEvent *)
{
    DipingiSfondo(this, FormeSfondo());
}

} // namespace sorvelo
