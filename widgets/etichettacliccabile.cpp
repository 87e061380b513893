/*
 * Pairs a left press with its release to emit clicked(), carrying the press in premuta_.
 */
#include "etichettacliccabile.h"

#include <QMouseEvent>

namespace sorvelo {

EtichettaCliccabile::EtichettaCliccabile(QWidget *parent)
    : QLabel(parent)
{
}

void EtichettaCliccabile::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left is held clears the flag, cancelling the click.
    premuta_ = event->button() == Qt::LeftButton;
    event->accept();
}

void EtichettaCliccabile::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clic = premuta_ && event->button() == Qt::LeftButton &&
                      rect().contains(event->position().toPoint());
    premuta_ = false;
    event->accept();
    if (clic)
        emit clicked();
}

} // namespace sorvelo
