#include "stampante.h"

#include "appinfo.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace sorvelo {

Stampante::~Stampante() = default;

bool StampanteQt::StampaImmagine(const QImage &immagine)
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
    const QSize dimensione = immagine.size().scaled(pagina, Qt::KeepAspectRatio);
    pittore.setRenderHint(QPainter::SmoothPixmapTransform);
    pittore.drawImage(QRect(QPoint(0, 0), dimensione), immagine);
    if (!pittore.end())
        return false;
    return stampante.printerState() != QPrinter::Error;
}

} // namespace sorvelo
