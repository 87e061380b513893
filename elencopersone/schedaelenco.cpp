/*
 * Carries one list of persons from opening to saving, with no window of its own. Apri tells a
 * workbook from a CSV and fills the preview; Elabora checks the columns, makes the output file and
 * starts a thread that fills an Esito; terminata, queued back to this object's thread, takes the
 * Esito over and emits Terminata; Salva then renames or copies the output to its place. A non-null
 * thread_ means a run is under way, and Apri, Elabora and Salva refuse until it is null again.
 * RigheConMotivo shows the rows with a reason that the run collected.
 */
#include "schedaelenco.h"

#include "foglio.h"
#include "lettorecsv.h"
#include "opzioni.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>

#include <filesystem>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace sorvelo {

namespace {

// The reasons' kinds as the summary names them, in TipoMotivo's order.
const char *const NomiTipiMotivo[NumeroTipiMotivo] = {
    "cognome", "nome", "data di nascita", "sesso", "luogo", "codice fiscale", "riga"};

// The mode a new file gets: read and write for all, less the umask.
QFileDevice::Permissions PermessiNuovoFile()
{
    QFileDevice::Permissions permessi = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadUser | QFileDevice::WriteUser;
#ifdef Q_OS_UNIX
    // umask cannot be read without being set, so it is set to 0 and the old value put back at
    // once.
    const mode_t maschera = ::umask(0);
    ::umask(maschera);
    // Each bit set in the mask takes a permission away: a mask of 022 leaves read and write to the
    // owner and read to group and others, that is 0644.
    if (!(maschera & S_IRGRP))
        permessi |= QFileDevice::ReadGroup;
    if (!(maschera & S_IWGRP))
        permessi |= QFileDevice::WriteGroup;
    if (!(maschera & S_IROTH))
        permessi |= QFileDevice::ReadOther;
    if (!(maschera & S_IWOTH))
        permessi |= QFileDevice::WriteOther;
#endif
    return permessi;
}

} // namespace

void RigheConMotivo::Imposta(const QStringList &intestazione, std::vector<RigaConMotivo> righe)
{
    beginResetModel();
    intestazione_ = intestazione;
    righe_ = std::move(righe);
    valori_ = int(intestazione_.size());
    // The table is as wide as its widest row, not as its header: a header of 5 and a row of 7
    // values give valori_ 7, so 9 columns with the line number and the reason. It is counted
    // inside the reset because columnCount depends on it.
    for (const RigaConMotivo &r : righe_)
        valori_ = std::max(valori_, int(r.valori.size()));
    endResetModel();
}

QString RigheConMotivo::intestazioneValore(int i) const
{
    // value() gives an empty string past the header's end, so a value beyond it, or under a blank
    // heading, gets a numbered name: index 6 becomes "colonna 7".
    const QString nome = intestazione_.value(i).trimmed();
    return nome.isEmpty() ? QStringLiteral("colonna %1").arg(i + 1) : nome;
}

QString RigheConMotivo::TestoRiga(int i) const
{
    const RigaConMotivo &r = Riga(i);
    QStringList righe{QStringLiteral("Riga %1").arg(r.riga)};
    // Goes over the row's own values and not up to valori_, so a short row gets no empty lines at
    // its end.
    for (int v = 0; v < r.valori.size(); ++v)
        righe << QStringLiteral("%1: %2").arg(intestazioneValore(v), r.valori.at(v));
    righe << QStringLiteral("Motivo: %1").arg(r.motivo);
    return righe.join(u'\n');
}

int RigheConMotivo::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children: zero under any valid parent, as the model's views expect.
    return parent.isValid() ? 0 : int(righe_.size());
}

int RigheConMotivo::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : valori_ + 2;
}

// Column 0 is the line in the input, columns 1 to valori_ are the values and valori_ + 1 is the
// reason; headerData must keep the same layout.
QVariant RigheConMotivo::data(const QModelIndex &indice, int ruolo) const
{
    if (ruolo != Qt::DisplayRole || !indice.isValid())
        return {};
    const RigaConMotivo &r = Riga(indice.row());
    if (indice.column() == 0)
        return r.riga;
    if (indice.column() == valori_ + 1)
        return r.motivo;
    // The 1 taken off is the line number's column. A row shorter than the widest shows empty cells
    // here, since value() accepts an index past the end.
    return r.valori.value(indice.column() - 1);
}

QVariant RigheConMotivo::headerData(int sezione, Qt::Orientation verso, int ruolo) const
{
    if (ruolo != Qt::DisplayRole || verso != Qt::Horizontal)
        return QAbstractTableModel::headerData(sezione, verso, ruolo);
    if (sezione == 0)
        return QStringLiteral("Riga");
    if (sezione == valori_ + 1)
        return QStringLiteral("Motivo");
    return intestazioneValore(sezione - 1);
}

SchedaElenco::FileRisultato::~FileRisultato()
{
    // Once Salva has renamed the file away, the old name is no longer this object's to delete;
    // tenuto records that.
    if (!tenuto)
        QFile::remove(nome);
}

SchedaElenco::SchedaElenco(const ElencoComuni &luoghi, const QDate &oggi, QObject *parent)
    : QObject(parent)
    , luoghi_(luoghi)
    , oggi_(oggi)
{
}

SchedaElenco::~SchedaElenco()
{
    // A run under way is stopped and waited for: it writes into members.
    if (thread_) {
        Ferma();
        // The run reaches ferma_, luoghi_ and oggi_ through this, so no member may go before it
        // ends. The thread is deleted here because a terminata still queued is dropped with the
        // object.
        thread_->wait();
        delete thread_;
    }
}

bool SchedaElenco::Apri(const QString &percorso)
{
    if (thread_) {
        errore_ =
            QStringLiteral("Un'elaborazione è in corso: fermala prima di aprire un altro elenco.");
        return false;
    }
    // Everything about the previous list is cleared before the new one is tried, so a failed
    // opening leaves no old preview, summary or result behind.
    anteprima_ = AnteprimaElenco();
    anteprima_.percorso = percorso;
    aperto_ = false;
    colonne_ = ColonneElenco();
    riuscita_ = false;
    riepilogo_ = RiepilogoElenco();
    motivi_.Imposta({}, {});
    // This also deletes the previous run's output file if it was never saved.
    risultato_.reset();
    foglio_.reset();
    salvato_.clear();
    errore_.clear();

    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        errore_ = QStringLiteral("Impossibile leggere %1: %2")
                      .arg(QDir::toNativeSeparators(percorso), ErroreDi(file));
        return false;
    }
    // The first four bytes decide, not the extension: a workbook named .csv is still read as a
    // workbook. The file is then closed, because apriFoglio and apriCsv read it again from its
    // path.
    anteprima_.tipo = InizioDiCartella(file.peek(4)) ? TipoFileElenco::Foglio : TipoFileElenco::Csv;
    file.close();
    aperto_ = anteprima_.tipo == TipoFileElenco::Foglio ? apriFoglio() : apriCsv();
    // The user's choice starts from the recognised columns; ScegliColonna changes colonne_ and
    // leaves anteprima_.riconosciute as it was.
    if (aperto_)
        colonne_ = anteprima_.riconosciute;
    return aperto_;
}

bool SchedaElenco::apriFoglio()
{
    auto foglio = std::make_shared<Foglio>();
    if (!foglio->Leggi(anteprima_.percorso)) {
        errore_ = QStringLiteral("Impossibile leggere %1: %2")
                      .arg(QDir::toNativeSeparators(anteprima_.percorso), foglio->Errore());
        return false;
    }
    // The header and the rows after it as the engine takes them: empty rows
    // are no persons.
    qsizetype r = RigaIntestazione(*foglio);
    // A header row equal to the number of rows means that none was found.
    if (r == foglio->Righe()) {
        errore_ = QStringLiteral("Il foglio %1 è vuoto, senza intestazione.").arg(foglio->Nome());
        return false;
    }
    anteprima_.intestazione = foglio->TestiRigaQt(r);
    anteprima_.riconosciute = ColonneElenco::Riconosci(anteprima_.intestazione);
    // Starts on the row after the header. Empty rows are passed over without counting towards the
    // 20, so the preview may reach further down the sheet than 20 rows.
    for (++r; r < foglio->Righe() && anteprima_.righe.size() < RigheAnteprima; ++r)
        if (foglio->ColonneRiga(r) > 0)
            anteprima_.righe << foglio->TestiRigaQt(r);
    // Kept only when the opening succeeds. From here on a non-null foglio_ is what makes Elabora
    // treat the list as a workbook, and spares it a second reading.
    foglio_ = std::move(foglio);
    return true;
}

int SchedaElenco::AltriFogli() const
{
    return foglio_ ? foglio_->AltriFogli() : 0;
}

bool SchedaElenco::apriCsv()
{
    QFile file(anteprima_.percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        errore_ = QStringLiteral("Impossibile leggere %1: %2")
                      .arg(QDir::toNativeSeparators(anteprima_.percorso), ErroreDi(file));
        return false;
    }
    // Read as the engine reads it, empty lines skipped.
    LettoreCsv lettore(file, OpzioniCsv::FoglioDiCalcolo());
    RigaCsv riga;
    // Leggi returns false both at the end of the file and on an error; only Errore() tells the two
    // apart.
    if (!lettore.Leggi(riga)) {
        errore_ =
            lettore.Errore().isEmpty()
                ? QStringLiteral("Il file è vuoto, senza intestazione.")
                : QStringLiteral("Lettura non riuscita: %1").arg(InItaliano(lettore.Errore()));
        return false;
    }
    anteprima_.intestazione = TestiCampi(riga.campi);
    anteprima_.riconosciute = ColonneElenco::Riconosci(anteprima_.intestazione);
    // The count is tested first, so no row is read and lost once the preview is full.
    while (anteprima_.righe.size() < RigheAnteprima && lettore.Leggi(riga))
        anteprima_.righe << TestiCampi(riga.campi);
    // The loop also ends on a read error, and then the list is refused. An error further down than
    // the preview comes out only during the run.
    if (!lettore.Errore().isEmpty()) {
        errore_ = QStringLiteral("Lettura non riuscita: %1").arg(InItaliano(lettore.Errore()));
        return false;
    }
    return true;
}

void SchedaElenco::ScegliColonna(ColonnaElenco colonna, qsizetype posizione)
{
    // Any position outside the header becomes -1, no column: with 5 columns, 0 to 4 are kept,
    // while 5 and -2 become -1.
    if (posizione < -1 || posizione >= anteprima_.intestazione.size())
        posizione = -1;
    colonne_[colonna] = posizione;
}

bool SchedaElenco::Elabora()
{
    errore_.clear();
    if (thread_) {
        errore_ = QStringLiteral("Un'elaborazione è già in corso.");
        return false;
    }
    if (!aperto_) {
        errore_ = QStringLiteral("Nessun elenco aperto.");
        return false;
    }
    // Checked before any file is made, so a refusal here leaves the previous result and its
    // summary as they were.
    if (const QStringList mancanti = Mancanti(); !mancanti.isEmpty()) {
        errore_ = (mancanti.size() == 1 ? QStringLiteral("Scegli la colonna %1.")
                                        : QStringLiteral("Scegli le colonne %1."))
                      .arg(mancanti.join(QStringLiteral(", ")));
        return false;
    }

    // The result is written beside the list where its folder takes it, so
    // that Save beside it is a rename; in the temporary folder otherwise.
    const QFileInfo ingresso(anteprima_.percorso);
    // For a list "soci.2024.csv" this gives ".soci.2024-codici-XXXXXX", whose six X QTemporaryFile
    // replaces to make the name unique.
    const QString modello = QStringLiteral(".%1-codici-XXXXXX").arg(ingresso.completeBaseName());
    // The file is made by a QTemporaryFile, for a name no other file has, and
    // then let go: a QTemporaryFile keeps its file open until destroyed, and
    // Windows renames no open file, so Save would always copy it, and leave
    // it beside the list until the window closed.
    const auto crea = [](const QString &percorso, QString &errore) {
        QTemporaryFile file(percorso);
        if (!file.open()) {
            errore = ErroreDi(file);
            return std::unique_ptr<FileRisultato>();
        }
        file.setAutoRemove(false);
        return std::make_unique<FileRisultato>(file.fileName());
    };
    QString errore;
    // The assignment deletes the file of the previous run, if it was not saved. When the second
    // attempt fails too, the error reported is the temporary folder's.
    risultato_ = crea(ingresso.dir().filePath(modello), errore);
    if (!risultato_)
        risultato_ = crea(QDir::temp().filePath(modello), errore);
    if (!risultato_) {
        errore_ =
            QStringLiteral("Impossibile creare il file temporaneo del risultato: %1").arg(errore);
        return false;
    }

    riuscita_ = false;
    riepilogo_ = RiepilogoElenco();
    motivi_.Imposta({}, {});
    salvato_.clear();
    // Cleared before the thread starts: a stop asked of an earlier run would otherwise reach this
    // one.
    ferma_.store(false);
    esito_ = std::make_unique<Esito>();

    // The path, the columns and the block size are copied, so changing them during the run has no
    // effect on it. The sheet is held by a shared pointer of the run's own. esito is a bare
    // pointer: esito_ owns the object, and terminata takes it only after the thread has ended.
    thread_ = QThread::create([this, percorso = anteprima_.percorso, uscitaNome = risultato_->nome,
                               colonne = colonne_, perBlocco = righePerBlocco, esito = esito_.get(),
                               foglio = foglio_] {
        QFile in(percorso);
        QFile out(uscitaNome);
        // For a workbook the input stays closed, since its sheet is already in memory.
        if (!foglio && !in.open(QIODevice::ReadOnly)) {
            esito->errore = QStringLiteral("Impossibile leggere %1: %2")
                                .arg(QDir::toNativeSeparators(percorso), ErroreDi(in));
            return;
        }
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            esito->errore =
                QStringLiteral("Impossibile scrivere il risultato: %1").arg(ErroreDi(out));
            return;
        }
        Elenco elenco(luoghi_, oggi_);
        elenco.righePerBlocco = perBlocco;
        elenco.colonne = colonne;
        elenco.ferma = &ferma_;
        // A workbook's progress goes by its rows, a CSV's by its bytes.
        const qint64 totale = foglio ? qint64(foglio->Righe()) : in.size();
        QElapsedTimer cronometro;
        cronometro.start();
        elenco.avanzamento = [&](qint64 righe, qint64 byte) {
            // byte counts rows for a workbook, to match totale: 3000 of 12000 gives 0.25. The
            // share is capped at 1, and is -1 when the total is zero or the position unknown.
            const double parte =
                totale > 0 && byte >= 0 ? qMin(1.0, double(byte) / double(totale)) : -1;
            emit Avanzamento(righe, parte,
                             AvanzamentoInBreve(righe, byte, totale, cronometro.elapsed()));
        };
        // Memory stays bounded on a list full of errors: with 12500 such rows the first 10000 are
        // kept, and MotiviNonTenuti gives the other 2500.
        elenco.conMotivo = [esito](const RigaConMotivo &riga) {
            if (qsizetype(esito->motivi.size()) < RigheConMotivo::MassimoRighe)
                esito->motivi.push_back(riga);
        };
        // A workbook is written as one of the same kind, whole, into the file
        // Save puts in place.
        esito->riuscita = foglio ? elenco.Esegui(*foglio, out, esito->riepilogo, esito->errore)
                                 : elenco.Esegui(in, out, esito->riepilogo, esito->errore);
        esito->fermata = elenco.Fermato();
        // QFile buffers its writes, so a full disk may show only at this flush; the run then
        // counts as failed.
        if (esito->riuscita && !out.flush()) {
            esito->riuscita = false;
            esito->errore =
                QStringLiteral("Impossibile scrivere il risultato: %1").arg(ErroreDi(out));
        }
    });
    // finished comes from the run's thread: queued to this object's.
    connect(thread_, &QThread::finished, this, &SchedaElenco::terminata, Qt::QueuedConnection);
    // Started after the connection is made, so that even a very short run cannot finish unheard.
    thread_->start();
    return true;
}

void SchedaElenco::terminata()
{
    // finished is emitted while the thread is still winding up, and a QThread must not be deleted
    // before it has really ended.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    // Taken into a local so that esito_ is free again before Terminata is emitted.
    const std::unique_ptr<Esito> esito = std::move(esito_);
    riuscita_ = esito->riuscita;
    if (riuscita_) {
        riepilogo_ = esito->riepilogo;
        motivi_.Imposta(anteprima_.intestazione, std::move(esito->motivi));
    } else {
        // A run stopped or failed leaves nothing to save.
        risultato_.reset();
        // A stop asked for by the user is no error: the text stays empty and fermata tells it from
        // a failure.
        errore_ = esito->fermata ? QString() : esito->errore;
    }
    // Emitted last, with thread_ null and the outcome in place, so a slot may at once call Salva
    // or start another run.
    emit Terminata(riuscita_, esito->fermata);
}

QStringList SchedaElenco::TestoRiepilogo() const
{
    QString righe = RigheInBreve(riepilogo_);
    righe[0] = righe[0].toUpper();
    QStringList testo{righe};
    testo << QStringLiteral("Codici già presenti e corrispondenti: %1")
                 .arg(riepilogo_.corrispondenti);
    if (riepilogo_.conMotivo > 0) {
        QStringList perTipo;
        // Only the kinds that occurred are named, as in "luogo 3, riga 1". The loop index ties
        // NomiTipiMotivo to perTipo, so the two must keep the same order.
        for (int t = 0; t < NumeroTipiMotivo; ++t)
            if (const qint64 n = riepilogo_.perTipo[size_t(t)]; n > 0)
                perTipo << QStringLiteral("%1 %2").arg(QLatin1String(NomiTipiMotivo[t])).arg(n);
        testo << QStringLiteral("Motivi per tipo: %1").arg(perTipo.join(QStringLiteral(", ")));
        if (MotiviNonTenuti() > 0)
            testo << QStringLiteral("La tabella mostra le prime %1 righe con un motivo.")
                         .arg(motivi_.rowCount());
    }
    if (QString anni = AnniDueCifreInBreve(riepilogo_); !anni.isEmpty()) {
        anni[0] = anni[0].toUpper();
        testo << anni;
    }
    return testo;
}

QString SchedaElenco::PercorsoPredefinito() const
{
    // "soci.csv" gives "soci-codici.csv" in the same folder; only the last extension is split off,
    // and a name without one gets none.
    if (anteprima_.percorso.isEmpty())
        return {};
    const QFileInfo ingresso(anteprima_.percorso);
    QString nome = ingresso.completeBaseName() + QStringLiteral("-codici");
    if (!ingresso.suffix().isEmpty())
        nome += u'.' + ingresso.suffix();
    return ingresso.dir().filePath(nome);
}

bool SchedaElenco::SostituisceIngresso(const QString &percorso) const
{
    const QFileInfo destinazione(percorso);
    const QFileInfo ingresso(anteprima_.percorso);
    if (!destinazione.exists() || !ingresso.exists())
        return false;
    // The same file under another name or through a link.
    if (destinazione.canonicalFilePath() == ingresso.canonicalFilePath())
        return true;
    // Canonical paths resolve symbolic links but not hard links, so the files themselves are
    // compared too. If the comparison fails, equivalent returns false and the files are taken as
    // different.
    std::error_code errore;
    return std::filesystem::equivalent(destinazione.filesystemFilePath(),
                                       ingresso.filesystemFilePath(), errore);
}

bool SchedaElenco::Salva(const QString &percorso)
{
    errore_.clear();
    // The first Save starts from the run's own file; later ones start from the file last saved.
    // Saving to A and then to B copies A.
    const QString origine = risultato_ ? risultato_->nome : salvato_;
    if (thread_ || !riuscita_ || origine.isEmpty()) {
        errore_ = QStringLiteral("Non c'è un risultato da salvare.");
        return false;
    }
    const QString nativo = QDir::toNativeSeparators(percorso);
    if (QFileInfo(percorso).isDir()) {
        errore_ = QStringLiteral("Impossibile scrivere %1: è una cartella").arg(nativo);
        return false;
    }
    if (risultato_) {
        // A rename within one file system puts the whole file in place at once,
        // replacing any file of that name.
        // The temporary file is its owner's alone: it takes the mode of the
        // file it replaces, or a new file's.
        QFile::setPermissions(origine, QFileInfo::exists(percorso) ? QFile::permissions(percorso)
                                                                   : PermessiNuovoFile());
        std::error_code errore;
        // A failure here is not reported: the rename fails, for one, between two file systems, and
        // the copy below is then tried.
        std::filesystem::rename(QFileInfo(origine).filesystemFilePath(),
                                QFileInfo(percorso).filesystemFilePath(), errore);
        if (!errore) {
            // Set before the reset, because the reset runs the destructor that would delete the
            // file.
            risultato_->tenuto = true;
            risultato_.reset();
            salvato_ = percorso;
            return true;
        }
    }
    // Elsewhere, a copy written beside the target and renamed over it once
    // whole.
    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly)) {
        errore_ = QStringLiteral("Impossibile leggere il risultato: %1").arg(ErroreDi(sorgente));
        return false;
    }
    QSaveFile destinazione(percorso);
    if (!destinazione.open(QIODevice::WriteOnly)) {
        errore_ = QStringLiteral("Impossibile scrivere %1: %2").arg(nativo, ErroreDi(destinazione));
        return false;
    }
    QByteArray pezzo;
    // Copies 1 MiB at a time. The loop ends at the end of the file, on a read error or on a short
    // write; the test after it tells which.
    while (!(pezzo = sorgente.read(1 << 20)).isEmpty())
        if (destinazione.write(pezzo) != pezzo.size())
            break;
    // The read error is tested first, so that a cut-off copy is never committed. QSaveFile
    // remembers a failed write and then refuses the commit. Without a commit the target keeps its
    // old content.
    if (sorgente.error() != QFileDevice::NoError || !destinazione.commit()) {
        errore_ = QStringLiteral("Impossibile scrivere %1: %2").arg(nativo, ErroreDi(destinazione));
        return false;
    }
    // Copied whole: the temporary file goes, and a later Save copies this one.
    sorgente.close();
    // The source is closed first because Windows deletes no open file.
    risultato_.reset();
    salvato_ = percorso;
    return true;
}

} // namespace sorvelo
