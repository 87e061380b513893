#include "comandi.h"

#include "elenco.h"
#include "opzioni.h"
#include "orologio.h"
#include "programmacf.h"
#include "rimozionesusegnale.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace sorvelo {

int ComandoElenco(const QStringList &parametri, AmbienteCf &ambiente)
{
    QString problema;
    const auto argomenti = DividiArgomenti(parametri, {"--output", "--catalogo"}, {}, problema);
    if (!argomenti)
        return Errore(ambiente, problema);
    if (argomenti->posizionali.size() > 1)
        return Errore(
            ambiente,
            QStringLiteral("un solo file di ingresso, non %1").arg(argomenti->posizionali.size()));
    const QString nomeIngresso = argomenti->posizionali.value(0, QStringLiteral("-"));
    const QString nomeUscita = argomenti->valori.value(QStringLiteral("--output"), "-");

    QFile fileIngresso(nomeIngresso);
    QIODevice *ingresso = &ambiente.ingresso;
    if (nomeIngresso != u"-") {
        if (!fileIngresso.open(QIODevice::ReadOnly))
            return Errore(ambiente, QStringLiteral("impossibile leggere %1: %2")
                                        .arg(nomeIngresso, fileIngresso.errorString()));
        ingresso = &fileIngresso;
    }

    int stato = 0;
    const std::optional<ElencoComuni> elenco = CaricaCatalogo(ambiente, *argomenti, stato);
    if (!elenco)
        return stato;

    // A file is written beside its target and renamed into place only when
    // complete, so an interrupted run leaves an earlier file of that name as it
    // was. What exists and is not a file (a terminal, a pipe, a device) is
    // written directly: renaming a file over it would replace it.
    const bool suFile = nomeUscita != u"-";
    const bool diretta = suFile && QFileInfo::exists(nomeUscita) && !QFileInfo(nomeUscita).isFile();
    // Interrupted, the run leaves no temporary file behind either.
    std::optional<RimozioneSuSegnale> rimozione;
    if (suFile && !diretta)
        rimozione.emplace();
    QSaveFile fileUscita(nomeUscita);
    QFile dispositivoUscita(nomeUscita);
    QFileDevice *aperta = diretta ? static_cast<QFileDevice *>(&dispositivoUscita) : &fileUscita;
    QIODevice *uscita = &ambiente.uscita;
    if (suFile) {
        if (!aperta->open(QIODevice::WriteOnly))
            return Errore(ambiente, QStringLiteral("impossibile scrivere %1: %2")
                                        .arg(nomeUscita, aperta->errorString()));
        uscita = aperta;
    }
    if (rimozione)
        rimozione->Sorveglia(fileUscita);

    Elenco lavoro(*elenco, ambiente.orologio.Oggi());
    QElapsedTimer orologio;
    orologio.start();
    if (ambiente.terminale) {
        lavoro.avanzamento = [&](qint64 righe) {
            const double secondi = qMax<qint64>(orologio.elapsed(), 1) / 1000.0;
            Scrivi(ambiente.errori, QStringLiteral("\r%1 righe, %2 righe/s ")
                                        .arg(righe)
                                        .arg(qRound64(double(righe) / secondi)));
        };
    }
    RiepilogoElenco riepilogo;
    QString motivo;
    const bool riuscito = lavoro.Esegui(*ingresso, *uscita, riepilogo, motivo);
    fileIngresso.close();
    if (ambiente.terminale)
        Scrivi(ambiente.errori, QStringLiteral("\r\x1b[K"));
    if (!riuscito) {
        if (suFile && !diretta)
            fileUscita.cancelWriting();
        return Errore(ambiente, motivo);
    }
    if (rimozione)
        rimozione->Trattieni();
    const bool chiusa = !suFile || (diretta ? dispositivoUscita.flush() : fileUscita.commit());
    if (!chiusa)
        return Errore(
            ambiente,
            QStringLiteral("impossibile scrivere %1: %2").arg(nomeUscita, aperta->errorString()));
    Scrivi(ambiente.errori, QStringLiteral("righe lette: %1, calcolate: %2, con un motivo: %3\n")
                                .arg(riepilogo.lette)
                                .arg(riepilogo.calcolate)
                                .arg(riepilogo.conMotivo));
    return riepilogo.conMotivo > 0 ? 3 : 0;
}

} // namespace sorvelo
