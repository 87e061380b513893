#pragma once

class QPicture;

namespace sorvelo {

// Where the picture of the main window goes: the default printer, with no
// dialog. Tests replace it with a printer that records or refuses.
class Stampante
{
public:
    virtual ~Stampante();

    // Prints the picture (its bounding rectangle) on one page, scaled to the
    // page width keeping its proportions. Returns false when it could not be
    // printed.
    virtual bool Stampa(const QPicture &immagine) = 0;
};

// The system's default printer through Qt Print Support, without a dialog.
// It refuses when there is no default printer, when its queue is paused or
// stopped, and when Qt cannot begin or finish the page.
class StampanteQt : public Stampante
{
public:
    // The picture is replayed at the printer's resolution: its text is
    // printed as text, sharp at any scale.
    bool Stampa(const QPicture &immagine) override;
};

} // namespace sorvelo
