/*
 * Shows the catalogue in use, replaces the user's update from an archive, or removes that update.
 * ComandoCatalogo picks the action from the first positional argument and checks the rest before
 * calling Mostra, Aggiorna or Ripristina. The last two work on the file at
 * ambiente.posti.aggiornamento, while Mostra only reads. Descrivi prints the same summary for the
 * catalogue shown and for one just written.
 */
#include "archiviocomuni.h"
#include "catalogoinuso.h"
#include "comandi.h"
#include "costruttorecatalogo.h"
#include "errorecatalogo.h"
#include "opzioni.h"
#include "programmacf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sorvelo {

namespace {

// Ends the messages of Aggiorna for an archive refused or a write that failed. The failed reading
// after the write goes without it, since by then the file has been written.
const QString NessunaModifica = QStringLiteral("il catalogo in uso non è cambiato");

// An invalid date stands for a catalogue without a data date and is worded as "non registrata".
QString Data(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy"))
                          : QStringLiteral("non registrata");
}

QString Origine(CatalogoInUso::Origine origine)
{
    switch (origine) {
    case CatalogoInUso::Origine::Aggiornamento:
        return QStringLiteral("aggiornamento dell'utente");
    case CatalogoInUso::Origine::Indicato:
        return QStringLiteral("indicato con --catalogo");
    case CatalogoInUso::Origine::Fornito:
        // Fornito leaves the switch for the return below, so the function has an answer for every
        // value.
        break;
    }
    return QStringLiteral("fornito con il programma");
}

// What a catalogue holds: its file, where it comes from, its data date and
// how many places.
void Descrivi(AmbienteCf &ambiente, const QString &percorso, CatalogoInUso::Origine origine,
              const ElencoComuni &elenco)
{
    // Rows in the second language are counted apart, so a municipality with two names counts once
    // in voci. The foreign states, province EE, are counted in voci and again in stati: one
    // Italian row, its second-language row and one state give voci 2, stati 1 and secondaLingua 1.
    qsizetype voci = 0;
    qsizetype stati = 0;
    qsizetype secondaLingua = 0;
    for (const Comune &comune : elenco.Tutti()) {
        if (comune.secondaLingua) {
            ++secondaLingua;
            continue;
        }
        ++voci;
        if (comune.provincia == u"EE")
            ++stati;
    }
    Scrivi(ambiente.uscita,
           QStringLiteral("Catalogo: %1\nOrigine: %2\nDati al: %3\n"
                          "Luoghi: %4 (comuni di ogni periodo e %5 stati esteri)\n"
                          "Nomi in seconda lingua: %6\n")
               .arg(QDir::toNativeSeparators(percorso), Origine(origine), Data(elenco.DataDati()))
               .arg(voci)
               .arg(stati)
               .arg(secondaLingua));
}

// sorvelo-cf catalogo: the catalogue in use, and an update that is there but
// is not.
int Mostra(AmbienteCf &ambiente, const Argomenti &argomenti)
{
    const CatalogoInUso inUso = argomenti.Catalogo(ambiente);
    // Optional so that the list can be assigned inside the try and still be used after it; every
    // path that leaves it empty returns from the catch.
    std::optional<ElencoComuni> elenco;
    try {
        elenco = LeggiCatalogo(ambiente, inUso);
    } catch (const ErroreCatalogo &e) {
        return Errore(ambiente, QStringLiteral("catalogo dei comuni non leggibile (%1): %2")
                                    .arg(QDir::toNativeSeparators(inUso.percorso), e.Testo()));
    }
    Descrivi(ambiente, inUso.percorso, inUso.origine, *elenco);
    const QString aggiornamento = QDir::toNativeSeparators(ambiente.posti.aggiornamento);
    // The two notes exclude each other: either the update could not be used, and guasto says why,
    // or it exists but the shipped catalogue was chosen over it for its newer data. Neither
    // changes the exit status, because a usable catalogue was shown.
    if (inUso.guasto)
        Scrivi(ambiente.uscita,
               QStringLiteral("L'aggiornamento dell'utente (%1) non si può usare: %2\n")
                   .arg(aggiornamento, inUso.guasto->Testo()));
    else if (inUso.origine == CatalogoInUso::Origine::Fornito &&
             QFileInfo::exists(ambiente.posti.aggiornamento))
        Scrivi(ambiente.uscita, QStringLiteral("L'aggiornamento dell'utente (%1) ha dati al %2, "
                                               "più vecchi di questi: non si usa.\n")
                                    .arg(aggiornamento, Data(inUso.dataScartato)));
    return 0;
}

// sorvelo-cf catalogo aggiorna FILE: the user's catalogue built from an
// archive of the municipalities, checked whole before anything is written.
int Aggiorna(AmbienteCf &ambiente, const QString &file)
{
    const QString destinazione = ambiente.posti.aggiornamento;
    if (destinazione.isEmpty())
        return Errore(ambiente, QStringLiteral("non c'è una cartella dei dati dell'utente in cui "
                                               "scrivere il catalogo"));
    // The archive is read before the catalogue in use is looked at and before the destination
    // folder is created, so a bad archive leaves the disk as it was.
    ArchivioComuni archivio;
    if (!archivio.Leggi(file))
        return Errore(ambiente, QStringLiteral("%1; %2").arg(archivio.Errore(), NessunaModifica));

    // Not older than the data in use: an update never goes back in time. A
    // catalogue in use that cannot be read says nothing against the archive.
    // It is closed again before the update is written: Windows replaces no
    // file that is open.
    QDate dataInUso;
    {
        // Chosen from the known locations alone: ComandoCatalogo has already refused --catalogo
        // for this action.
        const CatalogoInUso inUso = CatalogoInUso::Scegli(ambiente.posti);
        try {
            // If this throws, dataInUso stays invalid and the date test below is passed over.
            dataInUso = LeggiCatalogo(ambiente, inUso).DataDati();
        } catch (const ErroreCatalogo &) {
        }
    }
    // The comparison is strict, so an archive of the same day as the data in use is accepted and
    // can rebuild the catalogue.
    if (dataInUso.isValid() && archivio.DataAggiornamento() < dataInUso)
        return Errore(ambiente,
                      QStringLiteral("%1 ha dati al %2, più vecchi di quelli del "
                                     "catalogo in uso (%3); %4")
                          .arg(QDir::toNativeSeparators(file), Data(archivio.DataAggiornamento()),
                               Data(dataInUso), NessunaModifica));

    // Stays empty when mkpath fails, because the || then skips ScriviDaArchivio; the message below
    // leaves out the colon and detail in that case.
    QString errore;
    if (!QDir().mkpath(QFileInfo(destinazione).absolutePath()) ||
        !CostruttoreCatalogo::ScriviDaArchivio(destinazione, archivio, errore))
        return Errore(ambiente,
                      QStringLiteral("non si può scrivere %1%2; %3")
                          .arg(QDir::toNativeSeparators(destinazione),
                               errore.isEmpty() ? QString() : QStringLiteral(": ") + errore,
                               NessunaModifica));
    try {
        Scrivi(ambiente.uscita, QStringLiteral("Catalogo aggiornato.\n"));
        // The summary comes from the file read back, not from the archive in memory, so it also
        // shows that the written catalogue can be loaded.
        Descrivi(ambiente, destinazione, CatalogoInUso::Origine::Aggiornamento,
                 ambiente.caricaCatalogo(destinazione));
    } catch (const ErroreCatalogo &e) {
        return Errore(ambiente, QStringLiteral("il catalogo scritto non si legge (%1): %2")
                                    .arg(QDir::toNativeSeparators(destinazione), e.Testo()));
    }
    return 0;
}

// sorvelo-cf catalogo ripristina: back to the shipped catalogue.
int Ripristina(AmbienteCf &ambiente)
{
    const QString aggiornamento = ambiente.posti.aggiornamento;
    // Having nothing to remove counts as success, so the command can be repeated without an error.
    if (aggiornamento.isEmpty() || !QFileInfo::exists(aggiornamento)) {
        Scrivi(ambiente.uscita,
               QStringLiteral("Non c'è un aggiornamento da togliere: si usa già il "
                              "catalogo fornito con il programma.\n"));
        return 0;
    }
    // The database goes first: if it cannot be removed, the function returns with its side files
    // still beside it, which SQLite may need to read it. Once it is gone they must go too, or
    // SQLite could take them for those of a later catalogue under the same name. Their own removal
    // is not checked, since usually they are not there.
    if (!QFile::remove(aggiornamento))
        return Errore(
            ambiente,
            QStringLiteral("non si può togliere %1").arg(QDir::toNativeSeparators(aggiornamento)));
    // What SQLite may have left beside it.
    for (const char *coda : {"-journal", "-wal", "-shm"})
        QFile::remove(aggiornamento + QLatin1String(coda));
    Scrivi(ambiente.uscita, QStringLiteral("Aggiornamento tolto: si usa di nuovo il catalogo "
                                           "fornito con il programma.\n"));
    return 0;
}

} // namespace

int ComandoCatalogo(const QStringList &parametri, AmbienteCf &ambiente)
{
    QString problema;
    const auto argomenti = DividiArgomenti(parametri, {"--catalogo"}, {}, problema);
    if (!argomenti)
        return Errore(ambiente, problema);
    const QStringList &p = argomenti->posizionali;
    // value(0) gives an empty text when there is no positional argument, and that means showing
    // the catalogue.
    const QString azione = p.value(0);
    const bool indicato = argomenti->valori.contains(QStringLiteral("--catalogo"));
    if (azione.isEmpty())
        return Mostra(ambiente, *argomenti);
    if (azione != u"aggiorna" && azione != u"ripristina")
        return Errore(ambiente,
                      QStringLiteral("azione sconosciuta: %1 (aggiorna o ripristina)").arg(azione));
    // Tested after the action's name, so the message can only name aggiorna or ripristina. When
    // the catalogue is merely shown, --catalogo is allowed and Mostra has returned before this
    // point.
    if (indicato)
        return Errore(ambiente,
                      QStringLiteral("catalogo %1 cambia il catalogo dell'utente: --catalogo non "
                                     "vale qui")
                          .arg(azione));
    // ripristina takes nothing after its name, whereas aggiorna, handled below, needs exactly one
    // file. In both cases the first argument too many is the one reported: p[1] here, p[2] there.
    if (azione == u"ripristina") {
        if (p.size() > 1)
            return Errore(ambiente, QStringLiteral("argomento inatteso: %1").arg(p[1]));
        return Ripristina(ambiente);
    }
    if (p.size() < 2)
        return Errore(ambiente, QStringLiteral("manca il file dell'archivio dei comuni"));
    if (p.size() > 2)
        return Errore(ambiente, QStringLiteral("argomento inatteso: %1").arg(p[2]));
    return Aggiorna(ambiente, p[1]);
}

} // namespace sorvelo
