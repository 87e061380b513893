#pragma once

#include <QStringList>

namespace sorvelo {

struct AmbienteCf;

// The commands of sorvelo-cf, each given its arguments after the command's
// name; each returns the exit status.
int ComandoCalcola(const QStringList &parametri, AmbienteCf &ambiente);
int ComandoVerifica(const QStringList &parametri, AmbienteCf &ambiente);
int ComandoElenco(const QStringList &parametri, AmbienteCf &ambiente);
int ComandoCatalogo(const QStringList &parametri, AmbienteCf &ambiente);

} // namespace sorvelo
