#pragma once

#include "risorse.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>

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

// The captions of a window (labels and buttons) whose text needs more room
// than its control gives it, measured with the font the control really
// renders with, as "objectName (family): needed > available".
inline QStringList DidascalieTagliate(const QWidget &finestra)
{
    QStringList tagliate;
    for (const QWidget *w : finestra.findChildren<QWidget *>()) {
        QString testo;
        QRect spazio;
        if (auto *e = qobject_cast<const QLabel *>(w); e && !e->text().isEmpty()) {
            testo = e->text();
            spazio = e->contentsRect().adjusted(e->margin(), 0, -e->margin(), 0);
        } else if (auto *p = qobject_cast<const QPushButton *>(w)) {
            testo = QString(p->text()).remove(u'&');
            QStyleOptionButton opzione;
            opzione.initFrom(p);
            opzione.text = p->text();
            spazio = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, p);
        } else {
            continue;
        }
        // The advance places the text; the ink may reach past it on either side.
        const QFontMetricsF metriche(w->font(), w);
        const QRectF inchiostro = metriche.boundingRect(testo);
        const qreal serve = std::max(metriche.horizontalAdvance(testo), inchiostro.right()) -
                            std::min<qreal>(0, inchiostro.left());
        if (serve > spazio.width())
            tagliate << QStringLiteral("%1 (%2): %3 > %4")
                            .arg(w->objectName(), QFontInfo(w->font()).family())
                            .arg(serve)
                            .arg(spazio.width());
    }
    return tagliate;
}

// What a screen reader announces as the name of each control of a window
// that the keyboard can reach, as "objectName: name", in the accessible
// tree's order. A drop-down list is named by the label it is labelled by:
// on Linux Qt gives it its current entry as name, and screen readers read
// the label through that relation instead.
inline QStringList NomiAccessibili(QWidget &finestra)
{
    QStringList nomi;
    std::function<void(QAccessibleInterface *)> visita = [&](QAccessibleInterface *nodo) {
        for (int i = 0; i < nodo->childCount(); ++i) {
            QAccessibleInterface *figlio = nodo->child(i);
            if (!figlio)
                continue;
            const QAccessible::State stato = figlio->state();
            if (stato.focusable && !stato.invisible && !stato.disabled) {
                QString nome = figlio->text(QAccessible::Name);
                if (figlio->role() == QAccessible::ComboBox) {
                    const auto etichette = figlio->relations(QAccessible::Label);
                    nome = etichette.isEmpty()
                               ? QString()
                               : etichette.first().first->text(QAccessible::Name).trimmed();
                }
                nomi << figlio->object()->objectName() + QStringLiteral(": ") + nome;
                continue;
            }
            visita(figlio);
        }
    };
    visita(QAccessible::queryAccessibleInterface(&finestra));
    return nomi;
}

} // namespace sorvelo::test
