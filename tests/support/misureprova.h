#pragma once

#include <QColor>
#include <QRect>

// The layout units, written out again for the tests so that a fault in the
// windows' own conversion shows up as a difference.
namespace sorvelo::test {

constexpr int Px(int twip)
{
    return (twip + 7) / 15;
}

inline QRect DaTwip(int sinistra, int alto, int larghezza, int altezza)
{
    return QRect(Px(sinistra), Px(alto), Px(larghezza), Px(altezza));
}

inline QColor DaBgr(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace sorvelo::test
