#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <array>
#include <functional>
#include <string>

namespace sorvelo {

// A thread that runs one function (QThread::create is missing from Qt builds
// without std::future).
class FiloDiLavoro : public QThread
{
public:
    explicit FiloDiLavoro(std::function<void()> lavoro)
        : lavoro_(std::move(lavoro))
    {
    }

protected:
    void run() override { lavoro_(); }

private:
    std::function<void()> lavoro_;
};

// Makes room for at least n bytes in a block's buffer. When the buffer must
// grow, a quarter more is asked for: the next uses of the block, a little
// larger or smaller, then keep the same memory. A buffer moved to new memory
// touches fresh pages again, and on some machines every fresh page is costly.
inline void RiservaBlocco(std::string &buffer, size_t n)
{
    if (buffer.capacity() < n)
        buffer.reserve(n + n / 4);
}

// A long input worked through in blocks by two threads, each with a state
// of its own for computing (a Corsia, made by creaCorsia in the thread that
// uses it, with Calcola(Blocco &)). Both threads do whichever work is ready,
// in this order: hand back the next computed block, read the next block,
// compute a block read. Reading and handing back are done by one thread at a
// time and in input order, so either thread may read while the other writes
// or computes, and neither waits while there is work.
//
// Block n is read into one of four places, n % 4, and only once the block
// that had that place has been handed back: memory stays that of four blocks
// however long the input.
//
// Blocco has Svuota(), which empties it and keeps its memory, and Vuoto().
// leggi(Blocco &) fills an emptied block; it returns false when the input has
// nothing more after it (a block left empty is not computed), true only when
// it put something in the block. consegna(Blocco &) receives each computed
// block in input order; it returns false to stop reading, as when the output
// fails. Neither is called by two threads at once.
template <typename Blocco, typename Leggi, typename CreaCorsia, typename Consegna>
void LavoroABlocchi(Leggi leggi, CreaCorsia creaCorsia, Consegna consegna)
{
    // Each block on cache lines of its own, so that the thread computing
    // one never takes memory from the thread reading or writing the next.
    struct alignas(64) Posto
    {
        Blocco blocco;
    };
    std::array<Posto, 4> posti;
    std::array<bool, 4> calcolato{};
    const auto posto = [&](qint64 n) { return size_t(n % qint64(posti.size())); };
    qint64 letti = 0;     // blocks read
    qint64 assegnati = 0; // blocks a thread took to compute
    qint64 consegnati = 0;
    bool leggendo = false;    // a thread is reading a block
    bool consegnando = false; // a thread is handing a block back
    bool finito = false;      // nothing more to read
    QMutex mutex;
    QWaitCondition cambiato;

    const auto lavora = [&] {
        auto corsia = creaCorsia();
        QMutexLocker chiave(&mutex);
        for (;;) {
            if (!consegnando && consegnati < letti && calcolato[posto(consegnati)]) {
                consegnando = true;
                chiave.unlock();
                const bool avanti = consegna(posti[posto(consegnati)].blocco);
                chiave.relock();
                finito = finito || !avanti;
                calcolato[posto(consegnati++)] = false;
                consegnando = false;
                cambiato.wakeAll();
            } else if (!leggendo && !finito && letti - consegnati < qint64(posti.size())) {
                leggendo = true;
                Blocco &blocco = posti[posto(letti)].blocco;
                chiave.unlock();
                blocco.Svuota();
                const bool altro = leggi(blocco);
                chiave.relock();
                finito = finito || !altro;
                if (!blocco.Vuoto())
                    ++letti;
                leggendo = false;
                cambiato.wakeAll();
            } else if (assegnati < letti) {
                const qint64 n = assegnati++;
                chiave.unlock();
                corsia.Calcola(posti[posto(n)].blocco);
                chiave.relock();
                calcolato[posto(n)] = true;
                cambiato.wakeAll();
            } else if (finito && !leggendo && !consegnando && consegnati == letti) {
                return;
            } else {
                cambiato.wait(&mutex);
            }
        }
    };

    FiloDiLavoro secondo(lavora);
    secondo.start();
    lavora();
    secondo.wait();
}

} // namespace sorvelo
