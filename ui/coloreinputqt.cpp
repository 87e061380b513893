#include "coloreinputqt.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace sorvelo {

void ImpostaColoreInput(QLineEdit *casella, ColoreInput colore)
{
    QPalette tavolozza = casella->palette();
    switch (colore) {
    case ColoreInput::Predefinito: {
        // Back to the text colour that the application's palette gives line edits.
        const QPalette base = QApplication::palette(casella);
        for (const auto gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            tavolozza.setColor(gruppo, QPalette::Text, base.color(gruppo, QPalette::Text));
        break;
    }
    case ColoreInput::Nero:
        tavolozza.setColor(QPalette::Text, QColor(0, 0, 0));
        break;
    case ColoreInput::RossoScuro:
        tavolozza.setColor(QPalette::Text, QColor(128, 0, 0));
        break;
    }
    casella->setPalette(tavolozza);
}

} // namespace sorvelo
