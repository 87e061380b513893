// LettoreCsv on any bytes, read through a small buffer from a device that
// hands them over a few at a time, so that records and characters cross
// every boundary.
//
// The first byte picks how the rest is given and read: its low three bits an
// encoding the rest is converted into (as UTF-8 taken as it is, with UTF-8's
// mark, converted to UTF-16LE or BE with its mark, converted to Windows-1252,
// or as raw UTF-16 of either order after its mark, lone surrogates and an odd
// byte included); the others the reader's options (codifiche, separatori,
// righeVuote, apertaSuPrimaRiga, and small limits of length and line breaks,
// so that records left open and lines too long are met often).
//
// Properties: the same bytes in one read give the same records, flags and
// lines, the same encoding, separator and sep= line; lines taken whole
// (LeggiRighe, walked with RigheIntere) and records taken alone, mixed, give
// the same records. With codifiche every record is valid UTF-8. The records'
// raw text and line ends, written back in the input's encoding, are the input
// again when it was valid in its encoding, nothing was too long and empty
// lines were kept. Every record's values, written with ScrittoreCsv in the
// input's encoding (nothing replaced), read again as the same values.

#include "codifiche.h"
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
    bool aperte;
    bool lunga;
    bool vuota;

    bool operator==(const Record &) const = default;
};

struct Lettura
{
    QList<Record> record;
    Codifica codifica;
    char separatore;
    QByteArray rigaSeparatore;
    qint64 nonValidi;
    qint64 rigaNonValida;
    QByteArray testo; // each record's raw text and line end, in UTF-8
    bool utf8 = true;

    // All but the lines, which whole lines do not tell.
    bool Simile(const Lettura &altra) const
    {
        if (record.size() != altra.record.size())
            return false;
        for (qsizetype i = 0; i < record.size(); ++i) {
            Record a = record[i];
            Record b = altra.record[i];
            if (a.riga != 0 && b.riga != 0 && a.riga != b.riga)
                return false;
            a.riga = b.riga = 0;
            if (!(a == b))
                return false;
        }
        return codifica == altra.codifica && separatore == altra.separatore &&
               rigaSeparatore == altra.rigaSeparatore && nonValidi == altra.nonValidi &&
               rigaNonValida == altra.rigaNonValida && testo == altra.testo;
    }
};

bool Utf8(std::string_view testo)
{
    return PrefissoUtf8(testo.data(), qsizetype(testo.size())) == qsizetype(testo.size());
}

Lettura leggiTutto(QIODevice &dispositivo, const OpzioniCsv &opzioni, qsizetype blocco,
                   bool righeIntere = false)
{
    LettoreCsv lettore(dispositivo, opzioni, blocco);
    Lettura letta;
    RigaCsv riga;
    std::string copie;
    const auto aggiungi = [&](qint64 numero) {
        if (!riga.vuota)
            DividiCsv(riga.grezza, lettore.Separatore(), riga, copie);
        QList<QByteArray> valori;
        for (const std::string_view v : riga.campi) {
            valori.append(QByteArray(v.data(), qsizetype(v.size())));
            letta.utf8 = letta.utf8 && Utf8(v);
        }
        letta.record.append({valori, numero, riga.virgoletteAperte, riga.troppoLunga, riga.vuota});
        letta.testo.append(riga.grezza.data(), qsizetype(riga.grezza.size()));
        letta.testo.append(riga.fineRiga.data(), qsizetype(riga.fineRiga.size()));
        letta.utf8 = letta.utf8 && Utf8(riga.grezza);
        VERIFICA(riga.vuota == riga.grezza.empty(), QStringLiteral("an empty record is flagged"));
        VERIFICA(!riga.vuota || opzioni.righeVuote, QStringLiteral("empty lines skipped"));
    };
    // In the mixed reading, lines are asked for whole a few at a time, and a
    // record alone whenever none come.
    for (qsizetype volta = 1;; ++volta) {
        std::string testo;
        if (righeIntere && lettore.LeggiRighe(testo, volta % 3 + 1) > 0) {
            RigheIntere righe(testo, opzioni.righeVuote);
            while (righe.Prossima(riga))
                aggiungi(0);
            continue;
        }
        if (!lettore.LeggiRecord(riga))
            break;
        aggiungi(riga.riga);
    }
    letta.codifica = lettore.CodificaIngresso();
    letta.separatore = lettore.Separatore();
    letta.rigaSeparatore =
        QByteArray(lettore.RigaSeparatore().data(), qsizetype(lettore.RigaSeparatore().size()));
    letta.nonValidi = lettore.NonValidi();
    letta.rigaNonValida = lettore.RigaNonValida();
    letta.utf8 = letta.utf8 && Utf8(lettore.RigaSeparatore());
    return letta;
}

// UTF-8 written in an encoding, after its mark, through ScrittoreCsv.
QByteArray Scritto(Codifica codifica, const QByteArray &utf8, qint64 *sostituiti = nullptr)
{
    QByteArray scritto;
    QBuffer uscita(&scritto);
    uscita.open(QIODevice::WriteOnly);
    ScrittoreCsv scrittore(uscita, ',', codifica);
    scrittore.Grezzo(std::string_view(utf8.constData(), size_t(utf8.size())));
    VERIFICA(scrittore.Svuota(), QStringLiteral("write"));
    if (sostituiti)
        *sostituiti = scrittore.Sostituiti();
    return scritto;
}

QString Esadecimale(const QByteArray &byte)
{
    return QString::fromLatin1(byte.toHex());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    if (dimensione == 0)
        return 0;
    const uint8_t scelta = dati[0];
    const QByteArray resto(reinterpret_cast<const char *>(dati + 1), qsizetype(dimensione - 1));
    QByteArray ingresso;
    switch (scelta & 7) {
    case 1:
        ingresso = "\xEF\xBB\xBF" + resto;
        break;
    case 2:
        ingresso = Scritto(Codifica::Utf16Le, resto);
        break;
    case 3:
        ingresso = Scritto(Codifica::Utf16Be, resto);
        break;
    case 4:
        ingresso = Scritto(Codifica::Windows1252, resto);
        break;
    case 5:
        ingresso = "\xFF\xFE" + resto;
        break;
    case 6:
        ingresso = "\xFE\xFF" + resto;
        break;
    default:
        ingresso = resto;
    }
    OpzioniCsv opzioni;
    opzioni.codifiche = scelta & 0x08;
    opzioni.separatori = scelta & 0x10;
    opzioni.righeVuote = scelta & 0x20;
    opzioni.apertaSuPrimaRiga = scelta & 0x40;
    if (scelta & 0x80) {
        opzioni.lunghezzaMassima = 24;
        opzioni.interruzioniMassime = 2;
    }

    Sgocciolante dispositivo(&ingresso);
    dispositivo.open(QIODevice::ReadOnly);
    const Lettura letta = leggiTutto(dispositivo, opzioni, 3);
    VERIFICA(!opzioni.codifiche || letta.utf8, Esadecimale(ingresso));

    // The same bytes in one read give the same records.
    QBuffer intero(&ingresso);
    intero.open(QIODevice::ReadOnly);
    const Lettura letturaIntera = leggiTutto(intero, opzioni, 1 << 16);
    VERIFICA(letturaIntera.record == letta.record && letturaIntera.Simile(letta),
             Esadecimale(ingresso));

    // Taken as whole lines where they can be, the same records, and those
    // taken alone on the same lines.
    Sgocciolante misto(&ingresso);
    misto.open(QIODevice::ReadOnly);
    VERIFICA(leggiTutto(misto, opzioni, 5, true).Simile(letta), Esadecimale(ingresso));

    // The raw text written back is the input, when nothing was lost.
    bool esatto = opzioni.righeVuote && letta.nonValidi == 0;
    for (const Record &r : letta.record)
        esatto = esatto && !r.lunga;
    if (esatto)
        VERIFICA(Scritto(letta.codifica, letta.rigaSeparatore + letta.testo) == ingresso,
                 Esadecimale(ingresso));

    // Written back value by value, in the input's encoding, the records read
    // the same, the separator forced by a first record that holds it.
    QByteArray scritto;
    QBuffer uscita(&scritto);
    uscita.open(QIODevice::WriteOnly);
    const char separatore = letta.separatore;
    {
        ScrittoreCsv scrittore(uscita, separatore, letta.codifica);
        const std::string intestazione = std::string("a") + separatore + "b\n";
        scrittore.Grezzo(intestazione);
        for (const Record &r : letta.record) {
            for (qsizetype i = 0; i < r.valori.size(); ++i) {
                const std::string_view v(r.valori[i].constData(), size_t(r.valori[i].size()));
                if (i == 0)
                    scrittore.PrimoCampo(v);
                else
                    scrittore.Campo(v);
            }
            scrittore.Grezzo("\n");
        }
        VERIFICA(scrittore.Svuota(), QStringLiteral("write"));
        VERIFICA(scrittore.Sostituiti() == 0, Esadecimale(ingresso));
    }
    OpzioniCsv rilettura;
    rilettura.separatori = opzioni.separatori;
    rilettura.interruzioniMassime = 1 << 20;
    if (opzioni.codifiche)
        rilettura.codificaNota = letta.codifica;
    QBuffer riletto(&scritto);
    riletto.open(QIODevice::ReadOnly);
    QList<Record> record = leggiTutto(riletto, rilettura, 64).record;
    VERIFICA(!record.isEmpty(), QStringLiteral("header"));
    record.removeFirst();
    QList<QList<QByteArray>> rilette;
    for (const Record &r : record)
        rilette.append(r.valori);
    // An empty record, and one of one empty value, are written as an empty
    // line, which the reader skips.
    QList<QList<QByteArray>> attese;
    for (const Record &r : letta.record)
        if (!r.vuota && !(r.valori.size() == 1 && r.valori[0].isEmpty()))
            attese.append(r.valori);
    VERIFICA(rilette == attese, Esadecimale(ingresso));
    return 0;
}
