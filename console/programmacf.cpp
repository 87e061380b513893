/*
 * Picks a command from the first argument, hands the remaining ones to its function and turns the
 * outcome into an exit status. EseguiCf runs Comando first and settles standard output only
 * afterwards, since writes may stay buffered until then. An error status from Comando is passed on
 * unchanged; any other becomes an error when the output could not be written.
 */
#include "programmacf.h"

#include "appinfo.h"
#include "comandi.h"
#include "ingressostandard.h"
#include "opzioni.h"
#include "versione.h"

#include <QFileDevice>
#include <QIODevice>

namespace sorvelo {

namespace {

int Comando(const QStringList &argomenti, AmbienteCf &ambiente);

// Writes out what standard output still holds: whether every write to it,
// this last one included, went through.
bool UscitaScritta(QIODevice &uscita)
{
    // Flushed before error() is read, so that a failure of the last write shows there too; a
    // device that is no file is judged by the flush alone.
    const bool svuotata = Svuota(uscita);
    auto *file = qobject_cast<QFileDevice *>(&uscita);
    return svuotata && (!file || file->error() == QFileDevice::NoError);
}

} // namespace

int EseguiCf(const QStringList &argomenti, AmbienteCf &ambiente)
{
    const int stato = Comando(argomenti, ambiente);
    // A run that failed has said why already.
    if (stato == ErroreCf)
        return stato;
    // For this type Tentata() alone decides, and UscitaScritta is not reached.
    if (const auto *chiusa = dynamic_cast<const UscitaChiusa *>(&ambiente.uscita))
        return chiusa->Tentata() ? Errore(ambiente, chiusa->errorString()) : stato;
    if (!UscitaScritta(ambiente.uscita))
        return Errore(ambiente, QStringLiteral("scrittura non riuscita sullo standard output: %1")
                                    .arg(ErroreDi(ambiente.uscita)));
    return stato;
}

namespace {

int Comando(const QStringList &argomenti, AmbienteCf &ambiente)
{
    // With no arguments value(0) gives an empty string, which ends at the missing-command message
    // below.
    const QString comando = argomenti.value(0);
    if (comando == u"-h" || comando == u"--help" || comando == u"aiuto") {
        Scrivi(ambiente.uscita, std::string_view(AiutoCf));
        return Riuscito;
    }
    if (comando == u"--version") {
        Scrivi(ambiente.uscita, QStringLiteral("sorvelo-cf (%1) %2\n")
                                    .arg(QString::fromUtf8(AppInfo::Titolo), TestoVersione()));
        return Riuscito;
    }
    const QStringList resto = argomenti.mid(1);
    // Looked for before the command splits its options, so help wins even after "--": "calcola --
    // -h" prints it.
    if (resto.contains(QStringLiteral("--help")) || resto.contains(QStringLiteral("-h"))) {
        Scrivi(ambiente.uscita, std::string_view(AiutoCf));
        return Riuscito;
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
    return ErroreCf;
}

} // namespace

} // namespace sorvelo
