#include "appinfo.h"
#include "avvisiqt.h"
#include "catalogoinuso.h"
#include "elencocomuni.h"
#include "form1.h"
#include "frmverifica.h"
#include "immaginecomuni.h"
#include "informazionisu.h"
#include "orologio.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {

// "sorvelo --verifica" opens the verification window alone, in place of the
// main window. Other arguments are ignored, as they always were.
bool SoloVerifica(const QStringList &argomenti)
{
    QCommandLineParser analizzatore;
    const QCommandLineOption verifica(QStringLiteral("verifica"));
    analizzatore.addOption(verifica);
    analizzatore.parse(argomenti);
    return analizzatore.isSet(verifica);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(sorvelo::AppInfo::Titolo));
    // The installed menu entry's name: Wayland desktops match the window with it.
    QApplication::setDesktopFileName(QStringLiteral("example.sorvelo.Sorvelo"));

    // The places of the catalogue built with the program are compiled in:
    // recognised by its digest, that file is neither opened nor checked.
    sorvelo::UsaImmagineComuni();

    sorvelo::AvvisiQt avvisi;
    const sorvelo::Orologio orologio;
    // The user's update of the catalogue where it has one that can be used,
    // the shipped one otherwise; a damaged update is told of once, here.
    sorvelo::CatalogoInUso inUso =
        sorvelo::CatalogoInUso::Scegli(sorvelo::PostiCatalogo::Predefiniti(), avvisi);

    if (SoloVerifica(QApplication::arguments())) {
        sorvelo::frmVerifica verifica({.avvisi = avvisi,
                                       .orologio = orologio,
                                       .percorsoCatalogo = inUso.percorso,
                                       .catalogoAperto = std::move(inUso.aperto)});
        verifica.show();
        return app.exec();
    }

    // Start-up runs here: the copyright line, the sex list, then the catalogue.
    sorvelo::Form1 form1({.avvisi = avvisi,
                          .orologio = orologio,
                          .percorsoCatalogo = inUso.percorso,
                          .catalogoAperto = std::move(inUso.aperto)});
    // A click on the title shows the About window: one instance, modeless,
    // without owner, so that it outlives a main window closed from its title bar.
    // It shows the data date of the catalogue the main window opened.
    sorvelo::InformazioniSu informazioni(orologio,
                                         [&form1] { return form1.catalogo().DataDati(); });
    informazioni.MostraAlClic(form1.Label7());
    form1.show();
    return app.exec();
}
