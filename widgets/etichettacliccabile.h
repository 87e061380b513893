#pragma once

#include <QLabel>

namespace sorvelo {

// A label that reports a click of the left mouse button: pressed and released
// over the label, as a button does.
class EtichettaCliccabile : public QLabel
{
    Q_OBJECT

public:
    explicit EtichettaCliccabile(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool premuta_ = false;
};

} // namespace sorvelo
