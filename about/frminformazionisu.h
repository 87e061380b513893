#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScreen;

namespace sorvelo {

class EtichettaCliccabile;
class Linea;
class Orologio;

// The About window: the title, the version, the copyright line, the author's
// mail and site links, the date of the catalogue of places in use and the
// donation button, on a fixed white dialog with only a close button and no
// taskbar entry. It owns its controls, each named after its objectName. It
// handles: Load (Carica: caption, version, title, copyright line and the
// catalogue's date), the Click of cmdOK (closes it, as Escape and the title-bar
// close do), the Clicks of Label5, lblIndirizzo and cmdDonazione (the links).
// Closing it destroys it; InformazioniSu shows it from the main window.
class frmInformazioniSu : public QDialog
{
    Q_OBJECT

public:
    // dataElenco gives the data date of the catalogue of places in use,
    // invalid where it is not known (the line is then left out).
    using DataElenco = std::function<QDate()>;
    explicit frmInformazioniSu(const Orologio &orologio, DataElenco dataElenco = {},
                               QWidget *parent = nullptr);
    ~frmInformazioniSu() override;

    // Load: fills the texts that depend on the build and on today's date.
    // Runs once each time the window is loaded, before it is shown.
    void Carica();

    // Places the client area at its fixed place from the screen's top-left
    // corner, where the whole window (its frame included) fits within the
    // screen's available area; otherwise moves it the least needed to lie
    // wholly within that area. The primary screen when none is given.
    void Colloca(const QScreen *schermo);

signals:
    // Emitted at the end of each Load.
    void Caricato();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void CreaControlli();
    void cmdDonazione_Click();

    const Orologio &orologio_;
    DataElenco dataElenco_;

    QPushButton *cmdDonazione_ = nullptr;
    QPushButton *cmdOK_ = nullptr;
    Linea *Line2_ = nullptr;
    QLabel *Label1_ = nullptr;
    EtichettaCliccabile *Label5_ = nullptr;
    QLabel *Label4_ = nullptr;
    EtichettaCliccabile *lblIndirizzo_ = nullptr;
    QLabel *Label2_ = nullptr;
    QLabel *Image1_ = nullptr;
    QLabel *lblCopyRightBy_ = nullptr;
    Linea *Line1_1_ = nullptr;
    QLabel *lblTitle_ = nullptr;
    Linea *Line1_0_ = nullptr;
    QLabel *lblVersion_ = nullptr;
    QLabel *lblElenco_ = nullptr;
};

} // namespace sorvelo
