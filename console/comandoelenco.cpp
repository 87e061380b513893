#include "comandi.h"

#include "elenco.h"
#include "foglio.h"
#include "opzioni.h"
#include "orologio.h"
#include "programmacf.h"
#include "rimozionesusegnale.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvelo {

namespace {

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

    // A workbook is told by its content, whatever the file's name: read
    // whole, its first sheet is the list, written back as a workbook of the
    // same kind.
    std::optional<Foglio> foglio;
    if (fileIngresso.isOpen() && InizioDiCartella(fileIngresso.peek(4))) {
        foglio.emplace();
        if (!foglio->Leggi(fileIngresso))
            return Errore(
                ambiente,
                QStringLiteral("impossibile leggere %1: %2").arg(nomeIngresso, foglio->Errore()));
        if (foglio->AltriFogli() > 0)
            Avviso(ambiente, QStringLiteral("%1: si legge solo il primo foglio, \"%2\"; gli altri "
                                            "(%3) non sono nel risultato")
                                 .arg(nomeIngresso, foglio->Nome())
                                 .arg(foglio->AltriFogli()));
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
        const qint64 totale = foglio ? foglio->Righe()
                              : fileIngresso.isOpen() && !fileIngresso.isSequential()
                                  ? fileIngresso.size()
                                  : -1;
        lavoro.avanzamento = [&, totale](qint64 righe, qint64 byte) {
            const QString riga =
                u'\r' + AvanzamentoInBreve(righe, byte, totale, orologio.elapsed());
            Scrivi(ambiente.errori, riga + QStringLiteral("\x1b[K"));
        };
    }
    RiepilogoElenco riepilogo;
    QString motivo;
    const bool riuscito = foglio ? lavoro.Esegui(*foglio, *uscita, riepilogo, motivo)
                                 : lavoro.Esegui(*ingresso, *uscita, riepilogo, motivo);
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
    Scrivi(ambiente.errori, RigheInBreve(riepilogo) + u'\n');
    if (const QString anni = AnniDueCifreInBreve(riepilogo); !anni.isEmpty())
        Scrivi(ambiente.errori, anni + u'\n');
    return riepilogo.conMotivo > 0 ? ConMotivi : Riuscito;
}

} // namespace sorvelo
