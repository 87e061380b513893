#include "risorse.h"

#include <QImageReader>
#include <QPixmap>

namespace sorvelo {

namespace {

// Reads a PNG with Qt's built-in reader alone: left to guess, Qt would load
// every image-format plugin to sniff the file, at every start.
QPixmap Png(const char *percorso)
{
    QImageReader lettore(QString::fromLatin1(percorso), "png");
    lettore.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lettore.read());
}

} // namespace

QIcon IconaSorvelo()
{
    return QIcon(Png(":/sorvelo/icona.png"));
}

QCursor CursoreMano()
{
    // The hot spot is the tip of the index finger.
    return QCursor(Png(":/sorvelo/mano.png"), 9, 1);
}

} // namespace sorvelo
