#include "finestrastampabileqt.h"

#include <QImage>
#include <QPixmap>

namespace sorvelo {

namespace {

QString NomeControllo(FinestraStampabile::Controllo controllo)
{
    switch (controllo) {
    case FinestraStampabile::Controllo::cmdStampa:
        return QStringLiteral("cmdStampa");
    case FinestraStampabile::Controllo::cmdElabora:
        return QStringLiteral("cmdElabora");
    case FinestraStampabile::Controllo::cmdEsci:
        return QStringLiteral("cmdEsci");
    case FinestraStampabile::Controllo::Text3:
        return QStringLiteral("Text3");
    }
    return {};
}

} // namespace

FinestraStampabileQt::FinestraStampabileQt(QWidget &finestra)
    : finestra_(&finestra)
{
}

bool FinestraStampabileQt::ImpostaVisibile(Controllo controllo, bool visibile)
{
    if (!finestra_)
        return false;
    QWidget *widget = finestra_->findChild<QWidget *>(NomeControllo(controllo));
    if (!widget)
        return false;
    if (!visibile && widget->hasFocus()) {
        // Hiding the focused control would pass the focus on along the tab
        // chain, and a line edit reached that way selects all its text: the
        // code box would be printed highlighted. The focus is put aside
        // instead and comes back when the control is shown again.
        fuocoMesso_ = widget;
        widget->clearFocus();
    }
    widget->setVisible(visibile);
    if (visibile && widget == fuocoMesso_) {
        widget->setFocus(Qt::OtherFocusReason);
        fuocoMesso_ = nullptr;
    }
    return true;
}

bool FinestraStampabileQt::ImpostaStileBordo(StileBordo)
{
    return !finestra_.isNull();
}

bool FinestraStampabileQt::Ridisegna()
{
    if (!finestra_)
        return false;
    finestra_->repaint();
    return true;
}

QImage FinestraStampabileQt::AreaClient()
{
    if (!finestra_)
        return {};
    // grab() paints the widget and its visible children off screen: the
    // client area exactly as it is now, without the frame.
    return finestra_->grab().toImage();
}

} // namespace sorvelo
