#pragma once

#include "finestrastampabile.h"

#include <QPointer>
#include <QWidget>

namespace sorvelo {

// The printing operations on a real window, whose controls are found by their
// objectName (cmdStampa, cmdElabora, cmdEsci, Text3). An operation fails when
// the window or the control is gone. Hiding and showing again leave the focus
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
    explicit FinestraStampabileQt(QWidget &finestra);

    bool ImpostaVisibile(Controllo controllo, bool visibile) override;
    bool ImpostaStileBordo(StileBordo stile) override;
    bool Ridisegna() override;
    QImage AreaClient() override;

private:
    QPointer<QWidget> finestra_;
    // The control that had the focus when it was hidden.
    QPointer<QWidget> fuocoMesso_;
};

} // namespace sorvelo
