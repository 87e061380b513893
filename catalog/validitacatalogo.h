#pragma once

#include "verificacodice.h"

namespace sorvelo {

class Catalogo;

// The open catalogue as the verification asks it: the periods of every row
// with a cadastral code. A failed read throws the catalogue's ErroreCatalogo
// (CatalogoNonAperto when the catalogue is not open) through the
// verification, for the caller to report.
class ValiditaCatalogo : public ValiditaLuoghi
{
public:
    explicit ValiditaCatalogo(Catalogo &catalogo)
        : catalogo_(catalogo)
    {
    }

    QList<PeriodoValidita> Periodi(QStringView codiceCatastale) const override;

private:
    Catalogo &catalogo_;
};

} // namespace sorvelo
