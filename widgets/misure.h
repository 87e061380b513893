#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

// The units both windows are laid out in.
namespace sorvelo::misure {

// Twips, 15 to a device-independent pixel, rounded to the nearest pixel.
constexpr int Twip(int twip)
{
    return (twip + 7) / 15;
}

inline QRect DaTwip(int sinistra, int alto, int larghezza, int altezza)
{
    return QRect(Twip(sinistra), Twip(alto), Twip(larghezza), Twip(altezza));
}

// A colour written as 0x00BBGGRR, blue in the high byte.
constexpr QColor DaBgr(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline QFont Carattere(const char *famiglia, qreal punti, bool grassetto = false,
                       bool corsivo = false)
{
    QFont font(QString::fromLatin1(famiglia));
    // Where the family is missing, some font configurations substitute a
    // symbol font for it; the hint asks for a plain sans-serif instead.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(punti);
    font.setBold(grassetto);
    font.setItalic(corsivo);
    return font;
}

// The typeface of both windows.
inline QFont Verdana(qreal punti = 8.25, bool grassetto = false, bool corsivo = false)
{
    return Carattere("Verdana", punti, grassetto, corsivo);
}

} // namespace sorvelo::misure
