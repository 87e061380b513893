#pragma once

// The texts of cells and the conversions between serial numbers, dates and
// the texts the workbooks write them in (not part of the library's
// interface).

#include "contenutofoglio.h"

#include <QString>
#include <QStringView>

#include <string>

namespace sorvelo {

// Appends the shortest decimal text that reads back as the same number:
// 118, 3.5, -0.25; a very large or very small one as 1e+21, 1e-07.
void AggiungiNumero(std::string &uscita, double numero);
// A number as the workbooks write it (an xsd:double: 31118, -0.25, 1E-3,
// +2): false unless it is one whole and finite.
bool LeggiNumero(QStringView testo, double &numero);

// A serial number split into a Julian day and a part of the day, in steps
// of passo milliseconds (1000 for whole seconds, 1 for milliseconds), the
// part rounded to the nearest step. Excel's 29 February 1900 has no Julian
// day: ventinoveFebbraio1900 then, with giorno the day after. False for a
// serial number whose date is not between the years 1 and 9999.
struct Scomposto
{
    qint64 giorno = 0;
    qint64 parte = 0;
    bool ventinoveFebbraio1900 = false;
};
bool ScomponiSeriale(double seriale, SistemaDate sistema, qint64 passo, Scomposto &uscita);
// The serial number of a Julian day and the milliseconds into it.
double SerialeDi(qint64 giorno, qint64 millisecondi, SistemaDate sistema);

// The type a serial number in a cell of that format has: Data at midnight,
// DataOra otherwise, Ora for a format of times alone; Numero for a general
// format, or a date beyond the year 9999 or before the year 1.
TipoCella TipoDiSeriale(double seriale, GenereFormato genere, SistemaDate sistema);

// An ISO 8601 date or date and time (1985-03-12, 1985-03-12T10:20:30.5, a
// time zone ignored), as .ods and .xlsx write them, as a serial number.
bool SerialeDaIso(QStringView testo, SistemaDate sistema, double &seriale);
// An ISO 8601 duration of days, hours, minutes and seconds (PT12H30M00S,
// -P1DT2H) as days.
bool GiorniDaDurata(QStringView testo, double &giorni);
// The date, and the time when there is one, of a serial number of .ods, as
// office:date-value writes it; and a duration as office:time-value does.
QString DataIso(double seriale, bool conOra);
QString DurataIso(double giorni);

// Appends a cell's text as Foglio::Testo gives it.
void AggiungiTestoCella(const ContenutoFoglio &foglio, const Cella &cella, std::string &uscita);

} // namespace sorvelo
