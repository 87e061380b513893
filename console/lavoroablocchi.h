#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <array>
#include <functional>

namespace sorvelo {

// A thread that runs one function (QThread::create is missing from Qt builds
// without std::future).
class FiloDiLavoro : public QThread
{
public:
    explicit FiloDiLavoro(std::function<void()> lavoro)
        : m_lavoro(std::move(lavoro))
    {
    }

protected:
    void run() override { m_lavoro(); }

private:
    std::function<void()> m_lavoro;
};

// A long input worked through in blocks by two threads: the calling thread
// reads the blocks in order and hands them back in the same order; it and a
// second thread compute them, each with a state of its own (a Corsia, made by
// creaCorsia in the thread that uses it, with Calcola(Blocco &)).
//
// Block n is read into one of four places, n % 4, and only once the block
// that had that place has been handed back: memory stays that of four blocks
// however long the input. The calling thread computes a block itself when it
// can read no further.
//
// Blocco has Svuota(), which empties it and keeps its memory, and Vuoto().
// leggi(Blocco &) fills an emptied block; it returns false when the input has
// nothing more after it (a block left empty is not computed), true only when
// it put something in the block. consegna(Blocco &) receives each computed
// block in input order; it returns false to stop reading, as when the output
// fails.
template <typename Blocco, typename Leggi, typename CreaCorsia, typename Consegna>
void LavoroABlocchi(Leggi leggi, CreaCorsia creaCorsia, Consegna consegna)
{
    std::array<Blocco, 4> blocchi;
    std::array<bool, 4> calcolato{};
    const auto posto = [&](qint64 n) { return size_t(n % qint64(blocchi.size())); };
    qint64 letti = 0;     // blocks read
    qint64 assegnati = 0; // blocks a thread took to compute
    qint64 consegnati = 0;
    bool fineLettura = false;
    QMutex mutex;
    QWaitCondition cambiato;

    // Takes the next block not yet computed, computes it and marks it; false
    // when there is none. Called with the mutex held.
    const auto calcolaUno = [&](auto &corsia, QMutexLocker<QMutex> &chiave) {
        if (assegnati == letti)
            return false;
        const qint64 n = assegnati++;
        chiave.unlock();
        corsia.Calcola(blocchi[posto(n)]);
        chiave.relock();
        calcolato[posto(n)] = true;
        cambiato.wakeAll();
        return true;
    };

    FiloDiLavoro secondo([&] {
        auto corsia = creaCorsia();
        QMutexLocker chiave(&mutex);
        for (;;) {
            if (calcolaUno(corsia, chiave))
                continue;
            if (fineLettura)
                return;
            cambiato.wait(&mutex);
        }
    });
    secondo.start();

    auto corsia = creaCorsia();
    bool finito = false; // nothing more to read
    QMutexLocker chiave(&mutex);
    for (;;) {
        while (consegnati < letti && calcolato[posto(consegnati)]) {
            chiave.unlock();
            finito = !consegna(blocchi[posto(consegnati)]) || finito;
            chiave.relock();
            calcolato[posto(consegnati++)] = false;
        }
        if (!finito && letti - consegnati < qint64(blocchi.size())) {
            Blocco &blocco = blocchi[posto(letti)];
            chiave.unlock();
            blocco.Svuota();
            finito = !leggi(blocco);
            chiave.relock();
            if (!blocco.Vuoto()) {
                ++letti;
                cambiato.wakeAll();
            }
            continue;
        }
        if (finito && consegnati == letti)
            break;
        if (!calcolaUno(corsia, chiave))
            cambiato.wait(&mutex);
    }
    fineLettura = true;
    cambiato.wakeAll();
    chiave.unlock();
    secondo.wait();
}

} // namespace sorvelo
