#pragma once

#include "stampante.h"

namespace sorvelo {

// The system's default printer through Qt Print Support, without a dialog.
// It refuses when there is no default printer, when its queue is paused or
// stopped, and when Qt cannot begin or finish the page.
class StampanteQt : public Stampante
{
public:
    bool StampaImmagine(const QImage &immagine) override;
};

} // namespace sorvelo
