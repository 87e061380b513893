#pragma once

#include "finestrastampabile.h"

#include <QPointer>
#include <QWidget>

namespace sorvelo {

// The printing operations on a real window, whose controls are found by their
// objectName (cmdStampa, cmdElabora, cmdEsci, Text3). An operation fails when
// the window or the control is gone.
//
// The border style is kept here and never applied to the native window:
// changing the frame of a shown window makes the window system re-create it
// (it vanishes, may move and loses the focus). The picture is taken from the
// client area alone, so the frame never reaches the paper either way.
class FinestraStampabileQt : public FinestraStampabile
{
public:
    explicit FinestraStampabileQt(QWidget &finestra);

    bool ImpostaVisibile(Controllo controllo, bool visibile) override;
    bool ImpostaStileBordo(StileBordo stile) override;
    bool Ridisegna() override;
    QImage AreaClient() override;

    StileBordo stileBordo() const { return stile_; }

private:
    QPointer<QWidget> finestra_;
    StileBordo stile_ = StileBordo::FissoSingolo;
};

} // namespace sorvelo
