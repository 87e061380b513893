#pragma once

#include "elenco.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace sorvelo {

class Foglio;

// The kind of a list's file, told by its content (InizioDiCartella): a
// workbook (.xlsx, .ods) or anything else, read as CSV.
enum class TipoFileElenco { Csv, Foglio };

// What the window shows of a list once opened, before computing: its header
// and first rows as the engine will read them, and the columns it recognised.
struct AnteprimaElenco
{
    QString percorso;
    TipoFileElenco tipo = TipoFileElenco::Csv;
    QStringList intestazione;
    QList<QStringList> righe; // the first rows, as read
    ColonneElenco riconosciute;
};

// The rows with a reason of the last run, the first MassimoRighe of them, as
// a table: the row's line in the input, the values under the header's
// headings (values beyond it under "colonna N"), and the reason.
class RigheConMotivo : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr qsizetype MassimoRighe = 10000;

    using QAbstractTableModel::QAbstractTableModel;

    void Imposta(const QStringList &intestazione, std::vector<RigaConMotivo> righe);
    const RigaConMotivo &Riga(int i) const { return righe_.at(size_t(i)); }
    // A row whole, a heading and its value a line, for the user to read:
    // "Riga 12", "cognome: Rossi", ..., "Motivo: luogo sconosciuto".
    QString TestoRiga(int i) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation verso,
                        int ruolo = Qt::DisplayRole) const override;

private:
    QString intestazioneValore(int i) const;

    QStringList intestazione_;
    std::vector<RigaConMotivo> righe_;
    int valori_ = 0; // the most values a row has
};

// The list of persons of the "Elenco di persone" window, driven without it:
// opens a list and reads its header and first rows, takes the user's choice
// of columns, runs the list engine (Elenco) on a thread of its own into a
// temporary file, keeps the summary and the first rows with a reason, and
// puts the result in place on Save. One list at a time.
class SchedaElenco : public QObject
{
    Q_OBJECT

public:
    // The places and the day the codes are computed with; both outlive it.
    SchedaElenco(const ElencoComuni &luoghi, const QDate &oggi, QObject *parent = nullptr);
    ~SchedaElenco() override;

    // The rows the preview holds.
    static constexpr int RigheAnteprima = 20;

    // Opens a list: reads its header and first rows, recognises its columns.
    // False, with the reason in Errore(), when it cannot be read; the list
    // opened before is then closed all the same.
    bool Apri(const QString &percorso);
    const AnteprimaElenco &Anteprima() const { return anteprima_; }
    bool Aperto() const { return aperto_; }

    // The columns the run will take: those recognised, as the user changed
    // them. posizione is a column of the header, or -1 for none.
    const ColonneElenco &Colonne() const { return colonne_; }
    void ScegliColonna(ColonnaElenco colonna, qsizetype posizione);
    // The required columns still without one (NomeColonnaElenco).
    QStringList Mancanti() const { return colonne_.Mancanti(); }

    // The rows read, computed and written together (Elenco::righePerBlocco).
    int righePerBlocco = 4096;

    // Starts the run on the list opened; false, with the reason in Errore(),
    // when it cannot start (nothing open, a required column without one, a
    // run under way, no temporary file). Avanzamento and Terminata follow.
    bool Elabora();
    // Asks the run under way to stop: it stops between blocks, and Terminata
    // follows with fermata true. Safe from any thread.
    void Ferma() { ferma_.store(true); }
    bool InCorso() const { return thread_ != nullptr; }

    // The last run's outcome, once Terminata.
    bool Riuscita() const { return riuscita_; }
    const RiepilogoElenco &Riepilogo() const { return riepilogo_; }
    // The summary in lines for the window: the rows computed, the codes that
    // matched, the rows with a reason by kind, the two-digit years.
    QStringList TestoRiepilogo() const;
    RigheConMotivo &Motivi() { return motivi_; }
    // The rows with a reason beyond those the table keeps.
    qint64 MotiviNonTenuti() const { return riepilogo_.conMotivo - motivi_.rowCount(); }

    // Where Save puts the result unless told otherwise: beside the list,
    // "<name>-codici.<its extension>".
    QString PercorsoPredefinito() const;
    // Whether percorso names the list opened itself (the same file by any
    // name), which the window replaces only once the user confirms.
    bool SostituisceIngresso(const QString &percorso) const;
    // Workbooks: the sheets of the list's workbook besides the list's own,
    // which the result does not keep; 0 for a CSV.
    int AltriFogli() const;
    // Puts the last run's result at percorso, whole or not at all; false,
    // with the reason in Errore(), when it cannot.
    bool Salva(const QString &percorso);
    // The file the result was last saved to; empty before any Save.
    const QString &Salvato() const { return salvato_; }

    const QString &Errore() const { return errore_; }

signals:
    // Every few thousand rows, delivered in the thread the SchedaElenco
    // lives in (queued from the run's thread): the rows read, the share of
    // the input done from 0 to 1 (-1 when unknown), and the text to show.
    void Avanzamento(qint64 righe, double parte, const QString &testo);
    // The run has ended: done, stopped (nothing kept) or failed (Errore()).
    void Terminata(bool riuscita, bool fermata);

private:
    // The one place where the kind of file decides how a list is read.
    bool apriCsv();
    bool apriFoglio();
    void terminata();

    const ElencoComuni &luoghi_;
    QDate oggi_;
    AnteprimaElenco anteprima_;
    bool aperto_ = false;
    ColonneElenco colonne_;
    QString errore_;

    // The run: its thread, what it fills, read once the thread has ended.
    QThread *thread_ = nullptr;
    std::atomic_bool ferma_{false};
    // The run's temporary file: removed with this unless Save kept it.
    struct FileRisultato
    {
        explicit FileRisultato(QString n)
            : nome(std::move(n))
        {
        }
        ~FileRisultato();
        QString nome;
        bool tenuto = false;
    };
    std::unique_ptr<FileRisultato> risultato_;
    // A workbook's sheet, read whole when opened, and read by the run.
    std::shared_ptr<const Foglio> foglio_;
    struct Esito
    {
        bool riuscita = false;
        bool fermata = false;
        QString errore;
        RiepilogoElenco riepilogo;
        std::vector<RigaConMotivo> motivi;
    };
    std::unique_ptr<Esito> esito_;
    bool riuscita_ = false;
    RiepilogoElenco riepilogo_;
    RigheConMotivo motivi_;
    QString salvato_;
};

} // namespace sorvelo
