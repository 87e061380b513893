#include "codicefiscale.h"

#include "motore.h"

namespace sorvelo {

QString CalcoloCodFis(QString Cognome, QString Nome, const QDate &DataNascita, const QString &Sesso,
                      const QString &Provincia)
{
    // Without a calendar date there is no year, month or day to write.
    if (!DataNascita.isValid())
        return {};

    using namespace motore;
    char anagrafica[11];
    ScriviAnagrafica(Vista(Cognome), Vista(Nome), DaData(DataNascita),
                     LeggiSesso(Vista(Sesso)) == Sesso::Femminile, anagrafica);
    QString codice;
    codice.reserve(12 + Provincia.size());
    codice += QLatin1StringView(anagrafica, 11);
    codice += Provincia;
    codice += QLatin1Char(CarattereControllo(Vista(codice)));
    return codice;
}

} // namespace sorvelo
