/*
 * Fills a widget with a base colour, then draws a caller's list of shapes with one painter, later
 * shapes landing over earlier ones.
 */
#include "sfondo.h"

#include "colori.h"

#include <QPainter>
#include <QWidget>

namespace sorvelo {

void DipingiSfondo(QWidget *finestra, std::span<const Forma> forme)
{
    QPainter pittore(finestra);
    pittore.fillRect(finestra->rect(), colori::GrigioChiaro);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(Qt::NoPen);
    for (const Forma &forma : forme) {
        pittore.setBrush(forma.colore);
        switch (forma.tipo) {
        case Forma::Rettangolo:
            pittore.drawRect(forma.posto);
            break;
        case Forma::RettangoloArrotondato:
            pittore.drawRoundedRect(forma.posto, forma.raggio, forma.raggio);
            break;
        case Forma::Cerchio:
            // The ellipse is fitted to posto, so only a square gives a circle: 40 by 20 comes out
            // flattened.
            pittore.drawEllipse(forma.posto);
            break;
        }
    }
}

} // namespace sorvelo
