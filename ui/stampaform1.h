#pragma once

#include <QPointer>
#include <QWidget>

class QPicture;

namespace sorvelo {

class Avvisi;
class Stampante;

// The operations on the main window that printing needs. Each reports
// whether it succeeded, so that a failing operation can be told to the user
// and the next one can still run. Tests replace the window with one that
// records or fails.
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
    // The client area as it is now, without the frame, the hidden controls
    // and the caret, recorded as drawing commands (text stays text), so that
    // the printer can replay it at its own resolution. Its bounding rectangle
    // is the client area. A null picture when it cannot be taken.
    virtual QPicture AreaClient() = 0;
};

// The controls that printing hides, as the window hands them over.
struct ControlliStampa
{
    QWidget *cmdStampa;
    QWidget *cmdElabora;
    QWidget *cmdEsci;
    QWidget *Text3;
};

// The printing operations on the real window. An operation fails when the
// window or the control is gone. Hiding and showing again leave the focus
// where it was.
//
// The border style steps leave the native frame alone and only check that the
// window is still there: changing the frame of a shown window makes the
// window system re-create it (it vanishes, may move and loses the focus). The
// picture is taken from the client area alone, so the frame never reaches the
// paper either way.
class FinestraStampabileQt : public FinestraStampabile
{
public:
    FinestraStampabileQt(QWidget &finestra, const ControlliStampa &controlli);

    bool ImpostaVisibile(Controllo controllo, bool visibile) override;
    bool ImpostaStileBordo(StileBordo stile) override;
    bool Ridisegna() override;
    QPicture AreaClient() override;

private:
    QPointer<QWidget> finestra_;
    QPointer<QWidget> controlli_[4]; // in the order of Controllo
    // The control that had the focus when it was hidden.
    QPointer<QWidget> fuocoMesso_;
};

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
