#include "form1.h"

#include "annocopyright.h"
#include "appinfo.h"
#include "avvisi.h"
#include "collegamenti.h"
#include "coloreinputqt.h"
#include "colori.h"
#include "costruttorefinestra.h"
#include "etichettacliccabile.h"
#include "indirizzi.h"
#include "misure.h"
#include "orologio.h"
#include "richiestacalcolo.h"
#include "riconoscimentodata.h"
#include "risorse.h"
#include "schemacatalogo.h"
#include "sfondo.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <array>

namespace sorvelo {

namespace {

using namespace misure;
using Tipo = RigaControllo::Tipo;
using Tratto = RigaControllo::Tratto;

using namespace colori;

// Sets no colours, so those stay at the defaults of RigaControllo. Flags in tratti are combined
// with |, as Text2 does with three of them.
RigaControllo Casella(const char *nome, PostoTwip posto, unsigned tratti = Tratto::Nessuno)
{
    return {.nome = nome,
            .tipo = Tipo::Casella,
            .posto = posto,
            .font = Verdana(8.25, true),
            .tratti = tratti};
}

// A rounded rectangle of the layout: its corners rounded by a sixth of the
// shorter side.
Forma Arrotondato(const QRect &posto, const QColor &colore)
{
    return {Forma::RettangoloArrotondato, posto, colore,
            std::min(posto.width(), posto.height()) / 6.0};
}

// The decoration behind the controls, painted in this order: the white card,
// its corner circles and the green header band, whose lower corners the two
// small squares make square.
const std::array<Forma, 8> &FormeSfondo()
{
    static const std::array<Forma, 8> forme{{
        Arrotondato(DaTwip(120, 120, 7215, 4095), Bianco),        // Shape2
        {Forma::Cerchio, DaTwip(120, 3465, 735, 735), Bianco},    // Shape4
        {Forma::Rettangolo, DaTwip(6960, 1320, 255, 255), Verde}, // Shape8
        {Forma::Rettangolo, DaTwip(240, 1320, 255, 255), Verde},  // Shape7
        {Forma::Cerchio, DaTwip(120, 120, 735, 735), Bianco},     // Shape3
        {Forma::Cerchio, DaTwip(6570, 120, 735, 735), Bianco},    // Shape5
        Arrotondato(DaTwip(240, 240, 6975, 1335), Verde),         // Shape1
        {Forma::Cerchio, DaTwip(6570, 3465, 735, 735), Bianco},   // Shape6
    }};
    return forme;
}

} // namespace

void TerminaApplicazione()
{
    // The result is not looked at: a window that refuses to close does not keep the program
    // running. The exit() that follows returns to its caller, and the event loop ends once control
    // is back there.
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

Form1::Form1(DipendenzeForm1 dipendenze, QWidget *parent)
    : QWidget(parent, BordoFisso)
    , dip_(std::move(dipendenze))
    , avvisi_(dip_.avvisi)
    , c_(CreaControlli())
    , completamento_(c_.Text1, c_.Text2, c_.Text3, catalogo_, avvisi_, dip_.orologio)
    , finestraStampabile_(*this, {.cmdStampa = c_.cmdStampa,
                                  .cmdElabora = c_.cmdElabora,
                                  .cmdEsci = c_.cmdEsci,
                                  .Text3 = c_.Text3})
    , stampa_(finestraStampabile_, *dip_.stampante, avvisi_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(u' ' + QString::fromUtf8(AppInfo::Titolo));
    setWindowIcon(IconaSorvelo());
    FissaAlCentro(this, 7440, 4725);

    Collega();
    Carica();
    setAcceptDrops(bool(dip_.apriElenco));
}

Form1::~Form1() = default;

Form1::Controlli Form1::CreaControlli()
{
    // In drawing order: the labels first, then the boxes and buttons above them.
    Controlli c{};
    c.Label7 = CreaControllo<EtichettaCliccabile>(
        this, {.nome = "Label7",
               .tipo = Tipo::Collegamento,
               .posto = {4200, 320, 2895, 1095},
               .testo = QString::fromUtf8(AppInfo::Titolo),
               .font = Carattere("Impact", 24, true),
               .coloreTesto = Bianco,
               .tratti = Tratto::Mano,
               .allineamento = Qt::AlignHCenter | Qt::AlignTop,
               .suggerimento = QStringLiteral("Informazioni su...")});
    c.lblCopyRightBy = CreaControllo<QLabel>(this, {.nome = "lblCopyRightBy",
                                                    .tipo = Tipo::Etichetta,
                                                    .posto = {480, 500, 4335, 375},
                                                    .font = Verdana(),
                                                    .allineamento = Qt::AlignLeft | Qt::AlignTop});
    // The system's highlighted-text colour, as the classic desktop gives it:
    // white, like the title beside it. The green band behind it is the
    // window's own, and a desktop's own colour might not read on it.
    c.lblCopyRightBy->setForegroundRole(QPalette::HighlightedText);
    QPalette copyright = c.lblCopyRightBy->palette();
    copyright.setColor(QPalette::HighlightedText, Bianco);
    c.lblCopyRightBy->setPalette(copyright);
    c.lblIndirizzo = CreaControllo<EtichettaCliccabile>(
        this, Collegamento("lblIndirizzo", IndirizzoPosta, {850, 815}, "Scrivi a Bertaldo",
                           Qt::AlignHCenter | Qt::AlignTop));
    c.lblSito = CreaControllo<EtichettaCliccabile>(
        this, Collegamento("lblSito", IndirizzoSito, {1400, 1100}, "Fai clic per visitare il sito",
                           Qt::AlignLeft | Qt::AlignTop));

    for (const RigaControllo &didascalia : {
             Didascalia("Label5", "Codice Fiscale  ", {315, 1800, 1455, 255}),
             Didascalia("lblTitolo", "Cognome  ", {720, 2340, 1095, 255}),
             Didascalia("Label1", "Nome  ", {720, 2640, 1095, 255}),
             Didascalia("Label3", "Sesso  ", {5520, 2520, 855, 255}),
             Didascalia("Label2", "Data di nascita  ", {240, 2940, 1455, 255}),
             Didascalia("Label4", "Luogo di nascita  ", {180, 3600, 1635, 255}),
         })
        CreaControllo(this, didascalia);

    c.txtCodiceFiscale = CreaControllo<QLineEdit>(this, {.nome = "txtCodiceFiscale",
                                                         .tipo = Tipo::Casella,
                                                         .posto = {1870, 1740, 4995, 360},
                                                         .font = Verdana(9.75, true),
                                                         .coloreTesto = BluScuro,
                                                         .coloreFondo = VerdePallido,
                                                         .tratti = Tratto::SolaLettura});
    c.txtCognome = CreaControllo<QLineEdit>(this, Casella("txtCognome", {1870, 2280, 3615, 285}));
    c.txtNome = CreaControllo<QLineEdit>(this, Casella("txtNome", {1870, 2580, 3615, 285}));
    c.cboSesso = CreaControllo<QComboBox>(this, {.nome = "cboSesso",
                                                 .tipo = Tipo::Elenco,
                                                 .posto = {6360, 2460, 675, 315},
                                                 .font = Verdana(8.25, true),
                                                 .coloreTesto = Nero,
                                                 .coloreFondo = Bianco});
    c.txtDataNascita =
        CreaControllo<QLineEdit>(this, Casella("txtDataNascita", {1870, 2880, 2415, 285}));
    c.Text2 = CreaControllo<QLineEdit>(
        this, Casella("Text2", {5160, 3120, 435, 285},
                      Tratto::SolaLettura | Tratto::SenzaFuoco | Tratto::Nascosto));
    RigaControllo text1 = Casella("Text1", {1870, 3540, 4275, 285});
    text1.lunghezzaMassima = static_cast<int>(schema::LunghezzaMassimaNome);
    text1.suggerimento = QStringLiteral("Usa i tasti Pagina o Frecce Su e Giù per scorrere");
    c.Text1 = CreaControllo<QLineEdit>(this, text1);
    RigaControllo text3 =
        Casella("Text3", {6190, 3540, 795, 285}, Tratto::Disabilitato | Tratto::SenzaFuoco);
    text3.allineamento = Qt::AlignCenter;
    c.Text3 = CreaControllo<QLineEdit>(this, text3);

    c.cmdElabora = CreaControllo<QPushButton>(
        this, Pulsante("cmdElabora", "&Elabora", {2685, 4320, 1410, 315}, true));
    c.cmdStampa = CreaControllo<QPushButton>(
        this, Pulsante("cmdStampa", "&Stampa", {4200, 4320, 1410, 315}, false));
    c.cmdEsci = CreaControllo<QPushButton>(
        this, Pulsante("cmdEsci", "&Chiudi", {5880, 4320, 1095, 315}, false));

    // Each caption is the buddy of the box beside it and gives it its name for
    // screen readers, without the spaces that keep the caption off the box.
    const std::pair<const char *, QWidget *> compagni[] = {
        {"Label5", c.txtCodiceFiscale}, {"lblTitolo", c.txtCognome},  {"Label1", c.txtNome},
        {"Label3", c.cboSesso},         {"Label2", c.txtDataNascita}, {"Label4", c.Text1}};
    for (const auto &[nome, casella] : compagni)
        Accompagna(findChild<QLabel *>(QLatin1String(nome)), casella);

    OrdineTabulazione({c.txtCognome, c.txtNome, c.txtDataNascita, c.cboSesso, c.Text1, c.cmdElabora,
                       c.cmdStampa, c.cmdEsci, c.txtCodiceFiscale, c.txtCognome});
    c.txtCognome->setFocus();
    return c;
}

void Form1::Collega()
{
    // Places are sought as of the date of birth when the date box holds a
    // date, as of today otherwise: read again whenever the date box changes,
    // not at every key in the place box.
    const auto dataRiferimento = [this] {
        // Today is asked of the clock at each change, not kept from start-up. Text that is not yet
        // a recognised date falls back to it.
        completamento_.ImpostaDataRiferimento(DataNascita().value_or(dip_.orologio.Oggi()));
    };
    // Called once by hand, because textChanged is not emitted until the text first changes and the
    // search needs a reference date before that.
    dataRiferimento();
    connect(c_.txtDataNascita, &QLineEdit::textChanged, this, dataRiferimento);
    // The filter gives access to the reason for a loss of focus, which the line edit's own signals
    // do not carry.
    c_.txtDataNascita->installEventFilter(this);
    connect(c_.cmdElabora, &QPushButton::clicked, this, &Form1::cmdElabora_Click);
    connect(c_.cmdEsci, &QPushButton::clicked, this, &Form1::cmdEsci_Click);
    connect(c_.cmdStampa, &QPushButton::clicked, this, &Form1::cmdStampa_Click);
    CollegaSitoEPosta(c_.lblSito, c_.lblIndirizzo);
}

void Form1::Carica()
{
    c_.lblCopyRightBy->setText(RigaCopyright(dip_.orologio.Oggi()));
    AllargaAlTesto(c_.lblCopyRightBy);
    c_.cboSesso->addItem(QStringLiteral("M"));
    c_.cboSesso->addItem(QStringLiteral("F"));
    c_.cboSesso->setCurrentIndex(0);
    if (const auto errore =
            catalogo_.ApriComuni(dip_.percorsoCatalogo, std::move(dip_.catalogoAperto)))
        avvisi_.Messaggio(errore->MessaggioErrore());
}

void Form1::cmdElabora_Click()
{
    // Keeps a second request from starting while the message of an earlier one is still open.
    if (avvisi_.MessaggioAperto())
        return;
    // The place travels both as typed and as completed. When completamento_ has no place, the code
    // is an empty string and luogoScelto is nullopt, leaving ElaboraRichiesta() with the typed
    // text alone.
    const CampiRichiesta campi{
        .cognome = c_.txtCognome->text(),
        .nome = c_.txtNome->text(),
        .dataNascita = c_.txtDataNascita->text(),
        .luogoNascita = c_.Text1->text(),
        .sesso = c_.cboSesso->currentText(),
        .codiceCatastale = completamento_.Luogo() ? completamento_.Luogo()->codice : QString(),
        .luogoScelto = completamento_.Luogo()
                           ? std::optional<LuogoCompletato>(LuogoCompletato{
                                 completamento_.Luogo()->nome,
                                 {completamento_.Luogo()->dal, completamento_.Luogo()->al}})
                           : std::nullopt};
    const EsitoRichiesta esito = ElaboraRichiesta(campi, dip_.orologio.Oggi(), dip_.locale);
    // A refusal returns before any box is written, so what the user typed stays for correction.
    // The focus moves only when the outcome asks for the place box.
    if (!esito.accettata()) {
        avvisi_.Beep();
        avvisi_.Messaggio(esito.messaggio);
        if (esito.fuocoAlLuogo)
            c_.Text1->setFocus();
        return;
    }
    // The names are shown as the request returned them, which can differ from what was typed.
    c_.txtCognome->setText(esito.cognome);
    c_.txtNome->setText(esito.nome);
    c_.txtCodiceFiscale->setText(esito.codiceFiscale);
}

void Form1::cmdStampa_Click()
{
    // Printing hides and shows controls of this window, so a run must not start while a message
    // from an earlier one is open.
    if (avvisi_.MessaggioAperto())
        return;
    stampa_.cmdStampa_Click();
}

void Form1::cmdEsci_Click()
{
    if (avvisi_.MessaggioAperto())
        return;
    // The catalogue is closed first, because termina may end the program. An empty termina would
    // throw std::bad_function_call.
    catalogo_.ChiudiComuni();
    dip_.termina();
}

// Keeps no cached value: each call reads the current text with the current day, and gives nullopt
// when the text is not recognised.
std::optional<QDate> Form1::DataNascita() const
{
    return RiconosciData(c_.txtDataNascita->text(), dip_.orologio.Oggi(), dip_.locale);
}

// The colour is judged when the box is left, not while typing, so a half-written date is not
// marked. The state stays Predefinito until the first such move.
void Form1::txtDataNascita_LostFocus()
{
    coloreDataNascita_ = DataNascita() ? ColoreInput::Nero : ColoreInput::RossoScuro;
    ImpostaColoreInput(c_.txtDataNascita, coloreDataNascita_);
}

bool Form1::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == c_.txtDataNascita && evento->type() == QEvent::FocusOut) {
        // Only a move of the focus to another control of this window counts:
        // switching to another window or opening a pop-up list does not.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Leaving with Tab updates the colour; switching to another program gives
        // ActiveWindowFocusReason and leaves it alone.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            txtDataNascita_LostFocus();
    }
    // The event is passed on and not consumed, because the line edit must still handle its own
    // loss of focus.
    return QWidget::eventFilter(oggetto, evento);
}

namespace {

// The first local file a drag carries; empty when it carries none.
QString FileTrascinato(const QMimeData *dati)
{
    if (dati)
        for (const QUrl &indirizzo : dati->urls())
            if (indirizzo.isLocalFile())
                return indirizzo.toLocalFile();
    return {};
}

} // namespace

void Form1::dragEnterEvent(QDragEnterEvent *evento)
{
    if (dip_.apriElenco && !FileTrascinato(evento->mimeData()).isEmpty())
        evento->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *evento)
{
    const QString file = FileTrascinato(evento->mimeData());
    if (!dip_.apriElenco || file.isEmpty())
        return;
    evento->acceptProposedAction();
    dip_.apriElenco(file);
}

void Form1::keyPressEvent(QKeyEvent *evento)
{
    // Escape clicks "&Chiudi" whichever control has the focus: no control of
    // the window uses the key, so it comes up to the window. A pop-up (the
    // open sex list, a context menu) gets the key first and only closes,
    // which a window-wide shortcut would not let it do.
    if (evento->matches(QKeySequence::Cancel)) {
        // Going through click() reuses the button's connection, and with it the check for an open
        // message in cmdEsci_Click().
        c_.cmdEsci->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void Form1::paintEvent(QPaintEvent *)
{
    DipingiSfondo(this, FormeSfondo());
}

} // namespace sorvelo
