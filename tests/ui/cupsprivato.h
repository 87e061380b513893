#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace sorvelo::test {

// A CUPS scheduler of the test's own, with a cups-pdf queue that writes its
// PDF files into a folder of the test. It listens only on a socket in its own
// temporary folder and keeps its configuration, spool and logs there, so it
// neither needs nor disturbs a scheduler of the system. The client side (this
// process, Qt's print support and the lp tools) reaches it through the
// CUPS_SERVER variable, set by Avvia() before anything talks to CUPS.
//
// The scheduler and the cups-pdf backend need root. Only the scheduler
// started here is stopped, by its own process.
class CupsPrivato
{
public:
    CupsPrivato();
    ~CupsPrivato();
    CupsPrivato(const CupsPrivato &) = delete;
    CupsPrivato &operator=(const CupsPrivato &) = delete;

    // Starts the scheduler and waits until it answers. Returns why it could
    // not, or an empty text when it runs.
    QString Avvia();

    // The queue's name; the queue prints through cups-pdf into CartellaPdf().
    QString Coda() const { return coda_; }
    QString CartellaPdf() const;

    // Each returns the error of the administration command, empty on success.
    QString AggiungiCoda();
    QString RendiPredefinita();
    QString SospendiCoda();
    QString RiprendiCoda();

    // Waits, at most for the given time, until no job is left and a complete
    // PDF is in CartellaPdf(); returns its path, or an empty text.
    QString AttendiPdf(int millisecondi);
    // Whether jobs are still queued (printing or held).
    bool LavoriInCoda();

    // What the scheduler wrote to its error log, for failure messages.
    QString Registro() const;

private:
    QString Esegui(const QString &programma, const QStringList &argomenti,
                   QString *uscita = nullptr);

    QTemporaryDir cartella_;
    QString coda_;
    QString confCupsPdf_;
    QString cupsd_;
    QProcess scheduler_;
};

} // namespace sorvelo::test
