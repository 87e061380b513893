#pragma once

// The readers of the two kinds of workbook (not part of the library's
// interface). Each fills an empty ContenutoFoglio with the workbook's first
// sheet, or gives false with a message for the user.

#include "archiviozip.h"
#include "contenutofoglio.h"

namespace sorvelo {

struct OpzioniLettura
{
    int lavoratori = 1; // threads for the sheet's rows
    qint64 bytePerLavoratore = 4 << 20;
};

bool LeggiXlsx(ZipInLettura &zip, const OpzioniLettura &opzioni, ContenutoFoglio &foglio,
               QString &errore);
bool LeggiOds(ZipInLettura &zip, const OpzioniLettura &opzioni, ContenutoFoglio &foglio,
              QString &errore);

} // namespace sorvelo
