#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// The least a Qt program can do to show a window like the main one: an empty
// window of the same client size that quits on Escape. The start-up benchmark
// measures Sorvelo against it.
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
    FinestraVuota finestra;
    finestra.setWindowTitle(QStringLiteral("Finestra vuota"));
    finestra.setFixedSize(496, 315);
    finestra.show();
    return app.exec();
}
