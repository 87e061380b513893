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
#include <QtMath>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvelo {

namespace {

// A time left as a person reads it: "40 s", "3 min 20 s", "2 h 5 min".
QString Durata(double secondi)
{
    const qint64 s = qMax<qint64>(qRound64(secondi), 0);
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg(s % 3600 / 60);
}

bool ScritturaDiretta(const QString &nome)
{
    const QFileInfo info(nome);
    if (info.exists() && !info.isFile())
        return true;
#ifdef Q_OS_UNIX
    const QString percorso = info.absoluteFilePath();
    return percorso.startsWith(QStringLiteral("/dev/")) ||
           percorso.startsWith(QStringLiteral("/proc/"));
#else
    return false;
#endif
}

// Gives the file being written the mode and group of the one it replaces;
// what could not be kept, said in Italian. The file's other hard links, if it
// has any, keep the earlier content: a file replaced whole cannot keep them.
QStringList ComeIlPrecedente(QSaveFile &nuovo, const QString &nome)
{
    QStringList perso;
#ifdef Q_OS_UNIX
    struct stat prima;
    if (::stat(QFile::encodeName(nome).constData(), &prima) != 0 || !S_ISREG(prima.st_mode))
        return perso;
    const int fd = nuovo.handle();
    if (fd < 0)
        return perso;
    if (::fchmod(fd, prima.st_mode & 07777) != 0)
        perso << QStringLiteral("non si sono potuti mantenere i permessi del file");
    struct stat dopo;
    if (::fstat(fd, &dopo) == 0 && dopo.st_gid != prima.st_gid &&
        ::fchown(fd, uid_t(-1), prima.st_gid) != 0)
        perso << QStringLiteral("non si è potuto mantenere il gruppo del file");
    if (prima.st_nlink > 1)
        perso << QStringLiteral("il file aveva altri nomi (collegamenti fisici), che mantengono "
                                "il contenuto precedente");
#else
    Q_UNUSED(nuovo);
    Q_UNUSED(nome);
#endif
    return perso;
}

} // namespace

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
                                        .arg(nomeIngresso, ErroreDi(fileIngresso)));
        ingresso = &fileIngresso;
    }

    int stato = 0;
    const std::optional<ElencoComuni> elenco = CaricaCatalogo(ambiente, *argomenti, stato);
    if (!elenco)
        return stato;

    // A file is written beside its target and renamed into place only when
    // complete, so an interrupted run leaves an earlier file of that name as it
    // was. What exists and is not a file (a terminal, a pipe, a device), and a
    // name of a device or of a descriptor (/dev/stdout, /proc/self/fd/1, which
    // may lead to a file), is written directly: renaming a file over it would
    // replace what it leads to.
    const bool suFile = nomeUscita != u"-";
    const bool diretta = suFile && ScritturaDiretta(nomeUscita);
    // Interrupted, the run leaves no temporary file behind either.
    std::optional<RimozioneSuSegnale> rimozione;
    if (suFile && !diretta)
        rimozione.emplace();
    QSaveFile fileUscita(nomeUscita);
    QFile dispositivoUscita(nomeUscita);
    QFileDevice *aperta = diretta ? static_cast<QFileDevice *>(&dispositivoUscita) : &fileUscita;
    QIODevice *uscita = &ambiente.uscita;
    if (suFile) {
        // Appended to, not truncated: a descriptor's file is the caller's.
        if (!aperta->open(diretta ? QIODevice::WriteOnly | QIODevice::Append
                                  : QIODevice::WriteOnly))
            return Errore(
                ambiente,
                QStringLiteral("impossibile scrivere %1: %2").arg(nomeUscita, ErroreDi(*aperta)));
        uscita = aperta;
    }
    if (rimozione)
        rimozione->Sorveglia(fileUscita);

    Elenco lavoro(*elenco, ambiente.orologio.Oggi());
    QElapsedTimer orologio;
    orologio.start();
    if (ambiente.terminale) {
        // The share of the file read and the time left, where the input is
        // a file; the rows and their pace for a stream.
        const qint64 totale =
            fileIngresso.isOpen() && !fileIngresso.isSequential() ? fileIngresso.size() : -1;
        lavoro.avanzamento = [&, totale](qint64 righe, qint64 byte) {
            const double secondi = qMax<qint64>(orologio.elapsed(), 1) / 1000.0;
            QString riga = QStringLiteral("\r%1 righe").arg(righe);
            if (totale > 0 && byte > 0) {
                const double parte = qMin(1.0, double(byte) / double(totale));
                riga += QStringLiteral(", %1%, mancano circa %2")
                            .arg(qFloor(parte * 100))
                            .arg(Durata(secondi * (1 - parte) / parte));
            } else {
                riga += QStringLiteral(", %1 righe/s").arg(qRound64(double(righe) / secondi));
            }
            Scrivi(ambiente.errori, riga + QStringLiteral("\x1b[K"));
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
    // The new file takes the earlier one's mode and group.
    const QStringList perso =
        suFile && !diretta ? ComeIlPrecedente(fileUscita, nomeUscita) : QStringList();
    const bool chiusa = !suFile || (diretta ? dispositivoUscita.flush() : fileUscita.commit());
    if (!chiusa)
        return Errore(
            ambiente,
            QStringLiteral("impossibile scrivere %1: %2").arg(nomeUscita, ErroreDi(*aperta)));
    for (const QString &cosa : perso)
        Avviso(ambiente, QStringLiteral("%1: %2").arg(nomeUscita, cosa));
    Scrivi(ambiente.errori, QStringLiteral("righe lette: %1, calcolate: %2, con un motivo: %3\n")
                                .arg(riepilogo.lette)
                                .arg(riepilogo.calcolate)
                                .arg(riepilogo.conMotivo));
    // Years of two digits are read as the latest not after today: said, so
    // that a list of the old is not taken for one of the young unawares.
    if (riepilogo.anniDueCifre > 0)
        Scrivi(ambiente.errori,
               QStringLiteral("date di nascita con l'anno di due cifre: %1, lette come il più "
                              "recente non dopo oggi (%2)\n")
                   .arg(riepilogo.anniDueCifre)
                   .arg(riepilogo.primoAnno == riepilogo.ultimoAnno
                            ? QString::number(riepilogo.primoAnno)
                            : QStringLiteral("dal %1 al %2")
                                  .arg(riepilogo.primoAnno)
                                  .arg(riepilogo.ultimoAnno)));
    return riepilogo.conMotivo > 0 ? ConMotivi : Riuscito;
}

} // namespace sorvelo
