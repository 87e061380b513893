#pragma once

#include "misure.h"

#include <QColor>

// The colours of the main window's design, which the windows that follow its
// look take as well.
namespace sorvelo::colori {

inline constexpr QColor Bianco = misure::DaBgr(0xFFFFFF);
inline constexpr QColor Verde = misure::DaBgr(0x00C000);
inline constexpr QColor Blu = misure::DaBgr(0xFF0000);
inline constexpr QColor BluScuro = misure::DaBgr(0x800000);
inline constexpr QColor Nero = misure::DaBgr(0x000000);
inline constexpr QColor VerdePallido = misure::DaBgr(0xC0FFC0);
inline constexpr QColor GrigioChiaro = misure::DaBgr(0xE0E0E0);

} // namespace sorvelo::colori
