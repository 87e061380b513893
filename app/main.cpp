#include "appinfo.h"
#include "avvisiqt.h"
#include "form1.h"
#include "orologio.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(sorvelo::AppInfo::Titolo));

    sorvelo::AvvisiQt avvisi;
    const sorvelo::Orologio orologio;
    // Start-up runs here: the copyright line, the sex list, then the catalogue.
    sorvelo::Form1 form1({.avvisi = avvisi, .orologio = orologio});
    form1.show();
    return app.exec();
}
