#pragma once

#include <QColor>
#include <QRect>

#include <span>

class QWidget;

namespace sorvelo {

// A shape of a window's background, in pixels; a rounded rectangle has
// corners of the radius given.
struct Forma
{
    enum Tipo { Rettangolo, RettangoloArrotondato, Cerchio };
    Tipo tipo;
    QRect posto;
    QColor colore;
    qreal raggio = 0;
};

// The background of the main window's look, painted from its paintEvent: the
// window in light grey, then the shapes in their order, smoothed and without
// outline.
void DipingiSfondo(QWidget *finestra, std::span<const Forma> forme);

} // namespace sorvelo
