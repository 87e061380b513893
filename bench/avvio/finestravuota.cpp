#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// The least a Qt program can do to show a window like the main one: an empty
// window of the same client size that quits on Escape. The start-up benchmark
// measures Sorvelo against it. Another size, for another window, can be given
// as two arguments: width and height in pixels.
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
    const QStringList argomenti = QApplication::arguments();
    int larghezza = 496;
    int altezza = 315;
    if (argomenti.size() == 3) {
        larghezza = argomenti.at(1).toInt();
        altezza = argomenti.at(2).toInt();
    }
    FinestraVuota finestra;
    finestra.setWindowTitle(QStringLiteral("Finestra vuota"));
    finestra.setFixedSize(larghezza, altezza);
    finestra.show();
    return app.exec();
}
