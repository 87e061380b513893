#pragma once

#include <QRect>

namespace sorvelo {

// Where a window whose frame is cornice goes so that it lies wholly within
// area: where it is when it fits; otherwise moved the least needed, along each
// axis on its own. A window wider or taller than the area keeps its left or
// top edge on the area's, so that its title bar stays within reach.
QRect DentroArea(const QRect &cornice, const QRect &area);

} // namespace sorvelo
