/*
 * Turns a RigaControllo, a plain description of one control, into a finished Qt widget, and holds
 * the helpers that windows use around it. Didascalia, Pulsante and Collegamento prepare common
 * rows; CreaControllo creates the widget, places it, gives it text and colours, and only then fits
 * its size, because the fitting measures the final font and text. The remaining functions work on
 * widgets that exist already: they tie captions to fields, chain the tab order and centre the
 * window.
 */
#include "costruttorefinestra.h"

#include "colori.h"
#include "etichettacliccabile.h"
#include "linea.h"
#include "misure.h"
#include "risorse.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <QtMath>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace sorvelo {

namespace {

using Tipo = RigaControllo::Tipo;

// An invalid colour means that the row gives none, and the desktop's stays. Starting from the
// control's own palette lets one call set the text and the next the background without undoing the
// first. The colour applies to every state, so a disabled control shows it too.
void ImpostaColore(QWidget *controllo, std::initializer_list<QPalette::ColorRole> ruoli,
                   const QColor &colore)
{
    if (!colore.isValid())
        return;
    QPalette tavolozza = controllo->palette();
    for (const QPalette::ColorRole ruolo : ruoli)
        tavolozza.setColor(ruolo, colore);
    controllo->setPalette(tavolozza);
}

// A box, list or button given a text colour or a back colour of its own gets
// the other too, the classic desktop's (black text, white box) where the row
// gives none: a dark desktop's palette would otherwise put its light text on
// the row's light colour, or its dark box behind the row's dark text.
std::pair<QColor, QColor> ColoriAppaiati(const RigaControllo &riga)
{
    // A box with only a dark blue text comes back as dark blue on white. With both colours given,
    // or neither, the pair is returned as it is, and so is that of a label, image, link or line.
    QColor testo = riga.coloreTesto, fondo = riga.coloreFondo;
    const bool appaia =
        riga.tipo == Tipo::Casella || riga.tipo == Tipo::Elenco || riga.tipo == Tipo::Pulsante;
    if (appaia && testo.isValid() != fondo.isValid()) {
        if (!testo.isValid())
            testo = colori::Nero;
        if (!fondo.isValid())
            fondo = colori::Bianco;
    }
    return {testo, fondo};
}

// The window becomes the Qt parent and so the owner. The classes chosen here must match the casts
// in CreaControllo, which also uses the result without a null check: a new Tipo needs its case in
// both.
QWidget *Nuovo(QWidget *finestra, const RigaControllo &riga)
{
    switch (riga.tipo) {
    case Tipo::Etichetta:
    case Tipo::Immagine:
        return new QLabel(finestra);
    case Tipo::Collegamento:
        return new EtichettaCliccabile(finestra);
    case Tipo::Casella:
        return new QLineEdit(finestra);
    case Tipo::Elenco:
        return new QComboBox(finestra);
    case Tipo::Pulsante:
        return new QPushButton(finestra);
    case Tipo::Linea:
        return new Linea(finestra);
    }
    return nullptr;
}

} // namespace

namespace {

// The width a label needs to show all of its text: its size hint, or more
// where a glyph's ink reaches past the text's advance (the hint counts the
// advance only, in whole pixels).
int LarghezzaNecessaria(const QLabel *etichetta)
{
    // With an advance of 50 and ink from -1.5 to 51.2, the text needs 51.2 + 1.5 = 52.7, rounded
    // up to 53, plus the margin on both sides. Ink that starts right of zero subtracts nothing.
    const QFontMetricsF metriche(etichetta->font(), etichetta);
    const QRectF inchiostro = metriche.boundingRect(etichetta->text());
    const qreal testo =
        std::max(metriche.horizontalAdvance(etichetta->text()), inchiostro.right()) -
        std::min<qreal>(0, inchiostro.left());
    return std::max(etichetta->sizeHint().width(), qCeil(testo) + 2 * etichetta->margin());
}

} // namespace

// adjustSize() settles the height; the width is then set again, since the size hint alone could
// cut off overhanging ink. The top left corner stays where it is.
void AdattaAlTesto(QLabel *etichetta)
{
    etichetta->adjustSize();
    etichetta->resize(LarghezzaNecessaria(etichetta), etichetta->height());
}

// Only ever widens, and keeps in place the edge the text is aligned to. A centred label from 100
// to 199 that lacks 5 pixels gets 2 on the left and 3 on the right: 98 to 202, which is 105 wide.
// A text set later needs another call.
void AllargaAlTesto(QLabel *etichetta)
{
    QRect posto = etichetta->geometry();
    const int manca = LarghezzaNecessaria(etichetta) - posto.width();
    if (manca <= 0)
        return;
    const Qt::Alignment allineamento = etichetta->alignment();
    if (allineamento & Qt::AlignRight) {
        posto.setLeft(posto.left() - manca);
    } else if (allineamento & Qt::AlignHCenter) {
        posto.setLeft(posto.left() - manca / 2);
        posto.setRight(posto.right() + (manca - manca / 2));
    } else {
        posto.setRight(posto.right() + manca);
    }
    etichetta->setGeometry(posto);
}

QWidget *CreaControllo(QWidget *finestra, const RigaControllo &riga)
{
    using namespace misure;
    const PostoTwip &p = riga.posto;
    QWidget *controllo = Nuovo(finestra, riga);
    controllo->setObjectName(QLatin1String(riga.nome));
    if (riga.font)
        controllo->setFont(*riga.font);
    if (riga.tipo == Tipo::Linea) {
        // Both ends are rounded to pixels, so lines that share an end meet.
        controllo->setGeometry(Twip(p.sinistra), Twip(p.alto),
                               Twip(p.sinistra + p.larghezza) - Twip(p.sinistra), riga.spessore);
    } else {
        controllo->setGeometry(DaTwip(p.sinistra, p.alto, p.larghezza, p.altezza));
    }

    const auto [coloreTesto, coloreFondo] = ColoriAppaiati(riga);
    switch (riga.tipo) {
    case Tipo::Etichetta:
    case Tipo::Collegamento: {
        auto *etichetta = static_cast<QLabel *>(controllo);
        // Set before the text, so that characters that look like markup are shown as written.
        etichetta->setTextFormat(Qt::PlainText);
        etichetta->setText(riga.testo);
        if (riga.allineamento)
            etichetta->setAlignment(riga.allineamento);
        ImpostaColore(controllo, {QPalette::WindowText}, riga.coloreTesto);
        ImpostaColore(controllo, {QPalette::Window}, riga.coloreFondo);
        break;
    }
    case Tipo::Immagine: {
        auto *immagine = static_cast<QLabel *>(controllo);
        // For an image testo names the picture to load, which is stretched to the size of the
        // control.
        immagine->setPixmap(QPixmap(riga.testo));
        immagine->setScaledContents(true);
        break;
    }
    case Tipo::Casella: {
        auto *casella = static_cast<QLineEdit *>(controllo);
        casella->setText(riga.testo);
        casella->setReadOnly(riga.tratti & RigaControllo::SolaLettura);
        // Zero leaves Qt's own limit. A starting text longer than the limit is cut to it here.
        if (riga.lunghezzaMassima > 0)
            casella->setMaxLength(riga.lunghezzaMassima);
        if (riga.allineamento)
            casella->setAlignment(riga.allineamento);
        ImpostaColore(controllo, {QPalette::Text}, coloreTesto);
        ImpostaColore(controllo, {QPalette::Base}, coloreFondo);
        break;
    }
    case Tipo::Elenco:
        static_cast<QComboBox *>(controllo)->setEditable(false);
        // Styles differ in whether they draw a closed list as a button or as a box, so both pairs
        // of roles get the colours.
        ImpostaColore(controllo, {QPalette::Text, QPalette::ButtonText}, coloreTesto);
        ImpostaColore(controllo, {QPalette::Base, QPalette::Button}, coloreFondo);
        break;
    case Tipo::Pulsante: {
        auto *pulsante = static_cast<QPushButton *>(controllo);
        pulsante->setText(riga.testo);
        // Enter never clicks a button just because it has the focus or is
        // the window's default: each window decides what Enter does.
        pulsante->setAutoDefault(false);
        pulsante->setDefault(false);
        ImpostaColore(controllo, {QPalette::ButtonText}, coloreTesto);
        ImpostaColore(controllo, {QPalette::Button}, coloreFondo);
        break;
    }
    case Tipo::Linea:
        ImpostaColore(controllo, {QPalette::WindowText}, riga.coloreTesto);
        break;
    }

    // A label with AdattaAlTesto takes the size of its text, smaller or larger; without it, the
    // label keeps its given size unless the text is wider.
    if (riga.tipo == Tipo::Etichetta || riga.tipo == Tipo::Collegamento) {
        auto *etichetta = static_cast<QLabel *>(controllo);
        if (riga.tratti & RigaControllo::AdattaAlTesto)
            AdattaAlTesto(etichetta);
        else
            AllargaAlTesto(etichetta);
    } else if (riga.tratti & RigaControllo::AdattaAlTesto) {
        controllo->adjustSize();
    }
    // A QLabel does not fill its own background by default, so a back colour would stay invisible
    // without this.
    if (riga.tratti & RigaControllo::Opaco ||
        (riga.coloreFondo.isValid() &&
         (riga.tipo == Tipo::Etichetta || riga.tipo == Tipo::Collegamento)))
        controllo->setAutoFillBackground(true);
    if (riga.tratti & RigaControllo::Mano)
        controllo->setCursor(CursoreMano());
    if (!riga.suggerimento.isEmpty())
        controllo->setToolTip(riga.suggerimento);
    if (riga.tratti & RigaControllo::SenzaFuoco)
        controllo->setFocusPolicy(Qt::NoFocus);
    if (riga.tratti & RigaControllo::Disabilitato)
        controllo->setEnabled(false);
    // An explicit hide() keeps the control hidden when the window is shown.
    if (riga.tratti & RigaControllo::Nascosto)
        controllo->hide();
    return controllo;
}

// Right alignment makes a caption that is too wide grow to the left, away from the field beside
// it.
RigaControllo Didascalia(const char *nome, const char *testo, PostoTwip posto)
{
    return {.nome = nome,
            .tipo = Tipo::Etichetta,
            .posto = posto,
            .testo = QString::fromUtf8(testo),
            .font = misure::Verdana(8.25, true),
            .coloreTesto = colori::BluScuro,
            .coloreFondo = colori::Bianco,
            .allineamento = Qt::AlignRight | Qt::AlignTop};
}

RigaControllo Pulsante(const char *nome, const char *testo, PostoTwip posto, bool grassetto)
{
    return {.nome = nome,
            .tipo = Tipo::Pulsante,
            .posto = posto,
            .testo = QString::fromUtf8(testo),
            .font = misure::Verdana(8.25, grassetto)};
}

// AdattaAlTesto replaces the size in posto, so only its corner counts, and the hand cursor and the
// clicks are limited to the text itself.
RigaControllo Collegamento(const char *nome, const QString &testo, PostoTwip posto,
                           const char *suggerimento, Qt::Alignment allineamento)
{
    return {.nome = nome,
            .tipo = Tipo::Collegamento,
            .posto = posto,
            .testo = testo,
            .font = misure::Verdana(),
            .coloreTesto = colori::Blu,
            .tratti = RigaControllo::Mano | RigaControllo::AdattaAlTesto,
            .allineamento = allineamento,
            .suggerimento = QString::fromUtf8(suggerimento)};
}

// Trimming drops the blanks that pad a caption: "Esito  " gives "Esito". The name is a copy, so a
// later change of the caption needs a new call.
void NomeDallaDidascalia(QWidget *controllo, const QLabel *didascalia)
{
    controllo->setAccessibleName(didascalia->text().trimmed());
}

void Accompagna(QLabel *didascalia, QWidget *casella)
{
    didascalia->setBuddy(casella);
    NomeDallaDidascalia(casella, didascalia);
}

// Links neighbours in list order: for A, B, C it sets A to B, then B to C. A single control sets
// nothing.
void OrdineTabulazione(std::initializer_list<QWidget *> giro)
{
    for (auto i = giro.begin(); i + 1 < giro.end(); ++i)
        QWidget::setTabOrder(*i, *(i + 1));
}

void FissaAlCentro(QWidget *finestra, int larghezza, int altezza)
{
    // The size comes first, as the centring reads it back. A 500 by 300 window on a free area of
    // 1920 by 1040 at the origin goes to 710, 370. With no screen only the size is set.
    finestra->setFixedSize(misure::DaTwip(0, 0, larghezza, altezza).size());
    if (const QScreen *schermo = finestra->screen())
        finestra->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                  finestra->size(), schermo->availableGeometry()));
}

} // namespace sorvelo
