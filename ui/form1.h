#pragma once

#include "avvisifinestra.h"
#include "catalogo.h"
#include "coloreinput.h"
#include "completamentoqt.h"
#include "stampaform1.h"
#include "stampante.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvelo {

class Avvisi;
class EtichettaCliccabile;
class Orologio;

// Ends the program at once: closes every window, then leaves the event loop.
void TerminaApplicazione();

// What the main window needs from outside, so that tests can replace it.
struct DipendenzeForm1
{
    Avvisi &avvisi;           // beep and message boxes
    const Orologio &orologio; // today's date: the copyright line, the latest date of birth
    QString percorsoCatalogo = Catalogo::PercorsoPredefinito();
    // That file opened and checked already, where the choice of the
    // catalogue in use did (CatalogoInUso::aperto); null otherwise.
    std::shared_ptr<Database> catalogoAperto{};
    QLocale locale = QLocale::system(); // the date rule and upper-casing
    // How "&Chiudi" ends the program once the catalogue is closed.
    std::function<void()> termina = TerminaApplicazione;
    // Where "&Stampa" prints: the system's default printer.
    std::shared_ptr<Stampante> stampante = std::make_shared<StampanteQt>();
    // Where a file dropped on the window goes: the list window opens it. No
    // drop is taken without it.
    std::function<void(const QString &)> apriElenco{};
};

// The main window. It owns the catalogue (opened at the end of start-up and
// closed by "&Chiudi"), its controls, each named after its objectName, and the
// logic objects they drive. It handles: the Click of cmdElabora (the
// calculation request), the LostFocus of txtDataNascita (its colour), the key
// events of Text1 (the place-of-birth type-ahead, through CompletamentoQt), the
// Click of cmdEsci and Escape (close the catalogue, end the program), the
// Click of cmdStampa (printing, through StampaForm1), the Clicks of lblSito and
// lblIndirizzo (the links), a file dropped on it (handed to apriElenco). The
// click of Label7 (the About window) is left to whoever connects to its
// accessor. While one of its messages is open, its
// commands (the three buttons and Escape) do not run.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // Builds the window and runs its start-up steps: the copyright line, the
    // sex list, then the catalogue. A catalogue that cannot be opened is
    // reported here, before the window is shown.
    explicit Form1(DipendenzeForm1 dipendenze, QWidget *parent = nullptr);
    ~Form1() override;

    Catalogo &catalogo() { return catalogo_; }

    // The title (a click shows the About window) and the two links.
    EtichettaCliccabile *Label7() const { return c_.Label7; }
    EtichettaCliccabile *lblSito() const { return c_.lblSito; }
    EtichettaCliccabile *lblIndirizzo() const { return c_.lblIndirizzo; }
    QPushButton *cmdStampa() const { return c_.cmdStampa; }

    // The input-colour states of the date box and of the place box.
    ColoreInput ColoreDataNascita() const { return coloreDataNascita_; }
    ColoreInput ColoreLuogo() const { return completamento_.Colore(); }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;

private:
    struct Controlli
    {
        EtichettaCliccabile *Label7;
        QLabel *lblCopyRightBy;
        EtichettaCliccabile *lblIndirizzo;
        EtichettaCliccabile *lblSito;
        QLineEdit *txtCodiceFiscale;
        QLineEdit *txtCognome;
        QLineEdit *txtNome;
        QComboBox *cboSesso;
        QLineEdit *txtDataNascita;
        QLineEdit *Text2;
        QLineEdit *Text1;
        QLineEdit *Text3;
        QPushButton *cmdElabora;
        QPushButton *cmdStampa;
        QPushButton *cmdEsci;
    };

    Controlli CreaControlli();
    void Collega();
    void Carica();
    void cmdElabora_Click();
    void cmdStampa_Click();
    void cmdEsci_Click();
    void txtDataNascita_LostFocus();
    // The date of birth in txtDataNascita, by the date rule as of today.
    std::optional<QDate> DataNascita() const;

    // In the order of use: the logic objects below refer to the catalogue and
    // to the controls, so they are destroyed first; the controls themselves
    // are Qt children of the window and go last.
    DipendenzeForm1 dip_;
    AvvisiFinestra avvisi_;
    Catalogo catalogo_;
    Controlli c_;
    ColoreInput coloreDataNascita_ = ColoreInput::Predefinito;
    CompletamentoQt completamento_;
    FinestraStampabileQt finestraStampabile_;
    StampaForm1 stampa_;
};

} // namespace sorvelo
