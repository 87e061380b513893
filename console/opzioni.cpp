/*
 * Holds what the commands of the program share: the help text, the splitting of the arguments,
 * writing with its result checked, messages with their exit state, and the loading of the
 * catalogue. DividiArgomenti turns the command line into an Argomenti, whose Catalogo() picks the
 * catalogue that CaricaCatalogo then loads. Failures end in Errore or Motivo, which write one line
 * to the error stream and return the state to exit with; system errors pass through InItaliano
 * first.
 */
#include "opzioni.h"

#include "errorecatalogo.h"
#include "programmacf.h"

#include <QDir>
#include <QFileDevice>
#include <QHash>
#include <QIODevice>

namespace sorvelo {

// Written by hand and not derived from the option lists given to DividiArgomenti, so a new
// command, option or exit state has to be added here too.
const char AiutoCf[] =
    "Uso: sorvelo-cf COMANDO [OPZIONI]\n"
    "\n"
    "Calcola e verifica il codice fiscale, anche per elenchi di persone.\n"
    "\n"
    "Comandi:\n"
    "  calcola --cognome C --nome N --data D --sesso M|F --luogo L [--provincia PP]\n"
    "      Stampa il codice fiscale della persona. D si scrive gg/mm/aaaa o aaaa-mm-gg;\n"
    "      L è il nome del comune o dello stato valido alla data di nascita, o il suo\n"
    "      codice catastale; --provincia sceglie tra comuni con lo stesso nome.\n"
    "  verifica [--json] [CODICE...]\n"
    "      Verifica i codici dati, o quelli dello standard input, uno per riga.\n"
    "  elenco [--output USCITA] [INGRESSO]\n"
    "      Legge un elenco di persone, un CSV o il primo foglio di una cartella\n"
    "      .xlsx o .ods (colonne cognome, nome, data_nascita, sesso, luogo, e se\n"
    "      ci sono provincia e codice_fiscale), e lo riscrive nella stessa forma\n"
    "      con le colonne codice_fiscale ed esito.\n"
    "  catalogo\n"
    "      Mostra il catalogo dei comuni in uso: il file, da dove viene, la data\n"
    "      dei dati e quanti luoghi contiene.\n"
    "  catalogo aggiorna ARCHIVIO\n"
    "      Aggiorna il catalogo dall'archivio storico dei comuni di ANPR (il file\n"
    "      CSV come lo pubblica il Ministero dell'Interno), se i suoi dati non\n"
    "      sono più vecchi di quelli in uso; da allora lo usano sorvelo-cf e la\n"
    "      finestra. Un file non valido non cambia nulla.\n"
    "  catalogo ripristina\n"
    "      Toglie l'aggiornamento: si torna al catalogo fornito con il programma.\n"
    "\n"
    "Opzioni:\n"
    "  --catalogo FILE  il catalogo dei comuni da usare invece di quello in uso\n"
    "  -h, --help       mostra questo aiuto\n"
    "  --version        mostra la versione\n"
    "\n"
    "\"-\" come INGRESSO o USCITA indica lo standard input o lo standard output.\n"
    "\n"
    "Stato di uscita:\n"
    "  0  tutto calcolato, ogni codice valido, ogni riga calcolata o corrispondente\n"
    "  1  qualche persona o riga con un motivo, o qualche codice non valido\n"
    "  2  un errore: un'opzione, il catalogo, un file, una scrittura non riuscita\n"
    "Motivi ed errori vanno sullo standard error.\n";

CatalogoInUso Argomenti::Catalogo(const AmbienteCf &ambiente) const
{
    // A file named by the user wins and is not checked here: if it cannot be read, CaricaCatalogo
    // reports it, with no fallback to another catalogue.
    const auto indicato = valori.constFind(QStringLiteral("--catalogo"));
    if (indicato != valori.cend())
        return {.percorso = *indicato, .origine = CatalogoInUso::Origine::Indicato};
    return CatalogoInUso::Scegli(ambiente.posti);
}

// Sorts the arguments in one pass into positional ones, options with a value and switches;
// conValore and senzaValore hold the full names, dashes included. At the first argument that does
// not fit it stops, explains it in problema and returns nothing; on success problema is left
// untouched.
std::optional<Argomenti> DividiArgomenti(const QStringList &argomenti, const QStringList &conValore,
                                         const QStringList &senzaValore, QString &problema)
{
    Argomenti risultato;
    bool opzioni = true;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString &a = argomenti[i];
        // A lone "-" stands for a standard stream, so it is positional although it starts with a
        // dash. After "--" everything is, so a file named "-x" can still be given.
        if (!opzioni || a == u"-" || !a.startsWith(u'-')) {
            risultato.posizionali << a;
            continue;
        }
        if (a == u"--") {
            opzioni = false;
            continue;
        }
        QString nome = a;
        std::optional<QString> valore;
        const qsizetype uguale = a.indexOf(u'=');
        // Only the first "=" divides: "--output=a=b.csv" gives the name "--output" and the value
        // "a=b.csv". With "--output=" the value is empty but present, so the next argument is not
        // taken for it.
        if (a.startsWith(u"--") && uguale > 0) {
            nome = a.left(uguale);
            valore = a.mid(uguale + 1);
        }
        if (conValore.contains(nome)) {
            if (!valore) {
                if (i + 1 >= argomenti.size()) {
                    problema = QStringLiteral("manca il valore di %1").arg(nome);
                    return std::nullopt;
                }
                // The next argument is taken whatever it looks like, so "--output -" works, and
                // "--cognome --nome" makes "--nome" the surname. Advancing i keeps the loop from
                // reading the value again as an argument.
                valore = argomenti[++i];
            }
            risultato.valori.insert(nome, *valore);
        } else if (senzaValore.contains(nome) && !valore) {
            risultato.interruttori << nome;
        } else {
            // A switch given a value, such as "--json=1", ends here too, and the message shows the
            // argument as it was typed.
            problema = QStringLiteral("opzione sconosciuta: %1").arg(a);
            return std::nullopt;
        }
    }
    return risultato;
}

// True only if the device took every byte; a short write counts as a failure like -1. A buffered
// file may still hold the bytes, so their arrival is known only after Svuota.
bool Scrivi(QIODevice &dispositivo, std::string_view byte)
{
    return dispositivo.write(byte.data(), qint64(byte.size())) == qint64(byte.size());
}

bool Scrivi(QIODevice &dispositivo, const QString &testo)
{
    const QByteArray utf8 = testo.toUtf8();
    return Scrivi(dispositivo, std::string_view(utf8.constData(), size_t(utf8.size())));
}

bool Svuota(QIODevice &dispositivo)
{
    // QIODevice itself has no flush, only file devices do. The others used for output here,
    // UscitaChiusa and ConsoleWindows, are unbuffered, so there is nothing to push out and the
    // answer is true.
    auto *file = qobject_cast<QFileDevice *>(&dispositivo);
    return !file || file->flush();
}

void Avviso(AmbienteCf &ambiente, const QString &messaggio)
{
    // The result is ignored: if the error stream itself fails, there is nowhere left to report it.
    Scrivi(ambiente.errori, QStringLiteral("sorvelo-cf: %1\n").arg(messaggio));
}

// Returns the state so that a command can report and end in one statement; Motivo does the same
// and differs only in the state.
int Errore(AmbienteCf &ambiente, const QString &messaggio)
{
    Avviso(ambiente, messaggio);
    return ErroreCf;
}

int Motivo(AmbienteCf &ambiente, const QString &messaggio)
{
    Avviso(ambiente, messaggio);
    return ConMotivi;
}

// The whole text must match an entry, so a message with a path or a number added to it stays in
// the system's words.
QString InItaliano(const QString &erroreDiSistema)
{
    // The system's words in the C locale (glibc's), and Qt's own where it
    // has them; anything else is passed on as it is.
    static const QHash<QString, QString> Italiano{
        {QStringLiteral("No such file or directory"),
         QStringLiteral("file o cartella inesistente")},
        {QStringLiteral("Permission denied"), QStringLiteral("permesso negato")},
        {QStringLiteral("Operation not permitted"), QStringLiteral("operazione non permessa")},
        {QStringLiteral("Is a directory"), QStringLiteral("è una cartella")},
        {QStringLiteral("Not a directory"), QStringLiteral("non è una cartella")},
        {QStringLiteral("No space left on device"),
         QStringLiteral("spazio esaurito sul dispositivo")},
        {QStringLiteral("Disk quota exceeded"), QStringLiteral("quota del disco superata")},
        {QStringLiteral("File too large"), QStringLiteral("file troppo grande")},
        {QStringLiteral("Read-only file system"), QStringLiteral("file system di sola lettura")},
        {QStringLiteral("Input/output error"), QStringLiteral("errore di ingresso/uscita")},
        {QStringLiteral("Bad file descriptor"),
         QStringLiteral("descrittore di file non valido (flusso chiuso)")},
        {QStringLiteral("Broken pipe"), QStringLiteral("pipe interrotta")},
        {QStringLiteral("File name too long"), QStringLiteral("nome del file troppo lungo")},
        {QStringLiteral("Too many levels of symbolic links"),
         QStringLiteral("troppi livelli di collegamenti simbolici")},
        {QStringLiteral("Device or resource busy"),
         QStringLiteral("dispositivo o risorsa occupati")},
        {QStringLiteral("Text file busy"), QStringLiteral("file in uso")},
        {QStringLiteral("Too many open files"), QStringLiteral("troppi file aperti")},
        {QStringLiteral("No such device or address"),
         QStringLiteral("dispositivo o indirizzo inesistente")},
        {QStringLiteral("Unknown error"), QStringLiteral("errore sconosciuto")},
        {QStringLiteral("No file engine available or does not support UnMapExtension"),
         QStringLiteral("operazione non disponibile")},
    };
    return Italiano.value(erroreDiSistema, erroreDiSistema);
}

// To be asked right after the failure, since a device keeps only its latest error text.
QString ErroreDi(const QIODevice &dispositivo)
{
    return InItaliano(dispositivo.errorString());
}

// What inUso already holds open is read as it is; otherwise the path goes to the loader in
// ambiente, which main sets to ElencoComuni::Carica. Errors are left to the caller.
ElencoComuni LeggiCatalogo(AmbienteCf &ambiente, const CatalogoInUso &inUso)
{
    if (inUso.aperto)
        return ElencoComuni::Leggi(*inUso.aperto);
    return ambiente.caricaCatalogo(inUso.percorso);
}

std::optional<ElencoComuni> CaricaCatalogo(AmbienteCf &ambiente, const Argomenti &argomenti,
                                           int &stato)
{
    const CatalogoInUso inUso = argomenti.Catalogo(ambiente);
    // A damaged update does not stop the run: the user is warned, and inUso already names the
    // catalogue to use instead.
    if (inUso.guasto)
        Avviso(ambiente, QStringLiteral("il catalogo dei comuni aggiornato (%1) non si può usare, "
                                        "si usa quello fornito con il programma: %2")
                             .arg(QDir::toNativeSeparators(ambiente.posti.aggiornamento),
                                  inUso.guasto->Testo()));
    const QString &percorso = inUso.percorso;
    try {
        return LeggiCatalogo(ambiente, inUso);
    } catch (const ErroreCatalogo &e) {
        // stato is written only on this path, so the caller should read it only when no catalogue
        // comes back. Both texts go into one arg call, so a "%2" inside the path is not replaced
        // by the error.
        stato = Errore(
            ambiente,
            QStringLiteral("catalogo dei comuni non leggibile (%1): %2").arg(percorso, e.Testo()));
        return std::nullopt;
    }
}

} // namespace sorvelo
