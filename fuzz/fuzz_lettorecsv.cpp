// LettoreCsv on any bytes, read through a small buffer from a device that
// hands them over a few at a time, so that records cross every boundary.
//
// Every record read and written back with ScrittoreCsv reads again as the
// same values; the raw bytes of a record hold its values' bytes. Lines taken
// whole (LeggiRighe, walked with RigheIntere) and records taken alone, mixed,
// give the same records, on the same lines, as Leggi.

#include "ingressofuzz.h"
#include "lettorecsv.h"
#include "scrittorecsv.h"

#include <QBuffer>

using namespace sorvelo;

namespace {

// A buffer that returns at most 7 bytes a read.
class Sgocciolante : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 readData(char *dati, qint64 massimo) override
    {
        return QBuffer::readData(dati, qMin<qint64>(massimo, 7));
    }
};

struct Record
{
    QList<QByteArray> valori;
    qint64 riga; // 0 where lines were taken whole, which do not tell it

    bool operator==(const Record &) const = default;
};

QList<Record> leggiTutto(QIODevice &dispositivo, char &separatore, qsizetype blocco,
                         bool righeIntere = false)
{
    LettoreCsv lettore(dispositivo, blocco);
    QList<Record> record;
    RigaCsv riga;
    std::string copie;
    const auto aggiungi = [&](qint64 numero) {
        QList<QByteArray> valori;
        for (const std::string_view v : riga.campi)
            valori.append(QByteArray(v.data(), qsizetype(v.size())));
        record.append({valori, numero});
        VERIFICA(!riga.grezza.empty(), QStringLiteral("empty record"));
    };
    // In the mixed reading, after the header, lines are asked for whole a few
    // at a time, and a record alone whenever none come.
    if (righeIntere && lettore.Leggi(riga))
        aggiungi(riga.riga);
    for (qsizetype volta = 1;; ++volta) {
        std::string testo;
        if (righeIntere && lettore.LeggiRighe(testo, volta % 3 + 1) > 0) {
            RigheIntere righe(testo);
            while (righe.Prossima(riga)) {
                DividiCsv(riga.grezza, lettore.Separatore(), riga, copie);
                aggiungi(0);
            }
            continue;
        }
        if (!lettore.LeggiRecord(riga))
            break;
        DividiCsv(riga.grezza, lettore.Separatore(), riga, copie);
        aggiungi(riga.riga);
    }
    separatore = lettore.Separatore();
    return record;
}

QList<QList<QByteArray>> valori(const QList<Record> &record)
{
    QList<QList<QByteArray>> tutti;
    for (const Record &r : record)
        tutti.append(r.valori);
    return tutti;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    QByteArray ingresso(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    Sgocciolante dispositivo(&ingresso);
    dispositivo.open(QIODevice::ReadOnly);
    char separatore = ',';
    const QList<Record> tuttiLetti = leggiTutto(dispositivo, separatore, 3);
    const QList<QList<QByteArray>> letti = valori(tuttiLetti);

    // The same bytes in one read give the same records.
    QBuffer intero(&ingresso);
    intero.open(QIODevice::ReadOnly);
    char separatoreIntero = ',';
    VERIFICA(leggiTutto(intero, separatoreIntero, 1 << 16) == tuttiLetti,
             QString::fromLatin1(ingresso.toHex()));

    // Taken as whole lines where they can be, the same records, and those
    // taken alone on the same lines.
    Sgocciolante misto(&ingresso);
    misto.open(QIODevice::ReadOnly);
    char separatoreMisto = ',';
    const QList<Record> mistiLetti = leggiTutto(misto, separatoreMisto, 5, true);
    VERIFICA(valori(mistiLetti) == letti, QString::fromLatin1(ingresso.toHex()));
    for (qsizetype i = 0; i < mistiLetti.size(); ++i)
        VERIFICA(mistiLetti[i].riga == 0 || mistiLetti[i].riga == tuttiLetti[i].riga,
                 QString::fromLatin1(ingresso.toHex()));

    // Written back, the records read the same, the separator forced by a first
    // record that holds it.
    QByteArray scritto;
    QBuffer uscita(&scritto);
    uscita.open(QIODevice::WriteOnly);
    ScrittoreCsv scrittore(uscita, separatore);
    scrittore.Grezzo(separatore == ';' ? "a;b\n" : "a,b\n");
    for (const QList<QByteArray> &valori : letti) {
        for (qsizetype i = 0; i < valori.size(); ++i) {
            const std::string_view v(valori[i].constData(), size_t(valori[i].size()));
            if (i == 0)
                scrittore.PrimoCampo(v);
            else
                scrittore.Campo(v);
        }
        scrittore.Grezzo("\n");
    }
    VERIFICA(scrittore.Svuota(), QStringLiteral("write"));
    QBuffer riletto(&scritto);
    riletto.open(QIODevice::ReadOnly);
    char separatoreRiletto = ',';
    QList<QList<QByteArray>> rilettura = valori(leggiTutto(riletto, separatoreRiletto, 64));
    VERIFICA(!rilettura.isEmpty(), QStringLiteral("header"));
    rilettura.removeFirst();
    // A record of one empty value is written as an empty line, which the
    // reader skips.
    QList<QList<QByteArray>> attesi;
    for (const QList<QByteArray> &valori : letti)
        if (!(valori.size() == 1 && valori[0].isEmpty()))
            attesi.append(valori);
    VERIFICA(rilettura == attesi, QString::fromLatin1(ingresso.toHex()));
    return 0;
}
