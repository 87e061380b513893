#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// The least a Qt program can do to show a window like the main one: an empty
// window of the same client size that quits on Escape. The start-up benchmark
// measures Sorvelo against it. Another size, for another window, can be given
// as two arguments: width and height in pixels.
//
// With "--testo" first, the window also shows one bold caption and one text
// box with the focus, in the fonts the real windows use: the least a window
// pays to show text and take typing (the font set-up, the text shaping, the
// compose tables read at the first key), which the empty window never pays.
class FinestraVuota : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (evento->key() == Qt::Key_Escape)
            QApplication::quit();
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList argomenti = QApplication::arguments();
    const bool testo = argomenti.size() > 1 && argomenti.at(1) == QLatin1String("--testo");
    if (testo)
        argomenti.removeAt(1);
    int larghezza = 496;
    int altezza = 315;
    if (argomenti.size() == 3) {
        larghezza = argomenti.at(1).toInt();
        altezza = argomenti.at(2).toInt();
    }
    FinestraVuota finestra;
    finestra.setWindowTitle(QStringLiteral("Finestra vuota"));
    finestra.setFixedSize(larghezza, altezza);
    if (testo) {
        QFont carattere(QStringLiteral("Verdana"));
        carattere.setPointSizeF(8.25);
        carattere.setBold(true);
        auto *didascalia = new QLabel(QStringLiteral("Cognome"), &finestra);
        didascalia->setFont(carattere);
        didascalia->move(16, 16);
        carattere.setBold(false);
        auto *casella = new QLineEdit(&finestra);
        casella->setFont(carattere);
        casella->setGeometry(120, 12, 200, 21);
        casella->setFocus();
    }
    finestra.show();
    return app.exec();
}
