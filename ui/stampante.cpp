#include "stampante.h"

#include "appinfo.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

namespace sorvelo {

Stampante::~Stampante() = default;

bool StampanteQt::Stampa(const QPicture &immagine)
{
    if (immagine.isNull())
        return false;

    // Asked first: with queues but no default one, QPainter::begin() would
    // still succeed on whichever queue comes first.
    const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
    if (predefinita.isNull())
        return false;
    // A paused or stopped queue would accept the job and keep it waiting.
    if (predefinita.state() == QPrinter::Error)
        return false;

    QPrinter stampante(predefinita, QPrinter::HighResolution);
    stampante.setDocName(QString::fromUtf8(AppInfo::Titolo));

    QPainter pittore;
    if (!pittore.begin(&stampante))
        return false;
    // The printable area, in device pixels. The window is wider than tall, so
    // on any usual page the width decides the scale; the height only limits it
    // on a page too short for that.
    const QSize pagina(stampante.width(), stampante.height());
    const QRect origine = immagine.boundingRect();
    const QSize dimensione = origine.size().scaled(pagina, Qt::KeepAspectRatio);
    // A picture replays in its own units, points of its own resolution, which
    // the painter already maps onto the printer's: the scale only makes up
    // the rest.
    const qreal scala = qreal(dimensione.width()) / origine.width() * immagine.logicalDpiX() /
                        stampante.logicalDpiX();
    pittore.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    pittore.scale(scala, scala);
    pittore.drawPicture(-origine.topLeft(), immagine);
    if (!pittore.end())
        return false;
    return stampante.printerState() != QPrinter::Error;
}

} // namespace sorvelo
