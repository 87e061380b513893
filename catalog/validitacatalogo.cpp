/*
 * Answers the verification's question about a code by reducing each place the catalogue returns to
 * its dates.
 */
#include "validitacatalogo.h"

#include "catalogo.h"

namespace sorvelo {

QList<PeriodoValidita> ValiditaCatalogo::Periodi(QStringView codiceCatastale) const
{
    QList<PeriodoValidita> periodi;
    for (const Comune &comune : catalogo_.ComuniPerCodice(codiceCatastale.toString()))
        periodi.append({comune.dal, comune.al});
    return periodi;
}

} // namespace sorvelo
