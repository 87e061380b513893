#pragma once

#include "catalogo.h"
#include "schedaverifica.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvelo {

class Avvisi;
class Orologio;

// What the verification window needs from outside, so that tests can replace it.
struct DipendenzeVerifica
{
    Avvisi &avvisi;           // the message when the catalogue cannot be opened
    const Orologio &orologio; // today's date, for the verification
    QString percorsoCatalogo = Catalogo::PercorsoPredefinito();
    // That file opened and checked already, where the choice of the
    // catalogue in use did (CatalogoInUso::aperto); null otherwise.
    std::shared_ptr<Database> catalogoAperto{};
};

// The verification window, "Verifica codice fiscale": a box for a fiscal code
// and, below it, what the code says, written again at every change of the box.
// It owns the catalogue (opened when the window is built, closed with it), its
// controls, each named after its objectName, and the SchedaVerifica that
// decides what they show. It handles: the changes of txtCodice (the
// verification), the Click of cmdCopia (the normal form to the clipboard), the
// Click of cmdChiudi and Escape (close the window), Enter on a button (clicks it).
class frmVerifica : public QWidget
{
    Q_OBJECT

public:
    explicit frmVerifica(DipendenzeVerifica dipendenze, QWidget *parent = nullptr);
    ~frmVerifica() override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private:
    // A caption and the label that shows its value; both hidden while the
    // value is empty.
    struct Riga
    {
        QLabel *didascalia;
        QLabel *valore;
    };

    void CreaControlli();
    void txtCodice_Change();
    void cmdCopia_Click();
    static void Mostra(const Riga &riga, const QString &testo);

    DipendenzeVerifica dip_;
    Catalogo catalogo_;
    SchedaVerifica scheda_;
    QString daCopiare_;

    QLineEdit *txtCodice_ = nullptr;
    Riga esito_{};
    Riga formaNormale_{};
    Riga sesso_{};
    Riga dataNascita_{};
    Riga luogo_{};
    Riga oggi_{};
    QPushButton *cmdCopia_ = nullptr;
    QPushButton *cmdChiudi_ = nullptr;
};

} // namespace sorvelo
