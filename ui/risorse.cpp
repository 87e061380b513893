#include "risorse.h"

#include <QPixmap>

namespace sorvelo {

QIcon IconaSorvelo()
{
    return QIcon(QStringLiteral(":/sorvelo/icona.png"));
}

QCursor CursoreMano()
{
    // The hot spot is the tip of the index finger.
    return QCursor(QPixmap(QStringLiteral(":/sorvelo/mano.png")), 9, 1);
}

} // namespace sorvelo
