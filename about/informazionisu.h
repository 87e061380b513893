#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace sorvelo {

class EtichettaCliccabile;
class Orologio;
class frmInformazioniSu;

// The one About window of the program, shown by a click on the main window's
// title. The window is modeless and has no owner: the main window stays
// usable beside it, and closing either leaves the other open.
class InformazioniSu : public QObject
{
    Q_OBJECT

public:
    // dataElenco: the data date of the catalogue of places in use, which the
    // window shows; asked at each Load.
    explicit InformazioniSu(const Orologio &orologio, std::function<QDate()> dataElenco = {},
                            QObject *parent = nullptr);
    // Closes a window still open.
    ~InformazioniSu() override;

    // When the window is not loaded, builds it, runs its Load and shows it;
    // when it is open, shows it again as it is, without another Load.
    void Mostra();

    // Makes a click on the label (the main window's title) show the window,
    // placed on the screen the label's window is on.
    void MostraAlClic(EtichettaCliccabile *etichetta);

    // The loaded window, or null.
    frmInformazioniSu *Finestra() const;

signals:
    // Each Load of the window.
    void Caricata();

private:
    const Orologio &orologio_;
    std::function<QDate()> dataElenco_;
    QPointer<frmInformazioniSu> finestra_;
    // The main window, whose screen the window opens on.
    QPointer<QWidget> principale_;
};

} // namespace sorvelo
