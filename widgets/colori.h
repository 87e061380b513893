#pragma once

#include "misure.h"

#include <QColor>

// The program's colours, each named once here: those of the main window's
// design, which the windows that follow its look take as well, and those of
// the About window.
namespace sorvelo::colori {

inline constexpr QColor Bianco = misure::DaBgr(0xFFFFFF);
inline constexpr QColor Nero = misure::DaBgr(0x000000);
inline constexpr QColor GrigioChiaro = misure::DaBgr(0xE0E0E0);
inline constexpr QColor Grigio = misure::DaBgr(0x808080);
inline constexpr QColor Verde = misure::DaBgr(0x00C000);
inline constexpr QColor VerdePallido = misure::DaBgr(0xC0FFC0);
inline constexpr QColor VerdeChiaro = misure::DaBgr(0x80FF80);
inline constexpr QColor Blu = misure::DaBgr(0xFF0000);
inline constexpr QColor BluScuro = misure::DaBgr(0x800000);
inline constexpr QColor Rosso = misure::DaBgr(0x0000FF);
inline constexpr QColor Arancione = misure::DaBgr(0x0080FF);
inline constexpr QColor Giallo = misure::DaBgr(0x00FFFF);

// Input accepted and rejected (the two text colours of an input box), and
// the verdict of the verification window: dark red for a code that does not
// hold, as rejected input is shown, and a green dark enough to read on white
// for a valid one.
inline constexpr QColor RossoScuro = misure::DaBgr(0x000080);
inline constexpr QColor VerdeScuro = misure::DaBgr(0x008000);

} // namespace sorvelo::colori
