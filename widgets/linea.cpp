/*
 * Fills the whole widget with one colour, so its geometry sets the line's length and thickness.
 */
#include "linea.h"

#include <QPainter>

namespace sorvelo {

Linea::Linea(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Linea::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    pittore.fillRect(rect(), palette().color(QPalette::WindowText));
}

} // namespace sorvelo
