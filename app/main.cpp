#include "appinfo.h"
#include "risorse.h"

#include <QApplication>
#include <QWidget>

// Placeholder until the main window lands: an empty window with the title.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(sorvelo::AppInfo::Titolo));
    QWidget finestra;
    finestra.setWindowTitle(u' ' + QApplication::applicationName());
    finestra.setWindowIcon(sorvelo::IconaSorvelo());
    finestra.setFixedSize(496, 315);
    finestra.show();
    return app.exec();
}
