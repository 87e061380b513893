#pragma once

#include <QWidget>

namespace sorvelo {

// A straight line drawn as a thin widget filled with its text colour
// (the WindowText role of its palette). It takes no input.
class Linea : public QWidget
{
    Q_OBJECT

public:
    explicit Linea(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace sorvelo
