#include "coloreinputqt.h"

#include "colori.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace sorvelo {

void ImpostaColoreInput(QLineEdit *casella, ColoreInput colore)
{
    QPalette tavolozza = casella->palette();
    switch (colore) {
    case ColoreInput::Predefinito: {
        // Back to the text and box colours that the application's palette
        // gives line edits.
        const QPalette base = QApplication::palette(casella);
        for (const auto gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const auto ruolo : {QPalette::Text, QPalette::Base})
                tavolozza.setColor(gruppo, ruolo, base.color(gruppo, ruolo));
        break;
    }
    case ColoreInput::Nero:
    case ColoreInput::RossoScuro:
        // A text colour of the program's own goes on a box colour of its own,
        // the white it was chosen for: on a dark desktop's box it would not
        // be read.
        tavolozza.setColor(QPalette::Text,
                           colore == ColoreInput::Nero ? colori::Nero : colori::RossoScuro);
        tavolozza.setColor(QPalette::Base, colori::Bianco);
        break;
    }
    casella->setPalette(tavolozza);
}

} // namespace sorvelo
