#pragma once

#include "catalogo.h"
#include "stampanteqt.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvelo {

class Avvisi;
class CompletamentoQt;
class EtichettaCliccabile;
class FinestraStampabileQt;
class Orologio;
class StampaForm1;

// Ends the program at once: closes every window, then leaves the event loop.
void TerminaApplicazione();

// What the main window needs from outside, so that tests can replace it.
struct DipendenzeForm1
{
    Avvisi &avvisi;           // beep and message boxes
    const Orologio &orologio; // today's date, for the copyright line
    QString percorsoCatalogo = Catalogo::PercorsoPredefinito();
    QLocale locale = QLocale::system(); // the date rule and upper-casing
    // How "&Chiudi" ends the program once the catalogue is closed.
    std::function<void()> termina = TerminaApplicazione;
    // Where "&Stampa" prints: the system's default printer.
    std::shared_ptr<Stampante> stampante = std::make_shared<StampanteQt>();
};

// The main window. It owns the catalogue (opened at the end of start-up and
// closed by "&Chiudi") and its controls, each named after its objectName. It
// handles: the Click of cmdElabora (the calculation request), the LostFocus of
// txtDataNascita (its colour), the key events of Text1 (the place-of-birth
// type-ahead, through CompletamentoQt), the Click of cmdEsci and Escape (close
// the catalogue, end the program), the Click of cmdStampa (printing, through
// StampaForm1), the Clicks of lblSito and lblIndirizzo (the links). The click
// of Label7 (the About window) is left to whoever connects to its accessor.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // Builds the window and runs its start-up steps: the copyright line, the
    // sex list, then the catalogue. Whatever the catalogue reports is shown
    // here, before the window is shown.
    explicit Form1(DipendenzeForm1 dipendenze, QWidget *parent = nullptr);
    ~Form1() override;

    Catalogo &catalogo() { return catalogo_; }

    // The controls that other parts of the program connect to: the title
    // (shows the About window), the two links, "&Stampa", and what printing
    // hides while it takes the picture of the window.
    EtichettaCliccabile *Label7() const { return Label7_; }
    EtichettaCliccabile *lblSito() const { return lblSito_; }
    EtichettaCliccabile *lblIndirizzo() const { return lblIndirizzo_; }
    QPushButton *cmdStampa() const { return cmdStampa_; }
    QPushButton *cmdElabora() const { return cmdElabora_; }
    QPushButton *cmdEsci() const { return cmdEsci_; }
    QLineEdit *Text3() const { return Text3_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void CreaControlli();
    void Carica();
    void cmdElabora_Click();
    void cmdEsci_Click();
    void txtDataNascita_LostFocus();

    DipendenzeForm1 dip_;
    Catalogo catalogo_;

    EtichettaCliccabile *Label7_ = nullptr;
    QLabel *lblCopyRightBy_ = nullptr;
    EtichettaCliccabile *lblIndirizzo_ = nullptr;
    EtichettaCliccabile *lblSito_ = nullptr;
    QLineEdit *txtCodiceFiscale_ = nullptr;
    QLineEdit *txtCognome_ = nullptr;
    QLineEdit *txtNome_ = nullptr;
    QComboBox *cboSesso_ = nullptr;
    QLineEdit *txtDataNascita_ = nullptr;
    QLineEdit *Text2_ = nullptr;
    QLineEdit *Text1_ = nullptr;
    QLineEdit *Text3_ = nullptr;
    QPushButton *cmdElabora_ = nullptr;
    QPushButton *cmdStampa_ = nullptr;
    QPushButton *cmdEsci_ = nullptr;
    CompletamentoQt *completamento_ = nullptr;
    std::unique_ptr<FinestraStampabileQt> finestraStampabile_;
    std::unique_ptr<StampaForm1> stampa_;
};

} // namespace sorvelo
