#include "stampaform1.h"

#include "avvisi.h"
#include "stampante.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>

#include <array>
#include <functional>

namespace sorvelo {

FinestraStampabile::~FinestraStampabile() = default;

FinestraStampabileQt::FinestraStampabileQt(QWidget &finestra, const ControlliStampa &controlli)
    : finestra_(&finestra)
    , controlli_{controlli.cmdStampa, controlli.cmdElabora, controlli.cmdEsci, controlli.Text3}
{
}

bool FinestraStampabileQt::ImpostaVisibile(Controllo controllo, bool visibile)
{
    QWidget *widget = controlli_[static_cast<int>(controllo)];
    if (!finestra_ || !widget)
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

QPicture FinestraStampabileQt::AreaClient()
{
    if (!finestra_)
        return QPicture();
    // A read-only box draws no caret: the focused box is made read-only for
    // the moment of the recording, keeping its focus, text and selection.
    auto *casella = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (casella && (casella->window() != finestra_ || casella->isReadOnly()))
        casella = nullptr;
    if (casella)
        casella->setReadOnly(true);

    // render() paints the window and its visible children as they are now:
    // the client area without the frame.
    QPicture area;
    QPainter pittore(&area);
    finestra_->render(&pittore, QPoint(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    pittore.end();
    area.setBoundingRect(finestra_->rect());

    if (casella)
        casella->setReadOnly(false);
    return area;
}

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
    const QPicture area = finestra_.AreaClient();
    if (area.isNull())
        return false;
    return stampante_.Stampa(area);
}

} // namespace sorvelo
