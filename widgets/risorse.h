#pragma once

#include <QCursor>
#include <QIcon>

namespace sorvelo {

// The 16 x 16 window icon shared by the main and the About window.
QIcon IconaSorvelo();

// The 32 x 32 pointing hand shown over the link labels and the title.
QCursor CursoreMano();

} // namespace sorvelo
