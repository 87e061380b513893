#pragma once

class QImage;

namespace sorvelo {

// The operations on the main window that printing needs. Each reports
// whether it succeeded, so that a failing operation can be told to the user
// and the next one can still run.
class FinestraStampabile
{
public:
    enum class Controllo { cmdStampa, cmdElabora, cmdEsci, Text3 };
    enum class StileBordo { Nessuno = 0, FissoSingolo = 1 };

    virtual ~FinestraStampabile();

    virtual bool ImpostaVisibile(Controllo controllo, bool visibile) = 0;
    virtual bool ImpostaStileBordo(StileBordo stile) = 0;
    // Returns when the window has been repainted.
    virtual bool Ridisegna() = 0;
    // The client area as it is now, without the frame and without the hidden
    // controls; a null image when it cannot be taken.
    virtual QImage AreaClient() = 0;
};

} // namespace sorvelo
