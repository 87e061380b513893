#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <initializer_list>
#include <optional>

class QLabel;
class QWidget;

namespace sorvelo {

// A control's place as the layout gives it, in twips from the top-left
// corner of the client area. A control sized to its text uses only the corner.
struct PostoTwip
{
    int sinistra = 0;
    int alto = 0;
    int larghezza = 0;
    int altezza = 0;
};

// One control of a window: what it is, where it sits and how it looks and
// behaves. Both windows describe their controls as such rows and build them
// with CreaControllo, in drawing order (each new control lies above the ones
// before it).
struct RigaControllo
{
    enum class Tipo {
        Etichetta,    // QLabel, plain text
        Collegamento, // EtichettaCliccabile: a label that reports clicks
        Casella,      // QLineEdit
        Elenco,       // QComboBox, a list to pick from (not editable)
        Pulsante,     // QPushButton; Enter never clicks it by default
        Linea,        // Linea, drawn in coloreTesto, spessore pixels thick
        Immagine,     // QLabel stretching the picture whose resource path is testo
    };

    // Traits, combined with |.
    enum Tratto : unsigned {
        Nessuno = 0,
        Nascosto = 1u << 0,
        Disabilitato = 1u << 1,
        SolaLettura = 1u << 2,
        SenzaFuoco = 1u << 3,    // never takes the keyboard focus
        Opaco = 1u << 4,         // paints its back colour (the window's when none is given)
        Mano = 1u << 5,          // the pointing-hand cursor
        AdattaAlTesto = 1u << 6, // sized to its text from its top-left corner
    };
    // A label not sized to its text still grows where its text needs more
    // room than its place gives (see AllargaAlTesto).

    const char *nome;
    Tipo tipo;
    // For a line: from sinistra to sinistra + larghezza, at height alto.
    PostoTwip posto;
    QString testo = {};
    std::optional<QFont> font = {}; // none: the window's font
    // Invalid: the palette's own. A box, list or button given only one of
    // the two gets the other too: black text, a white box.
    QColor coloreTesto = {};
    QColor coloreFondo = {};
    unsigned tratti = Nessuno;
    Qt::Alignment allineamento = {}; // none: the control's default
    int lunghezzaMassima = 0;        // 0: no limit
    QString suggerimento = {};
    int spessore = 1; // lines only, in pixels
};

// Sizes a label to its text from its top-left corner, wide enough for every
// glyph's ink.
void AdattaAlTesto(QLabel *etichetta);

// Widens a label whose text needs more room than its place gives: a
// right-aligned label keeps its right edge and grows to the left, a centred
// one grows on both sides, any other keeps its left edge and grows to the
// right. It never shrinks. The layout's fonts may be missing, and the one the
// platform puts in their place is often wider.
void AllargaAlTesto(QLabel *etichetta);

// Creates the control of the row as a child of finestra, named after the row.
QWidget *CreaControllo(QWidget *finestra, const RigaControllo &riga);

// The same, as the class the row's kind creates.
template <class Controllo>
Controllo *CreaControllo(QWidget *finestra, const RigaControllo &riga)
{
    return static_cast<Controllo *>(CreaControllo(finestra, riga));
}

// The rows of the main window's look, which the windows that follow it share.
//
// A caption beside a control: bold navy, right-aligned on white.
RigaControllo Didascalia(const char *nome, const char *testo, PostoTwip posto);
// A button in Verdana, bold or not.
RigaControllo Pulsante(const char *nome, const char *testo, PostoTwip posto,
                       bool grassetto = false);
// A link label in Verdana: blue, sized to its text from its top-left corner,
// with the hand pointer and a tooltip.
RigaControllo Collegamento(const char *nome, const QString &testo, PostoTwip posto,
                           const char *suggerimento, Qt::Alignment allineamento = {});

// Gives controllo its caption's text as its name for screen readers, without
// the blanks that keep the caption off the control.
void NomeDallaDidascalia(QWidget *controllo, const QLabel *didascalia);
// The same, and the caption becomes the buddy of casella.
void Accompagna(QLabel *didascalia, QWidget *casella);

// Tab goes from each control to the next one in giro.
void OrdineTabulazione(std::initializer_list<QWidget *> giro);

// The frame of the main window and of the windows that follow its look: a
// title bar with the system menu, minimise and close buttons, no resizing.
inline constexpr Qt::WindowFlags BordoFisso =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Gives the window a fixed client size, in twips, and centres it on the
// available area of its screen.
void FissaAlCentro(QWidget *finestra, int larghezza, int altezza);

} // namespace sorvelo
