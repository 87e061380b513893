#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

namespace sorvelo {

// The keys of a window with no default button: Enter (with no modifier but
// the keypad's) clicks the button that has the focus, Escape clicks annulla.
// Returns whether the key was used; any other key is left to the window.
bool TastoPulsanti(QKeyEvent *evento, const QWidget &finestra, QPushButton *annulla);

} // namespace sorvelo
