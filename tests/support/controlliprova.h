#pragma once

#include "risorse.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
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

// Shows the window, makes it the active one and waits until it is.
[[nodiscard]] inline bool MostraAttiva(QWidget &finestra)
{
    finestra.show();
    finestra.activateWindow();
    return QTest::qWaitForWindowActive(&finestra);
}

// Lets the event loop delete the windows closed so far.
inline void EliminaChiuse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The traits of a control that decide how it behaves, as words, so that a
// table row names exactly the ones it expects and any other trait shows up as
// a difference.
inline QStringList Tratti(const QWidget *w)
{
    QStringList tratti;
    if (w->isHidden())
        tratti << "nascosto";
    if (!w->isEnabled())
        tratti << "disabilitato";
    if (w->focusPolicy() & Qt::TabFocus)
        tratti << "tab";
    if (w->cursor().shape() == Qt::BitmapCursor &&
        w->cursor().pixmap().toImage() == CursoreMano().pixmap().toImage() &&
        w->cursor().hotSpot() == CursoreMano().hotSpot())
        tratti << "mano";
    else if (qobject_cast<const QLabel *>(w) && w->testAttribute(Qt::WA_SetCursor))
        tratti << "altroPuntatore"; // line edits set their I-beam themselves
    if (w->autoFillBackground())
        tratti << "opaco";
    if (w->foregroundRole() == QPalette::HighlightedText)
        tratti << "testoEvidenziato";
    Qt::Alignment allineamento;
    if (auto *e = qobject_cast<const QLabel *>(w)) {
        allineamento = e->alignment();
        if (w->backgroundRole() == QPalette::Base)
            tratti << "fondoBase";
        if (e->hasScaledContents())
            tratti << "adattato";
    }
    if (auto *c = qobject_cast<const QLineEdit *>(w)) {
        allineamento = c->alignment();
        if (c->isReadOnly())
            tratti << "solaLettura";
        if (c->maxLength() != QLineEdit().maxLength())
            tratti << QStringLiteral("max%1").arg(c->maxLength());
    }
    if (auto *l = qobject_cast<const QComboBox *>(w); l && l->isEditable())
        tratti << "modificabile";
    if (auto *p = qobject_cast<const QPushButton *>(w); p && (p->isDefault() || p->autoDefault()))
        tratti << "predefinito";
    if (allineamento & Qt::AlignRight)
        tratti << "destra";
    if (allineamento & Qt::AlignHCenter)
        tratti << "centrato";
    return tratti;
}

} // namespace sorvelo::test
