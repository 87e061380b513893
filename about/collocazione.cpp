#include "collocazione.h"

#include <algorithm>

namespace sorvelo {

namespace {

// The start of a run of the given length moved the least needed to lie
// between inizio and fine (both inclusive); the start of the area when the run
// is longer than the area.
int DentroIntervallo(int posizione, int lunghezza, int inizio, int fine)
{
    const int ultimoInizio = fine - lunghezza + 1;
    return std::max(inizio, std::min(posizione, ultimoInizio));
}

} // namespace

QRect DentroArea(const QRect &cornice, const QRect &area)
{
    return QRect(
        QPoint(DentroIntervallo(cornice.left(), cornice.width(), area.left(), area.right()),
               DentroIntervallo(cornice.top(), cornice.height(), area.top(), area.bottom())),
        cornice.size());
}

} // namespace sorvelo
