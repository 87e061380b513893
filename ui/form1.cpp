#include "form1.h"

#include "annocopyright.h"
#include "appinfo.h"
#include "avvisi.h"
#include "collegamenti.h"
#include "coloreinputqt.h"
#include "completamentoqt.h"
#include "etichettacliccabile.h"
#include "finestrastampabileqt.h"
#include "indirizzi.h"
#include "misure.h"
#include "orologio.h"
#include "richiestacalcolo.h"
#include "riconoscimentodata.h"
#include "risorse.h"
#include "stampaform1.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include <array>

namespace sorvelo {

namespace {

using namespace misure;

constexpr QColor Bianco = DaBgr(0xFFFFFF);
constexpr QColor Verde = DaBgr(0x00C000);
constexpr QColor Blu = DaBgr(0xFF0000);
constexpr QColor BluScuro = DaBgr(0x800000);
constexpr QColor Nero = DaBgr(0x000000);
constexpr QColor VerdePallido = DaBgr(0xC0FFC0);
constexpr QColor GrigioChiaro = DaBgr(0xE0E0E0);

QFont Verdana(bool grassetto = false)
{
    return Carattere("Verdana", 8.25, grassetto);
}

template <class Controllo>
Controllo *Crea(QWidget *finestra, const char *nome, const QRect &posto)
{
    auto *controllo = new Controllo(finestra);
    controllo->setObjectName(QLatin1String(nome));
    controllo->setGeometry(posto);
    return controllo;
}

void ImpostaColore(QWidget *controllo, QPalette::ColorRole ruolo, const QColor &colore)
{
    QPalette tavolozza = controllo->palette();
    tavolozza.setColor(ruolo, colore);
    controllo->setPalette(tavolozza);
}

// A label with its text; transparent unless it is given a back colour.
template <class Etichetta = QLabel>
Etichetta *CreaEtichetta(QWidget *finestra, const char *nome, const QString &testo,
                         const QRect &posto, const QFont &font, Qt::Alignment allineamento)
{
    auto *etichetta = Crea<Etichetta>(finestra, nome, posto);
    etichetta->setTextFormat(Qt::PlainText);
    etichetta->setText(testo);
    etichetta->setFont(font);
    etichetta->setAlignment(allineamento | Qt::AlignTop);
    return etichetta;
}

// The captions beside the input boxes: bold navy, right-aligned on white.
QLabel *CreaDidascalia(QWidget *finestra, const char *nome, const char *testo, const QRect &posto)
{
    auto *etichetta = CreaEtichetta(finestra, nome, QString::fromUtf8(testo), posto, Verdana(true),
                                    Qt::AlignRight);
    ImpostaColore(etichetta, QPalette::WindowText, BluScuro);
    ImpostaColore(etichetta, QPalette::Window, Bianco);
    etichetta->setAutoFillBackground(true);
    return etichetta;
}

// A link label: sized to its text from its top-left corner, hand pointer.
EtichettaCliccabile *CreaCollegamento(QWidget *finestra, const char *nome, const QString &testo,
                                      const QPoint &posto, const char *suggerimento,
                                      Qt::Alignment allineamento)
{
    auto *etichetta = CreaEtichetta<EtichettaCliccabile>(
        finestra, nome, testo, QRect(posto, QSize()), Verdana(), allineamento);
    etichetta->adjustSize();
    ImpostaColore(etichetta, QPalette::WindowText, Blu);
    etichetta->setCursor(CursoreMano());
    etichetta->setToolTip(QString::fromUtf8(suggerimento));
    return etichetta;
}

QLineEdit *CreaCasella(QWidget *finestra, const char *nome, const QRect &posto,
                       const QFont &font = Verdana(true))
{
    auto *casella = Crea<QLineEdit>(finestra, nome, posto);
    casella->setFont(font);
    return casella;
}

QPushButton *CreaPulsante(QWidget *finestra, const char *nome, const char *testo,
                          const QRect &posto, bool grassetto)
{
    auto *pulsante = Crea<QPushButton>(finestra, nome, posto);
    pulsante->setText(QString::fromUtf8(testo));
    pulsante->setFont(Verdana(grassetto));
    // Enter never clicks a button of this window.
    pulsante->setAutoDefault(false);
    pulsante->setDefault(false);
    return pulsante;
}

// The decoration behind the controls, painted in this order: the white card,
// its corner circles and the green header band, whose lower corners the two
// small squares make square.
struct Forma
{
    enum Tipo { RettangoloArrotondato, Cerchio, Rettangolo };
    Tipo tipo;
    QRect posto;
    QColor colore;
};

const std::array<Forma, 8> &FormeSfondo()
{
    static const std::array<Forma, 8> forme{{
        {Forma::RettangoloArrotondato, DaTwip(120, 120, 7215, 4095), Bianco}, // Shape2
        {Forma::Cerchio, DaTwip(120, 3465, 735, 735), Bianco},                // Shape4
        {Forma::Rettangolo, DaTwip(6960, 1320, 255, 255), Verde},             // Shape8
        {Forma::Rettangolo, DaTwip(240, 1320, 255, 255), Verde},              // Shape7
        {Forma::Cerchio, DaTwip(120, 120, 735, 735), Bianco},                 // Shape3
        {Forma::Cerchio, DaTwip(6570, 120, 735, 735), Bianco},                // Shape5
        {Forma::RettangoloArrotondato, DaTwip(240, 240, 6975, 1335), Verde},  // Shape1
        {Forma::Cerchio, DaTwip(6570, 3465, 735, 735), Bianco},               // Shape6
    }};
    return forme;
}

} // namespace

void TerminaApplicazione()
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

Form1::Form1(DipendenzeForm1 dipendenze, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , dip_(std::move(dipendenze))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(u' ' + QString::fromUtf8(AppInfo::Titolo));
    setWindowIcon(IconaSorvelo());
    setFixedSize(DaTwip(0, 0, 7440, 4725).size());
    if (const QScreen *schermo = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        schermo->availableGeometry()));

    CreaControlli();
    Carica();
}

Form1::~Form1() = default;

void Form1::CreaControlli()
{
    // Labels first, so that every box and button lies above them.
    Label7_ = CreaEtichetta<EtichettaCliccabile>(this, "Label7", QString::fromUtf8(AppInfo::Titolo),
                                                 DaTwip(4200, 320, 2895, 1095),
                                                 Carattere("Impact", 24, true), Qt::AlignHCenter);
    ImpostaColore(Label7_, QPalette::WindowText, Bianco);
    Label7_->setCursor(CursoreMano());
    Label7_->setToolTip(QStringLiteral("Informazioni su..."));

    lblCopyRightBy_ = CreaEtichetta(this, "lblCopyRightBy", QString(), DaTwip(480, 500, 4335, 375),
                                    Verdana(), Qt::AlignLeft);
    // The system's highlighted-text colour, looked up whenever it is painted.
    lblCopyRightBy_->setForegroundRole(QPalette::HighlightedText);

    lblIndirizzo_ =
        CreaCollegamento(this, "lblIndirizzo", IndirizzoPosta, DaTwip(850, 815, 0, 0).topLeft(),
                         "Scrivi a Bertaldo", Qt::AlignHCenter);
    lblSito_ = CreaCollegamento(this, "lblSito", IndirizzoSito, DaTwip(1400, 1100, 0, 0).topLeft(),
                                "Fai clic per visitare il sito", Qt::AlignLeft);

    CreaDidascalia(this, "Label5", "Codice Fiscale  ", DaTwip(315, 1800, 1455, 255));
    CreaDidascalia(this, "lblTitolo", "Cognome  ", DaTwip(720, 2340, 1095, 255));
    CreaDidascalia(this, "Label1", "Nome  ", DaTwip(720, 2640, 1095, 255));
    CreaDidascalia(this, "Label3", "Sesso  ", DaTwip(5520, 2520, 855, 255));
    CreaDidascalia(this, "Label2", "Data di nascita  ", DaTwip(240, 2940, 1455, 255));
    CreaDidascalia(this, "Label4", "Luogo di nascita  ", DaTwip(180, 3600, 1635, 255));

    txtCodiceFiscale_ = CreaCasella(this, "txtCodiceFiscale", DaTwip(1870, 1740, 4995, 360),
                                    Carattere("Verdana", 9.75, true));
    txtCodiceFiscale_->setReadOnly(true);
    ImpostaColore(txtCodiceFiscale_, QPalette::Text, BluScuro);
    ImpostaColore(txtCodiceFiscale_, QPalette::Base, VerdePallido);

    txtCognome_ = CreaCasella(this, "txtCognome", DaTwip(1870, 2280, 3615, 285));
    txtNome_ = CreaCasella(this, "txtNome", DaTwip(1870, 2580, 3615, 285));

    cboSesso_ = Crea<QComboBox>(this, "cboSesso", DaTwip(6360, 2460, 675, 315));
    cboSesso_->setEditable(false);
    cboSesso_->setFont(Verdana(true));
    for (QPalette::ColorRole testo : {QPalette::Text, QPalette::ButtonText})
        ImpostaColore(cboSesso_, testo, Nero);
    for (QPalette::ColorRole fondo : {QPalette::Base, QPalette::Button})
        ImpostaColore(cboSesso_, fondo, Bianco);

    txtDataNascita_ = CreaCasella(this, "txtDataNascita", DaTwip(1870, 2880, 2415, 285));
    txtDataNascita_->installEventFilter(this);

    Text2_ = CreaCasella(this, "Text2", DaTwip(5160, 3120, 435, 285));
    Text2_->setReadOnly(true);
    Text2_->setFocusPolicy(Qt::NoFocus);
    Text2_->hide();

    Text1_ = CreaCasella(this, "Text1", DaTwip(1870, 3540, 4275, 285));
    Text1_->setMaxLength(40);
    Text1_->setToolTip(QStringLiteral("Usa i tasti Pagina o Frecce Su e Giù per scorrere"));

    Text3_ = CreaCasella(this, "Text3", DaTwip(6190, 3540, 795, 285));
    Text3_->setEnabled(false);
    Text3_->setFocusPolicy(Qt::NoFocus);
    Text3_->setAlignment(Qt::AlignCenter);

    cmdElabora_ = CreaPulsante(this, "cmdElabora", "&Elabora", DaTwip(2685, 4320, 1410, 315), true);
    cmdStampa_ = CreaPulsante(this, "cmdStampa", "&Stampa", DaTwip(4200, 4320, 1410, 315), false);
    cmdEsci_ = CreaPulsante(this, "cmdEsci", "&Chiudi", DaTwip(5880, 4320, 1095, 315), false);

    for (QWidget *sopra : std::initializer_list<QWidget *>{
             txtCodiceFiscale_, txtCognome_, txtNome_, cboSesso_, txtDataNascita_, Text2_, Text1_,
             Text3_, cmdElabora_, cmdStampa_, cmdEsci_})
        sopra->raise();

    const std::array<QWidget *, 10> giro{
        txtCognome_, txtNome_,   txtDataNascita_, cboSesso_,         Text1_,
        cmdElabora_, cmdStampa_, cmdEsci_,        txtCodiceFiscale_, txtCognome_};
    for (std::size_t i = 0; i + 1 < giro.size(); ++i)
        setTabOrder(giro[i], giro[i + 1]);
    txtCognome_->setFocus();

    completamento_ = new CompletamentoQt(Text1_, Text2_, Text3_, catalogo_, dip_.avvisi, this);

    connect(cmdElabora_, &QPushButton::clicked, this, &Form1::cmdElabora_Click);
    connect(cmdEsci_, &QPushButton::clicked, this, &Form1::cmdEsci_Click);
    finestraStampabile_ = std::make_unique<FinestraStampabileQt>(*this);
    stampa_ = std::make_unique<StampaForm1>(*finestraStampabile_, *dip_.stampante, dip_.avvisi);
    connect(cmdStampa_, &QPushButton::clicked, this, [this] { stampa_->cmdStampa_Click(); });
    CollegaSitoEPosta(lblSito_, lblIndirizzo_);
    // Escape clicks "&Chiudi" whichever control has the focus.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, cmdEsci_, &QPushButton::click,
                  Qt::WindowShortcut);
}

void Form1::Carica()
{
    lblCopyRightBy_->setText(RigaCopyright(dip_.orologio.Oggi()));
    cboSesso_->addItem(QStringLiteral("M"));
    cboSesso_->addItem(QStringLiteral("F"));
    cboSesso_->setCurrentIndex(0);
    catalogo_.ApriComuni(dip_.avvisi, dip_.percorsoCatalogo);
}

void Form1::cmdElabora_Click()
{
    const CampiRichiesta campi{txtCognome_->text(),      txtNome_->text(),
                               txtDataNascita_->text(),  Text1_->text(),
                               cboSesso_->currentText(), Text3_->text()};
    const EsitoRichiesta esito = ElaboraRichiesta(campi, dip_.locale);
    if (!esito.accettata()) {
        dip_.avvisi.Beep();
        dip_.avvisi.Messaggio(esito.messaggio);
        return;
    }
    txtCognome_->setText(esito.cognome);
    txtNome_->setText(esito.nome);
    txtCodiceFiscale_->setText(esito.codiceFiscale);
}

void Form1::cmdEsci_Click()
{
    catalogo_.ChiudiComuni();
    dip_.termina();
}

void Form1::txtDataNascita_LostFocus()
{
    ImpostaColoreInput(txtDataNascita_, IsDate(txtDataNascita_->text(), dip_.locale)
                                            ? ColoreInput::Nero
                                            : ColoreInput::RossoScuro);
}

bool Form1::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == txtDataNascita_ && evento->type() == QEvent::FocusOut) {
        // Only a move of the focus to another control of this window counts:
        // switching to another window or opening a pop-up list does not.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            txtDataNascita_LostFocus();
    }
    return QWidget::eventFilter(oggetto, evento);
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    pittore.fillRect(rect(), GrigioChiaro);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(Qt::NoPen);
    for (const Forma &forma : FormeSfondo()) {
        pittore.setBrush(forma.colore);
        switch (forma.tipo) {
        case Forma::RettangoloArrotondato: {
            // Corners rounded by a sixth of the shorter side.
            const qreal raggio = std::min(forma.posto.width(), forma.posto.height()) / 6.0;
            pittore.drawRoundedRect(forma.posto, raggio, raggio);
            break;
        }
        case Forma::Cerchio:
            pittore.drawEllipse(forma.posto);
            break;
        case Forma::Rettangolo:
            pittore.drawRect(forma.posto);
            break;
        }
    }
}

} // namespace sorvelo
