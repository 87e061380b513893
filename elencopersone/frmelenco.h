#pragma once

#include "catalogo.h"
#include "elenco.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;

namespace sorvelo {

class Avvisi;
class Orologio;
class SchedaElenco;

// What the list window needs from outside, so that tests can replace it.
struct DipendenzeElenco
{
    Avvisi &avvisi;           // the messages: errors, a row shown whole
    const Orologio &orologio; // today's date, for the codes
    QString percorsoCatalogo = Catalogo::PercorsoPredefinito();
    // That file opened and checked already (CatalogoInUso::aperto); null otherwise.
    std::shared_ptr<Database> catalogoAperto{};
    // Asks the user to confirm a question; by default a message box whose
    // default answer is No.
    std::function<bool(QWidget *finestra, const QString &domanda)> conferma = Conferma;
    // Opens the saved result in the user's program for it.
    std::function<void(const QUrl &)> apri = ApriConIlDesktop;

    static bool Conferma(QWidget *finestra, const QString &domanda);
    static void ApriConIlDesktop(const QUrl &indirizzo);
};

// The list window, "Elenco di persone": a list of persons opened, the columns
// the run will take and its first rows, the run's progress, its summary and
// its rows with a reason. It owns the catalogue (opened when the window is
// built), its controls, each named after its objectName, and the SchedaElenco
// that does the work. It handles: the Clicks of cmdApri (a file dialog, then
// ApriFile), of cmdElabora (the run starts), cmdFerma (it stops), cmdSalva (a
// file dialog proposing the default name, a confirmation before replacing
// the list itself, then Save), cmdApriRisultato (the saved file to the
// desktop) and cmdChiudi and Escape (close the window); the choices of the
// column lists; a double click on a row with a reason (shown whole); the
// progress and the end of the run; Enter on a button (clicks it).
class frmElenco : public QWidget
{
    Q_OBJECT

public:
    explicit frmElenco(DipendenzeElenco dipendenze, QWidget *parent = nullptr);
    ~frmElenco() override;

    // Opens a list as cmdApri does once a file is chosen: from the command
    // line and from a file dropped on the main window too.
    void ApriFile(const QString &percorso);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    // The columns the user may choose, in their lists' order.
    static constexpr int ColonneScelte = int(ColonnaElenco::CodiceFiscale) + 1;

    void CreaControlli();
    void cmdApri_Click();
    void cmdElabora_Click();
    void cmdSalva_Click();
    void cmdApriRisultato_Click();
    void cboColonna_Change(int colonna);
    void grdMotivi_DoubleClick(const QModelIndex &indice);
    void Avanzamento(double parte, const QString &testo);
    void Terminata(bool riuscita, bool fermata);
    void MostraAnteprima();
    void AggiornaPulsanti();

    DipendenzeElenco dip_;
    Catalogo catalogo_;
    std::unique_ptr<SchedaElenco> scheda_;

    QLabel *lblFile_ = nullptr;
    std::array<QComboBox *, ColonneScelte> cboColonne_{};
    QTableWidget *grdAnteprima_ = nullptr;
    QProgressBar *prgAvanzamento_ = nullptr;
    QLabel *lblAvanzamento_ = nullptr;
    QLabel *lblRiepilogo_ = nullptr;
    QTableView *grdMotivi_ = nullptr;
    QPushButton *cmdApri_ = nullptr;
    QPushButton *cmdElabora_ = nullptr;
    QPushButton *cmdFerma_ = nullptr;
    QPushButton *cmdSalva_ = nullptr;
    QPushButton *cmdApriRisultato_ = nullptr;
    QPushButton *cmdChiudi_ = nullptr;
};

} // namespace sorvelo
