// LettoreCsv on any bytes, read through a small buffer from a device that
// hands them over a few at a time, so that records cross every boundary.
//
// Every record read and written back with ScrittoreCsv reads again as the
// same values; the raw bytes of a record hold its values' bytes.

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

QList<QList<QByteArray>> leggiTutto(QIODevice &dispositivo, char &separatore, qsizetype blocco)
{
    LettoreCsv lettore(dispositivo, blocco);
    QList<QList<QByteArray>> record;
    RigaCsv riga;
    while (lettore.Leggi(riga)) {
        QList<QByteArray> valori;
        for (const std::string_view v : riga.campi)
            valori.append(QByteArray(v.data(), qsizetype(v.size())));
        record.append(valori);
        VERIFICA(!riga.grezza.empty(), QStringLiteral("empty record"));
    }
    separatore = lettore.Separatore();
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    QByteArray ingresso(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    Sgocciolante dispositivo(&ingresso);
    dispositivo.open(QIODevice::ReadOnly);
    char separatore = ',';
    const QList<QList<QByteArray>> letti = leggiTutto(dispositivo, separatore, 3);

    // The same bytes in one read give the same records.
    QBuffer intero(&ingresso);
    intero.open(QIODevice::ReadOnly);
    char separatoreIntero = ',';
    VERIFICA(leggiTutto(intero, separatoreIntero, 1 << 16) == letti,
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
    QList<QList<QByteArray>> rilettura = leggiTutto(riletto, separatoreRiletto, 64);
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
