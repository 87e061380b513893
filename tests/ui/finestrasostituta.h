/*
 * Builds a fixed-size window with named boxes and buttons at set positions, for code that draws a
 * window or looks up its controls. The constructor gives each child its object name and Calcola
 * finds the boxes again by those names, so the two must change together. The buttons have no
 * action attached.
 */
#pragma once

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace sorvelo::test {

// A window with the main window's geometry and the controls the printing
// touches, until the real one can be used here.
class FinestraSostituta : public QWidget
{
public:
    FinestraSostituta()
    {
        setFixedSize(496, 315);
        QPalette sfondo = palette();
        sfondo.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        setPalette(sfondo);
        setAutoFillBackground(true);
        auto casella = [this](const char *nome, QRect dove) {
            auto *c = new QLineEdit(this);
            c->setObjectName(QString::fromLatin1(nome));
            c->setGeometry(dove);
            return c;
        };
        auto *codice = casella("txtCodiceFiscale", {125, 116, 333, 24});
        codice->setReadOnly(true);
        codice->setStyleSheet("QLineEdit { background: #C0FFC0; color: #000080; }");
        casella("txtCognome", {125, 152, 241, 19});
        casella("txtNome", {125, 172, 241, 19});
        casella("Text1", {125, 236, 285, 19});
        // Disabled, so it is drawn in the disabled look; setText in Calcola still fills it.
        casella("Text3", {413, 236, 53, 19})->setEnabled(false);
        auto bottone = [this](const char *nome, const char *testo, QRect dove) {
            auto *b = new QPushButton(QString::fromUtf8(testo), this);
            b->setObjectName(QString::fromLatin1(nome));
            b->setGeometry(dove);
        };
        bottone("cmdElabora", "&Elabora", {179, 288, 94, 21});
        bottone("cmdStampa", "&Stampa", {280, 288, 94, 21});
        bottone("cmdEsci", "&Chiudi", {392, 288, 73, 21});
    }

    // Puts in fixed texts and computes nothing, so every call gives the same picture.
    void Calcola()
    {
        findChild<QLineEdit *>("txtCognome")->setText("ROSSI");
        findChild<QLineEdit *>("txtNome")->setText("MARIO");
        findChild<QLineEdit *>("Text1")->setText("ROMA");
        findChild<QLineEdit *>("Text3")->setText("H501");
        findChild<QLineEdit *>("txtCodiceFiscale")->setText("RSSMRA85C12H501X");
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Children are painted after their parent, so the boxes and buttons appear on top of this
        // white panel.
        QPainter p(this);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRect(8, 8, 481, 273), 24, 24);
    }
};

} // namespace sorvelo::test
