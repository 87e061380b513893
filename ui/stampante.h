#pragma once

class QImage;

namespace sorvelo {

// Where the picture of the main window goes: the default printer, with no
// dialog. Tests replace it with a printer that records or refuses.
class Stampante
{
public:
    virtual ~Stampante();

    // Prints the picture on one page, scaled to the page width keeping its
    // proportions. Returns false when it could not be printed.
    virtual bool StampaImmagine(const QImage &immagine) = 0;
};

// The system's default printer through Qt Print Support, without a dialog.
// It refuses when there is no default printer, when its queue is paused or
// stopped, and when Qt cannot begin or finish the page.
class StampanteQt : public Stampante
{
public:
    bool StampaImmagine(const QImage &immagine) override;
};

} // namespace sorvelo
