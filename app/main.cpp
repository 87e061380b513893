#include "appinfo.h"
#include "avvisiqt.h"
#include "catalogoinuso.h"
#include "elencocomuni.h"
#include "form1.h"
#include "frmelenco.h"
#include "frmverifica.h"
#include "immaginecomuni.h"
#include "informazionisu.h"
#include "orologio.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {

// The window the command line asks for in place of the main window:
// "sorvelo --verifica" opens the verification window alone, "sorvelo --elenco
// [FILE]" the list window, with that list opened. Other arguments are
// ignored, as they always were.
struct Avvio
{
    bool verifica = false;
    bool elenco = false;
    QString file;
};

Avvio LeggiAvvio(const QStringList &argomenti)
{
    QCommandLineParser analizzatore;
    const QCommandLineOption verifica(QStringLiteral("verifica"));
    const QCommandLineOption elenco(QStringLiteral("elenco"));
    analizzatore.addOption(verifica);
    analizzatore.addOption(elenco);
    analizzatore.parse(argomenti);
    return {.verifica = analizzatore.isSet(verifica),
            .elenco = analizzatore.isSet(elenco),
            .file = analizzatore.positionalArguments().value(0)};
}

// Opens the list window, without owner, deleted once closed; with the list
// named, when there is one.
void ApriElenco(sorvelo::Avvisi &avvisi, const sorvelo::Orologio &orologio,
                const QString &percorsoCatalogo, const QString &file)
{
    auto *elenco = new sorvelo::frmElenco(
        {.avvisi = avvisi, .orologio = orologio, .percorsoCatalogo = percorsoCatalogo});
    elenco->setAttribute(Qt::WA_DeleteOnClose);
    elenco->show();
    if (!file.isEmpty())
        elenco->ApriFile(file);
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

    const Avvio avvio = LeggiAvvio(QApplication::arguments());
    if (avvio.elenco) {
        sorvelo::frmElenco elenco({.avvisi = avvisi,
                                   .orologio = orologio,
                                   .percorsoCatalogo = inUso.percorso,
                                   .catalogoAperto = std::move(inUso.aperto)});
        elenco.show();
        if (!avvio.file.isEmpty())
            elenco.ApriFile(avvio.file);
        return app.exec();
    }
    if (avvio.verifica) {
        sorvelo::frmVerifica verifica({.avvisi = avvisi,
                                       .orologio = orologio,
                                       .percorsoCatalogo = inUso.percorso,
                                       .catalogoAperto = std::move(inUso.aperto)});
        verifica.show();
        return app.exec();
    }

    // Start-up runs here: the copyright line, the sex list, then the catalogue.
    // A file dropped on it opens the list window, built only then.
    const QString percorsoCatalogo = inUso.percorso;
    sorvelo::Form1 form1({.avvisi = avvisi,
                          .orologio = orologio,
                          .percorsoCatalogo = inUso.percorso,
                          .catalogoAperto = std::move(inUso.aperto),
                          .apriElenco = [&](const QString &file) {
                              ApriElenco(avvisi, orologio, percorsoCatalogo, file);
                          }});
    // A click on the title shows the About window: one instance, modeless,
    // without owner, so that it outlives a main window closed from its title bar.
    // It shows the data date of the catalogue the main window opened.
    sorvelo::InformazioniSu informazioni(orologio,
                                         [&form1] { return form1.catalogo().DataDati(); });
    informazioni.MostraAlClic(form1.Label7());
    form1.show();
    return app.exec();
}
