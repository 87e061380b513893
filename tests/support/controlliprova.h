#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

// Small helpers for the tests that drive real windows.
namespace sorvelo::test {

// The control that has the keyboard focus, where QTest sends its keys.
inline QWidget *Fuoco()
{
    return QApplication::focusWidget();
}

// The text a label, box or button shows.
inline QString Testo(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLabel *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QLineEdit *>(w))
        return c->text();
    if (auto *p = qobject_cast<const QPushButton *>(w))
        return p->text();
    return {};
}

} // namespace sorvelo::test
