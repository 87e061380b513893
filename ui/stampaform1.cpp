#include "stampaform1.h"

#include "avvisi.h"
#include "finestrastampabile.h"
#include "stampante.h"

#include <QImage>

#include <array>
#include <functional>

namespace sorvelo {

StampaForm1::StampaForm1(FinestraStampabile &finestra, Stampante &stampante, Avvisi &avvisi)
    : finestra_(finestra)
    , stampante_(stampante)
    , avvisi_(avvisi)
{
}

void StampaForm1::cmdStampa_Click()
{
    using Controllo = FinestraStampabile::Controllo;
    using StileBordo = FinestraStampabile::StileBordo;
    FinestraStampabile &f = finestra_;

    const std::array<std::function<bool()>, 13> passi = {
        [&] { return f.ImpostaVisibile(Controllo::cmdStampa, false); },
        [&] { return f.ImpostaVisibile(Controllo::cmdElabora, false); },
        [&] { return f.ImpostaVisibile(Controllo::cmdEsci, false); },
        [&] { return f.ImpostaVisibile(Controllo::Text3, false); },
        [&] { return f.ImpostaStileBordo(StileBordo::Nessuno); },
        [&] { return f.Ridisegna(); },
        [&] { return StampaAreaClient(); },
        [&] { return f.ImpostaVisibile(Controllo::cmdStampa, true); },
        [&] { return f.ImpostaVisibile(Controllo::cmdElabora, true); },
        [&] { return f.ImpostaVisibile(Controllo::cmdEsci, true); },
        [&] { return f.ImpostaVisibile(Controllo::Text3, true); },
        [&] { return f.ImpostaStileBordo(StileBordo::FissoSingolo); },
        [&] { return f.Ridisegna(); },
    };

    for (const auto &passo : passi) {
        bool riuscito = false;
        try {
            riuscito = passo();
        } catch (...) {
            // A step that throws has failed like any other: the window must
            // still be put back by the steps that follow.
        }
        if (!riuscito) {
            avvisi_.Beep();
            avvisi_.Messaggio(QStringLiteral("Impossibile stampare."));
        }
    }
}

bool StampaForm1::StampaAreaClient()
{
    const QImage immagine = finestra_.AreaClient();
    if (immagine.isNull())
        return false;
    return stampante_.StampaImmagine(immagine);
}

} // namespace sorvelo
