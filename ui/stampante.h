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

} // namespace sorvelo
