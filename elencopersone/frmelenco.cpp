/*
 * A fixed-size window that opens a list of people, lets the user say which column holds what, runs
 * the elaboration and saves the result. The constructor builds the controls first, then opens the
 * catalogue and makes scheda_, which does the work and holds the state; without a catalogue
 * scheda_ stays null. The button handlers pass requests to scheda_, whose signals come back to
 * Avanzamento and Terminata. AggiornaPulsanti derives from scheda_ which controls are enabled, so
 * it has to be called after each change of state. Files, questions and messages pass through
 * dialogs and the functions in dip_.
 */
#include "frmelenco.h"

#include "avvisi.h"
#include "colori.h"
#include "costruttorefinestra.h"
#include "misure.h"
#include "orologio.h"
#include "risorse.h"
#include "schedaelenco.h"
#include "sfondo.h"
#include "tastipulsanti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace sorvelo {

namespace {

using namespace misure;
using namespace colori;
using Tipo = RigaControllo::Tipo;

// Sizes and places here are in twips, a twentieth of a point: 10800 is 540 points, or 7.5 inches.
// Widths written as Larghezza - 480 leave 240 on each side, so they follow a change of this value;
// the button row and the column lists have fixed places and do not.
constexpr int Larghezza = 10800;
constexpr int Altezza = 8520;

// The main window's look: a white card on light grey, a green band on top.
const std::array<Forma, 3> &FormeSfondo()
{
    constexpr int raggio = Twip(360);
    // Built at the first call and kept, so that a repaint does not compute the shapes again.
    static const QRect carta = DaTwip(120, 120, Larghezza - 240, Altezza - 240);
    // The band lies 120 inside the card on three sides and ends at 240 + 855 = 1095, above the
    // first row of controls at 1260.
    static const QRect fascia = DaTwip(240, 240, Larghezza - 480, 855);
    // The third shape covers the lower half of the band in the same green, which squares its
    // bottom corners: just the top ones look rounded, following the card.
    static const std::array<Forma, 3> forme{{
        {Forma::RettangoloArrotondato, carta, Bianco, raggio},
        {Forma::RettangoloArrotondato, fascia, Verde, raggio},
        {Forma::Rettangolo, fascia.adjusted(0, fascia.height() / 2, 0, 0), Verde},
    }};
    return forme;
}

// The column lists: their names, captions and places, in ColonnaElenco's order.
struct SceltaColonna
{
    // The object name of the list; didascalia below is that of its caption label.
    const char *nome;
    const char *didascalia;
    // The caption, whose letter after & is the Alt shortcut to the list.
    const char *testo;
    // Left edge of the caption; the list stands 1690 to its right.
    int sinistra;
    int alto;
};
// The position in this array is cast to ColonnaElenco and is also the index in cboColonne_, so a
// row moved here must move in the enum and in the accessible names too. The shortcut letters
// differ from one another and from those of the buttons and the two table captions; a letter used
// twice would make its key ambiguous. The first group of lists ends at 180 + 1690 + 3300 = 5170,
// just before the second begins at 5220.
constexpr std::array<SceltaColonna, 7> Scelte{{
    {"cboCognome", "lblCognome", "Co&gnome  ", 180, 1620},
    {"cboNome", "lblNome", "&Nome  ", 180, 2010},
    {"cboDataNascita", "lblDataNascita", "&Data di nascita  ", 180, 2400},
    {"cboSesso", "lblSesso", "Sess&o  ", 180, 2790},
    {"cboLuogo", "lblLuogo", "&Luogo di nascita  ", 5220, 1620},
    {"cboProvincia", "lblProvincia", "&Provincia  ", 5220, 2010},
    {"cboCodiceFiscale", "lblCodiceFiscale", "Codice f&iscale  ", 5220, 2400},
}};

// A table of the window: Verdana on a white box, rows not numbered.
template <class Tabella>
Tabella *CreaTabella(QWidget *finestra, const char *nome, const QString &accessibile,
                     PostoTwip posto)
{
    // The window is the parent and deletes the table.
    auto *tabella = new Tabella(finestra);
    tabella->setObjectName(QLatin1String(nome));
    tabella->setGeometry(DaTwip(posto.sinistra, posto.alto, posto.larghezza, posto.altezza));
    tabella->setFont(Verdana());
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // table keeps these colours when the window loses the focus, whatever the desktop's theme.
    QPalette tavolozza = tabella->palette();
    tavolozza.setColor(QPalette::Base, Bianco);
    tavolozza.setColor(QPalette::Text, Nero);
    tavolozza.setColor(QPalette::Window, Bianco);
    tavolozza.setColor(QPalette::WindowText, Nero);
    tavolozza.setColor(QPalette::Button, GrigioChiaro);
    tavolozza.setColor(QPalette::ButtonText, Nero);
    tabella->setPalette(tavolozza);
    tabella->setAccessibleName(accessibile);
    tabella->verticalHeader()->hide();
    // The cells of a QTableWidget can be edited by default, but nothing reads them back: a change
    // typed in the preview would not reach the list.
    tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab would otherwise go from cell to cell and hold the focus in the table, instead of moving
    // on in the order CreaControlli sets.
    tabella->setTabKeyNavigation(false);
    return tabella;
}

} // namespace

bool DipendenzeElenco::Conferma(QWidget *finestra, const QString &domanda)
{
    // No is the default and also what Esc gives, so an absent-minded key press does not confirm;
    // the answer is true just for an explicit Yes.
    return QMessageBox::question(finestra, QApplication::applicationName(), domanda,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void DipendenzeElenco::ApriConIlDesktop(const QUrl &indirizzo)
{
    QDesktopServices::openUrl(indirizzo);
}

// The parameter is moved into dip_ before the body runs, so the body must read dip_: dipendenze
// has been emptied by then.
frmElenco::frmElenco(DipendenzeElenco dipendenze, QWidget *parent)
    : QWidget(parent, BordoFisso)
    , dip_(std::move(dipendenze))
{
    setObjectName(QStringLiteral("frmElenco"));
    setWindowTitle(QStringLiteral("Elenco di persone"));
    setWindowIcon(IconaSorvelo());
    setFont(Verdana());
    FissaAlCentro(this, Larghezza, Altezza);
    // Comes before the catalogue is opened, because what follows already uses the controls: the
    // table takes its model and AggiornaPulsanti touches the buttons and lists.
    CreaControlli();

    // The codes need the places: without them the window only closes.
    if (const auto errore =
            catalogo_.ApriComuni(dip_.percorsoCatalogo, std::move(dip_.catalogoAperto))) {
        dip_.avvisi.Messaggio(errore->MessaggioErrore());
    } else {
        // If this throws, the assignment does not happen and scheda_ stays null, the same state as
        // a catalogue that did not open. The day is read from the clock once, here.
        try {
            scheda_ = std::make_unique<SchedaElenco>(catalogo_.Elenco(), dip_.orologio.Oggi());
        } catch (const ErroreCatalogo &e) {
            dip_.avvisi.Messaggio(e.MessaggioErrore());
        }
    }
    if (scheda_) {
        // The view does not own its model, which belongs to scheda_. Without scheda_ the table has
        // no model, hence no row to double-click.
        grdMotivi_->setModel(&scheda_->Motivi());
        connect(scheda_.get(), &SchedaElenco::Avanzamento, this,
                [this](qint64, double parte, const QString &testo) { Avanzamento(parte, testo); });
        connect(scheda_.get(), &SchedaElenco::Terminata, this, &frmElenco::Terminata);
    }

    connect(cmdApri_, &QPushButton::clicked, this, &frmElenco::cmdApri_Click);
    connect(cmdElabora_, &QPushButton::clicked, this, &frmElenco::cmdElabora_Click);
    // The click just passes on the request: the bar, the texts and the buttons are set when
    // Terminata arrives.
    connect(cmdFerma_, &QPushButton::clicked, this, [this] {
        if (scheda_)
            scheda_->Ferma();
    });
    connect(cmdSalva_, &QPushButton::clicked, this, &frmElenco::cmdSalva_Click);
    connect(cmdApriRisultato_, &QPushButton::clicked, this, &frmElenco::cmdApriRisultato_Click);
    connect(cmdChiudi_, &QPushButton::clicked, this, &QWidget::close);
    // activated is emitted for a choice of the user and not when code sets the index.
    // MostraAnteprima can therefore refill the lists without each change coming back as a choice.
    // The index c is captured by value, as the loop variable is gone when the click comes.
    for (int c = 0; c < ColonneScelte; ++c)
        connect(cboColonne_[size_t(c)], &QComboBox::activated, this,
                [this, c] { cboColonna_Change(c); });
    connect(grdMotivi_, &QAbstractItemView::doubleClicked, this, &frmElenco::grdMotivi_DoubleClick);
    // Sets the opening state: with scheda_ null every button is disabled except cmdChiudi_, which
    // AggiornaPulsanti does not touch.
    AggiornaPulsanti();
}

// Defined here, where SchedaElenco is a complete type, as deleting it through its smart pointer
// requires.
frmElenco::~frmElenco() = default;

// Called once, by the constructor. It fills the control pointers that the other methods use
// without checking them.
void frmElenco::CreaControlli()
{
    CreaControllo(this, {.nome = "lblTitolo",
                         .tipo = Tipo::Etichetta,
                         .posto = {240, 330, Larghezza - 480, 375},
                         .testo = windowTitle(),
                         .font = Verdana(12, true),
                         .coloreTesto = Bianco,
                         .allineamento = Qt::AlignHCenter | Qt::AlignTop});
    CreaControllo(this, {.nome = "lblSpiegazione",
                         .tipo = Tipo::Etichetta,
                         .posto = {240, 750, Larghezza - 480, 255},
                         .testo = QStringLiteral("Apri un elenco di persone: a ogni riga si "
                                                 "aggiungono il codice fiscale e l'esito."),
                         .font = Verdana(),
                         .coloreTesto = Bianco,
                         .allineamento = Qt::AlignHCenter | Qt::AlignTop});

    auto *lblFileDidascalia = CreaControllo<QLabel>(
        this, Didascalia("lblFileDidascalia", "Elenco  ", {180, 1260, 1635, 255}));
    lblFile_ = CreaControllo<QLabel>(this, {.nome = "lblFile",
                                            .tipo = Tipo::Etichetta,
                                            .posto = {1870, 1260, 8700, 255},
                                            .testo = QStringLiteral("nessun elenco aperto"),
                                            .font = Verdana(8.25, true),
                                            .coloreTesto = Nero,
                                            .coloreFondo = Bianco,
                                            .allineamento = Qt::AlignLeft | Qt::AlignTop});
    NomeDallaDidascalia(lblFile_, lblFileDidascalia);

    for (size_t c = 0; c < Scelte.size(); ++c) {
        const SceltaColonna &s = Scelte[c];
        // The caption is 255 high and the list 345, so 45 more centres it: (345 - 255) / 2. For
        // cboNome the caption is at 180, 2055 and the list at 1870, 2010, in line with lblFile.
        auto *didascalia = CreaControllo<QLabel>(
            this, Didascalia(s.didascalia, s.testo, {s.sinistra, s.alto + 45, 1635, 255}));
        auto *lista =
            CreaControllo<QComboBox>(this, {.nome = s.nome,
                                            .tipo = Tipo::Elenco,
                                            .posto = {s.sinistra + 1690, s.alto, 3300, 345},
                                            .coloreTesto = Nero,
                                            .coloreFondo = Bianco});
        // The buddy is what makes the caption's shortcut work: Alt+N moves the focus to the list
        // of the name.
        didascalia->setBuddy(lista);
        cboColonne_[c] = lista;
    }
    // In the order of Scelte, as both are read with the same index.
    const std::array<const char *, 7> accessibili{"Colonna del cognome",
                                                  "Colonna del nome",
                                                  "Colonna della data di nascita",
                                                  "Colonna del sesso",
                                                  "Colonna del luogo di nascita",
                                                  "Colonna della provincia",
                                                  "Colonna del codice fiscale già presente"};
    for (size_t c = 0; c < cboColonne_.size(); ++c)
        cboColonne_[c]->setAccessibleName(QString::fromUtf8(accessibili[c]));

    auto *lblAnteprima =
        CreaControllo<QLabel>(this, {.nome = "lblAnteprima",
                                     .tipo = Tipo::Etichetta,
                                     .posto = {240, 3225, 4000, 255},
                                     .testo = QStringLiteral("Pri&me righe dell'elenco"),
                                     .font = Verdana(8.25, true),
                                     .coloreTesto = BluScuro,
                                     .coloreFondo = Bianco});
    grdAnteprima_ =
        CreaTabella<QTableWidget>(this, "grdAnteprima", QStringLiteral("Prime righe dell'elenco"),
                                  {240, 3510, Larghezza - 480, 1320});
    lblAnteprima->setBuddy(grdAnteprima_);

    prgAvanzamento_ = new QProgressBar(this);
    prgAvanzamento_->setObjectName(QStringLiteral("prgAvanzamento"));
    prgAvanzamento_->setGeometry(DaTwip(240, 4950, 4200, 285));
    // The bar counts thousandths, the scale Avanzamento multiplies by.
    prgAvanzamento_->setRange(0, 1000);
    prgAvanzamento_->setValue(0);
    prgAvanzamento_->setTextVisible(false);
    prgAvanzamento_->setAccessibleName(QStringLiteral("Avanzamento dell'elaborazione"));
    lblAvanzamento_ = CreaControllo<QLabel>(this, {.nome = "lblAvanzamento",
                                                   .tipo = Tipo::Etichetta,
                                                   .posto = {4560, 4965, Larghezza - 4800, 255},
                                                   .font = Verdana(),
                                                   .coloreTesto = Nero,
                                                   .coloreFondo = Bianco,
                                                   .allineamento = Qt::AlignLeft | Qt::AlignTop});
    // Its bottom, 5340 + 1020 = 6360, is where lblMotivi starts: a taller summary has to push down
    // what follows.
    lblRiepilogo_ = CreaControllo<QLabel>(this, {.nome = "lblRiepilogo",
                                                 .tipo = Tipo::Etichetta,
                                                 .posto = {240, 5340, Larghezza - 480, 1020},
                                                 .font = Verdana(),
                                                 .coloreTesto = Nero,
                                                 .coloreFondo = Bianco,
                                                 .allineamento = Qt::AlignLeft | Qt::AlignTop});
    lblRiepilogo_->setWordWrap(true);
    // Lets the user select the summary and copy it.
    lblRiepilogo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblRiepilogo_->setAccessibleName(QStringLiteral("Riepilogo"));

    auto *lblMotivi = CreaControllo<QLabel>(
        this, {.nome = "lblMotivi",
               .tipo = Tipo::Etichetta,
               .posto = {240, 6360, 6000, 255},
               .testo = QStringLiteral("Righe con un mo&tivo (doppio clic: la riga intera)"),
               .font = Verdana(8.25, true),
               .coloreTesto = BluScuro,
               .coloreFondo = Bianco});
    grdMotivi_ = CreaTabella<QTableView>(this, "grdMotivi", QStringLiteral("Righe con un motivo"),
                                         {240, 6645, Larghezza - 480, 1155});
    lblMotivi->setBuddy(grdMotivi_);

    // The shared top of the button row. The buttons end at 7905 + 345 = 8250, inside the card,
    // whose lower edge is at 8400.
    constexpr int alto = 7905;
    cmdApri_ =
        CreaControllo<QPushButton>(this, Pulsante("cmdApri", "&Apri…", {1110, alto, 1290, 345}));
    cmdElabora_ = CreaControllo<QPushButton>(
        this, Pulsante("cmdElabora", "&Elabora", {2520, alto, 1290, 345}, true));
    cmdFerma_ =
        CreaControllo<QPushButton>(this, Pulsante("cmdFerma", "&Ferma", {3930, alto, 1290, 345}));
    cmdSalva_ =
        CreaControllo<QPushButton>(this, Pulsante("cmdSalva", "&Salva", {5340, alto, 1290, 345}));
    cmdApriRisultato_ = CreaControllo<QPushButton>(
        this, Pulsante("cmdApriRisultato", "Apri il &risultato", {6750, alto, 2280, 345}));
    cmdChiudi_ =
        CreaControllo<QPushButton>(this, Pulsante("cmdChiudi", "&Chiudi", {9150, alto, 1290, 345}));
    cmdApri_->setAccessibleName(QStringLiteral("Apri un elenco"));
    cmdElabora_->setAccessibleName(QStringLiteral("Elabora"));
    cmdFerma_->setAccessibleName(QStringLiteral("Ferma l'elaborazione"));
    cmdSalva_->setAccessibleName(QStringLiteral("Salva il risultato"));
    cmdApriRisultato_->setAccessibleName(QStringLiteral("Apri il risultato"));
    cmdChiudi_->setAccessibleName(QStringLiteral("Chiudi"));

    // Tab follows this order and not that of creation: the choice of the file, the columns, the
    // tables, then the buttons that act on them. A new control that takes the focus needs its
    // place here.
    OrdineTabulazione({cmdApri_, cboColonne_[0], cboColonne_[1], cboColonne_[2], cboColonne_[3],
                       cboColonne_[4], cboColonne_[5], cboColonne_[6], grdAnteprima_, grdMotivi_,
                       cmdElabora_, cmdFerma_, cmdSalva_, cmdApriRisultato_, cmdChiudi_});
    cmdApri_->setFocus();
}

// The window is refreshed whether or not the file opened, so that it shows what scheda_ now holds
// and nothing of an earlier run. The error message comes last, over a window already up to date.
void frmElenco::ApriFile(const QString &percorso)
{
    if (!scheda_)
        return;
    const bool aperto = scheda_->Apri(percorso);
    MostraAnteprima();
    lblAvanzamento_->clear();
    prgAvanzamento_->setValue(0);
    lblRiepilogo_->clear();
    AggiornaPulsanti();
    if (!aperto)
        dip_.avvisi.Messaggio(scheda_->Errore());
}

// Needs scheda_: ApriFile, its caller, has checked it. With no list open it empties the tables and
// the lists.
void frmElenco::MostraAnteprima()
{
    const AnteprimaElenco &a = scheda_->Anteprima();
    lblFile_->setText(scheda_->Aperto() ? QDir::toNativeSeparators(a.percorso)
                                        : QStringLiteral("nessun elenco aperto"));
    // Rows may be longer than the heading, so the widest decides: a heading of 3 and a row of 5
    // give 5 columns, the last two titled with their number alone.
    int colonne = int(a.intestazione.size());
    for (const QStringList &r : a.righe)
        colonne = std::max(colonne, int(r.size()));
    // clear drops the cells and the headings but keeps the row and column counts, which are
    // therefore set again below.
    grdAnteprima_->clear();
    grdAnteprima_->setColumnCount(scheda_->Aperto() ? colonne : 0);
    grdAnteprima_->setRowCount(scheda_->Aperto() ? int(a.righe.size()) : 0);
    QStringList titoli;
    // The number from 1 tells apart headings that are empty or repeated. The heading is put in by
    // the last arg, so a %1 inside it stays as it is; value gives an empty text past the end of
    // the heading.
    for (int c = 0; c < colonne; ++c)
        titoli << QStringLiteral("%1. %2").arg(c + 1).arg(a.intestazione.value(c));
    grdAnteprima_->setHorizontalHeaderLabels(titoli);
    // A row shorter than the others leaves its last cells without an item, and they show empty.
    // The table takes ownership of the items.
    for (int r = 0; r < grdAnteprima_->rowCount(); ++r)
        for (int c = 0; c < a.righe.at(r).size(); ++c)
            grdAnteprima_->setItem(r, c, new QTableWidgetItem(a.righe.at(r).at(c)));

    for (size_t c = 0; c < cboColonne_.size(); ++c) {
        QComboBox *lista = cboColonne_[c];
        lista->clear();
        if (!scheda_->Aperto())
            continue;
        // This entry takes position 0, so a column of the list stands one place further on: column
        // 2 is entry 3, and no column, -1, is entry 0. cboColonna_Change takes the 1 off again.
        lista->addItem(QStringLiteral("(nessuna)"));
        // Just the columns of the heading are offered, though the preview may show more; titoli is
        // at least as long, as colonne starts from the heading's size.
        for (int i = 0; i < a.intestazione.size(); ++i)
            lista->addItem(titoli.at(i));
        lista->setCurrentIndex(int(scheda_->Colonne()[ColonnaElenco(c)]) + 1);
    }
}

// scheda_ is used unchecked because the lists are enabled only while a list is open. The choice
// may change what Mancanti returns, and with it whether cmdElabora_ can be pressed.
void frmElenco::cboColonna_Change(int colonna)
{
    scheda_->ScegliColonna(ColonnaElenco(colonna),
                           cboColonne_[size_t(colonna)]->currentIndex() - 1);
    AggiornaPulsanti();
}

void frmElenco::AggiornaPulsanti()
{
    // Each flag below includes this one, so scheda_ is not read when null.
    const bool pronta = scheda_ != nullptr;
    const bool inCorso = pronta && scheda_->InCorso();
    const bool aperto = pronta && scheda_->Aperto();
    cmdApri_->setEnabled(pronta && !inCorso);
    // A run needs an open list, no other run under way and no required column still missing.
    cmdElabora_->setEnabled(aperto && !inCorso && scheda_->Mancanti().isEmpty());
    cmdFerma_->setEnabled(inCorso);
    cmdSalva_->setEnabled(aperto && !inCorso && scheda_->Riuscita());
    // Enabled once a result has been saved, as the button opens the path Salvato returns.
    cmdApriRisultato_->setEnabled(aperto && !inCorso && !scheda_->Salvato().isEmpty());
    for (QComboBox *lista : cboColonne_)
        lista->setEnabled(aperto && !inCorso);
    // The focus is not left on a button just disabled.
    if (QWidget *fuoco = focusWidget(); fuoco && !fuoco->isEnabled())
        (inCorso ? cmdFerma_ : cmdSalva_->isEnabled() ? cmdSalva_ : cmdApri_)->setFocus();
}

void frmElenco::cmdApri_Click()
{
    // The dialog starts in the folder of the open list; with none open the empty text leaves the
    // choice of folder to Qt.
    const QString cartella = scheda_ && scheda_->Aperto()
                                 ? QFileInfo(scheda_->Anteprima().percorso).absolutePath()
                                 : QString();
    const QString percorso = QFileDialog::getOpenFileName(
        this, QStringLiteral("Apri un elenco di persone"), cartella,
        QStringLiteral("Elenchi di persone (*.csv *.txt *.xlsx *.ods);;Tutti i file (*)"));
    // The path is empty when the user cancels: the list already open then stays.
    if (!percorso.isEmpty())
        ApriFile(percorso);
}

void frmElenco::cmdElabora_Click()
{
    if (!scheda_)
        return;
    // True means that the run has begun, not that it is over: its outcome comes through Terminata.
    // On false the window keeps what it showed before.
    if (!scheda_->Elabora()) {
        dip_.avvisi.Messaggio(scheda_->Errore());
        return;
    }
    prgAvanzamento_->setValue(0);
    lblAvanzamento_->setText(QStringLiteral("Elaborazione in corso…"));
    lblRiepilogo_->clear();
    // Follows Elabora, so that InCorso enables cmdFerma_ and disables the buttons and lists that
    // would change the run's input.
    AggiornaPulsanti();
}

void frmElenco::Avanzamento(double parte, const QString &testo)
{
    // A negative part leaves the bar where it is while the text still changes. Otherwise 0.256
    // becomes 256 of 1000; the cast cuts the fraction, so 0.9999 gives 999 and the bar is filled
    // by Terminata.
    if (parte >= 0)
        prgAvanzamento_->setValue(int(parte * 1000));
    lblAvanzamento_->setText(testo);
}

// Three endings: a success fills the bar and shows the summary, a stop asked for says so without a
// message, and a failure also shows the error of scheda_.
void frmElenco::Terminata(bool riuscita, bool fermata)
{
    // Relies on InCorso being false by the time the signal arrives: otherwise the buttons would
    // stay as during the run.
    AggiornaPulsanti();
    if (riuscita) {
        prgAvanzamento_->setValue(prgAvanzamento_->maximum());
        lblAvanzamento_->setText(QStringLiteral("Elaborazione terminata."));
        lblRiepilogo_->setText(scheda_->TestoRiepilogo().join(u'\n'));
        return;
    }
    prgAvanzamento_->setValue(0);
    lblAvanzamento_->setText(fermata ? QStringLiteral("Elaborazione fermata: nessun risultato.")
                                     : QStringLiteral("Elaborazione non riuscita."));
    if (!fermata)
        dip_.avvisi.Messaggio(scheda_->Errore());
}

void frmElenco::cmdSalva_Click()
{
    if (!scheda_ || !scheda_->Riuscita())
        return;
    // Only informs, before a path is chosen: whoever wants the other sheets kept can still cancel
    // the dialog that follows.
    if (const int altri = scheda_->AltriFogli(); altri > 0)
        dip_.avvisi.Messaggio(
            altri == 1 ? QStringLiteral("La cartella di lavoro ha un altro foglio: si salva solo "
                                        "il foglio dell'elenco.")
                       : QStringLiteral("La cartella di lavoro ha altri %1 fogli: si salva solo "
                                        "il foglio dell'elenco.")
                             .arg(altri));
    const QString predefinito = scheda_->PercorsoPredefinito();
    QFileDialog dialogo(this, QStringLiteral("Salva il risultato"));
    dialogo.setObjectName(QStringLiteral("dlgSalva"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // The window asks about a file that exists, once, in its own words.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    // The filter follows the extension of the proposed name: a path ending in .xlsx offers *.xlsx
    // first. Without an extension the dialog keeps its own default filter.
    const QString estensione = QFileInfo(predefinito).suffix();
    if (!estensione.isEmpty())
        dialogo.setNameFilters({QStringLiteral("Elenco di persone (*.%1)").arg(estensione),
                                QStringLiteral("Tutti i file (*)")});
    dialogo.setDirectory(QFileInfo(predefinito).absolutePath());
    dialogo.selectFile(QFileInfo(predefinito).fileName());
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString percorso = dialogo.selectedFiles().constFirst();
    // Tested before mere existence, because the open list exists too and would get the milder
    // question, which does not say that the original is lost. A No to either question ends the
    // save with nothing written.
    if (scheda_->SostituisceIngresso(percorso)) {
        if (!dip_.conferma(this, QStringLiteral("Il file scelto è l'elenco aperto: vuoi "
                                                "sostituirlo con il risultato? L'elenco com'era "
                                                "andrà perso.")))
            return;
    } else if (QFileInfo::exists(percorso) &&
               !dip_.conferma(this, QStringLiteral("%1 esiste già: vuoi sostituirlo con il "
                                                   "risultato?")
                                        .arg(QFileInfo(percorso).fileName()))) {
        return;
    }
    if (!scheda_->Salva(percorso)) {
        dip_.avvisi.Messaggio(scheda_->Errore());
        return;
    }
    lblAvanzamento_->setText(
        QStringLiteral("Salvato in %1").arg(QDir::toNativeSeparators(percorso)));
    // Comes before setFocus: cmdApriRisultato_ is enabled here, now that Salvato is not empty, and
    // a disabled button cannot take the focus.
    AggiornaPulsanti();
    cmdApriRisultato_->setFocus();
}

void frmElenco::cmdApriRisultato_Click()
{
    if (scheda_ && !scheda_->Salvato().isEmpty())
        dip_.apri(QUrl::fromLocalFile(scheda_->Salvato()));
}

// scheda_ needs no check: the rows come from its own model, so a valid index implies that it
// exists.
void frmElenco::grdMotivi_DoubleClick(const QModelIndex &indice)
{
    if (indice.isValid())
        dip_.avvisi.Messaggio(scheda_->Motivi().TestoRiga(indice.row()));
}

void frmElenco::keyPressEvent(QKeyEvent *evento)
{
    // No button is the default: Enter clicks the button that has the focus.
    if (!TastoPulsanti(evento, *this, cmdChiudi_))
        QWidget::keyPressEvent(evento);
}

// Reached both from cmdChiudi_ and from the window's own close button. It asks nothing, even when
// a result has not been saved.
void frmElenco::closeEvent(QCloseEvent *evento)
{
    // A run under way stops: nothing of it is kept.
    if (scheda_ && scheda_->InCorso())
        scheda_->Ferma();
    evento->accept();
}

// Paints the whole background whatever part was exposed; the child controls are drawn over it
// afterwards.
void frmElenco::paintEvent(QPaintEvent *)
{
    DipingiSfondo(this, FormeSfondo());
}

} // namespace sorvelo
