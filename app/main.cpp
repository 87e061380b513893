#include "appinfo.h"
#include "avvisiqt.h"
#include "form1.h"
#include "informazionisu.h"
#include "orologio.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(sorvelo::AppInfo::Titolo));
    // The installed menu entry's name: Wayland desktops match the window with it.
    QApplication::setDesktopFileName(QStringLiteral("example.sorvelo.Sorvelo"));

    sorvelo::AvvisiQt avvisi;
    const sorvelo::Orologio orologio;
    // Start-up runs here: the copyright line, the sex list, then the catalogue.
    sorvelo::Form1 form1({.avvisi = avvisi, .orologio = orologio});
    // A click on the title shows the About window: one instance, modeless,
    // without owner, so that it outlives a main window closed from its title bar.
    sorvelo::InformazioniSu informazioni(orologio);
    informazioni.MostraAlClic(form1.Label7());
    form1.show();
    return app.exec();
}
