#include "programmacf.h"

#include "appinfo.h"
#include "comandi.h"
#include "opzioni.h"
#include "versione.h"

#include <QIODevice>

namespace sorvelo {

int EseguiCf(const QStringList &argomenti, AmbienteCf &ambiente)
{
    const QString comando = argomenti.value(0);
    if (comando == u"-h" || comando == u"--help" || comando == u"aiuto") {
        ambiente.uscita.write(AiutoCf);
        return 0;
    }
    if (comando == u"--version") {
        Scrivi(ambiente.uscita, QStringLiteral("sorvelo-cf (%1) %2\n")
                                    .arg(QString::fromUtf8(AppInfo::Titolo), TestoVersione()));
        return 0;
    }
    const QStringList resto = argomenti.mid(1);
    if (resto.contains(QStringLiteral("--help")) || resto.contains(QStringLiteral("-h"))) {
        ambiente.uscita.write(AiutoCf);
        return 0;
    }
    if (comando == u"calcola")
        return ComandoCalcola(resto, ambiente);
    if (comando == u"verifica")
        return ComandoVerifica(resto, ambiente);
    if (comando == u"elenco")
        return ComandoElenco(resto, ambiente);
    if (comando == u"catalogo")
        return ComandoCatalogo(resto, ambiente);
    if (comando.isEmpty())
        Errore(ambiente, QStringLiteral("manca il comando (calcola, verifica, elenco o catalogo)"));
    else
        Errore(ambiente, QStringLiteral("comando sconosciuto: %1").arg(comando));
    Scrivi(ambiente.errori, QStringLiteral("Per l'aiuto: sorvelo-cf --help\n"));
    return 1;
}

} // namespace sorvelo
