/*
 * Tries Enter first, then the platform's cancel key, clicking the matching button.
 */
#include "tastipulsanti.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace sorvelo {

bool TastoPulsanti(QKeyEvent *evento, const QWidget &finestra, QPushButton *annulla)
{
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter still
    // fails.
    const bool invio = (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
                       (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (invio) {
        if (auto *pulsante = qobject_cast<QPushButton *>(finestra.focusWidget())) {
            pulsante->click();
            return true;
        }
        return false;
    }
    if (evento->matches(QKeySequence::Cancel)) {
        // A disabled button ignores click(), yet the key counts as used.
        annulla->click();
        return true;
    }
    return false;
}

} // namespace sorvelo
