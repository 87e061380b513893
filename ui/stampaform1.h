#pragma once

namespace sorvelo {

class Avvisi;
class FinestraStampabile;
class Stampante;

// The Click of cmdStampa: prints a picture of the main window without its
// three buttons and Text3 on the default printer, then puts the window back.
// The thirteen steps always all run in order; each one that fails sounds a
// beep and shows "Impossibile stampare." before the next one runs.
class StampaForm1
{
public:
    StampaForm1(FinestraStampabile &finestra, Stampante &stampante, Avvisi &avvisi);

    void cmdStampa_Click();

private:
    bool StampaAreaClient();

    FinestraStampabile &finestra_;
    Stampante &stampante_;
    Avvisi &avvisi_;
};

} // namespace sorvelo
