/*
 * Reads a sheet's rows on several threads and joins the results in document order.
 * LeggiInParallelo finds the end of the rows' container, cuts the stretch before it at row start
 * tags and hands each part, wrapped as a small document, to a reader of its own that fills one
 * BloccoRighe. UnisciBlocchi then appends the blocks to the sheet, turning text offsets and format
 * indices that count from a block's start into the sheet's own. Positions in the XML are bytes,
 * while ByteDiCarattere takes a count of UTF-16 units.
 */
#include "righelette.h"

#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace sorvelo {

namespace {

// A stretch of a sheet's XML inside a start and an end tag of its own,
// served without copying the stretch.
class DispositivoTratto : public QIODevice
{
public:
    // Keeps views only, so the bytes of all three arguments must outlive the device.
    DispositivoTratto(const QByteArray &testa, QByteArrayView tratto, const QByteArray &coda)
        : pezzi_{QByteArrayView(testa), tratto, QByteArrayView(coda)}
    {
    }
    bool isSequential() const override { return true; }

protected:
    // -1 once all is served: the end, as a closed pipe's.
    qint64 readData(char *dati, qint64 massimo) override
    {
        if (pezzo_ == 3)
            return -1;
        qint64 scritti = 0;
        // One call may cross pieces: with a testa of 100 bytes, a tratto of 50 and massimo 120, it
        // copies 100 and then 20, leaving pezzo_ 1 and posizione_ 20. An empty piece copies
        // nothing and is stepped over at once.
        while (scritti < massimo && pezzo_ < 3) {
            const QByteArrayView &p = pezzi_[pezzo_];
            const qint64 n = qMin(massimo - scritti, p.size() - posizione_);
            std::memcpy(dati + scritti, p.data() + posizione_, size_t(n));
            scritti += n;
            posizione_ += n;
            if (posizione_ == p.size()) {
                ++pezzo_;
                posizione_ = 0;
            }
        }
        return scritti;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView pezzi_[3];
    int pezzo_ = 0;
    qint64 posizione_ = 0;
};

bool Separa(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// The first tag "<nome" (or "</nome" with chiusura) that begins at or
// after da and before a, its name ending there; -1 when there is none.
qint64 TrovaTag(QByteArrayView xml, qint64 da, qint64 a, const QByteArray &nome, bool chiusura)
{
    // One searcher for all the places the name begins: the rows' and the
    // cells' names of an .ods begin with the table's own, hundreds of
    // thousands of times in a large sheet.
    const QByteArray cerca = (chiusura ? QByteArrayLiteral("</") : QByteArrayLiteral("<")) + nome;
    // A match counts only if Separa accepts the byte after it: searching for "table:table",
    // "<table:table-row" is passed over because of its '-'.
    const std::boyer_moore_horspool_searcher cercatore(cerca.begin(), cerca.end());
    const char *inizio = xml.data();
    // The range runs past a by the length sought, so that a tag beginning just before a is still
    // matched whole.
    const char *fine = xml.data() + qMin(a + cerca.size(), xml.size());
    const char *p = inizio + da;
    while (p < inizio + a) {
        p = std::search(p, fine, cercatore);
        if (p == fine || p >= inizio + a)
            return -1;
        const qint64 dopo = (p - inizio) + cerca.size();
        if (dopo < xml.size() && Separa(xml[dopo]))
            return p - inizio;
        ++p;
    }
    return -1;
}

// Whether every '<' of the stretch begins a start or end tag, none of them
// a start of the element named contenitore; in one pass, as the stretch may
// be hundreds of megabytes.
bool SoloTag(QByteArrayView regione, const QByteArray &contenitore)
{
    const QByteArray apri = '<' + contenitore;
    const char *p = regione.data();
    const char *const fine = p + regione.size();
    while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(fine - p))))) {
        if (p + 1 < fine && (p[1] == '!' || p[1] == '?'))
            return false;
        // A nested start of the container would mean that the first end tag found closes the inner
        // element, not the rows' own. The length test keeps the byte after the name inside the
        // stretch.
        if (fine - p > apri.size() && std::memcmp(p, apri.constData(), size_t(apri.size())) == 0 &&
            Separa(p[apri.size()]))
            return false;
        ++p;
    }
    return true;
}

QByteArray Attributo(const QString &valore)
{
    QByteArray testo = valore.toUtf8();
    // The '&' must go first, or the ones brought in by "&lt;" and "&quot;" would be escaped again.
    testo.replace('&', "&amp;").replace('<', "&lt;").replace('"', "&quot;");
    return testo;
}

} // namespace

// Returns the offset and length in bytes within this block's testi. The buffer first grows to the
// encoder's upper bound, then shrinks to what was written: "è" added at offset 10 gives {10, 2}.
std::pair<quint32, quint32> BloccoRighe::AggiungiTesto(QStringView testo)
{
    const size_t inizio = testi.size();
    testi.resize(inizio + size_t(utf8_.requiredSpace(testo.size())));
    char *fine = utf8_.appendToBuffer(testi.data() + inizio, testo);
    testi.resize(size_t(fine - testi.data()));
    return {quint32(inizio), quint32(testi.size() - inizio)};
}

// Returns the format's index within this block, adding it when new; UnisciBlocchi maps it to the
// sheet's. The search runs backwards, so the formats added last are found soonest.
quint16 BloccoRighe::Formato(const FormatoNumero &formato)
{
    for (size_t i = formati.size(); i-- > 0;)
        if (formati[i] == formato)
            return quint16(i);
    formati.push_back(formato);
    return quint16(formati.size() - 1);
}

// Lead bytes are counted and continuation bytes passed over, a byte order mark not counting. In
// "aèb", carattere 2 stops after the first byte of "è", and the last loop moves on to 3, where "b"
// begins. A count past the end gives the size.
qint64 ByteDiCarattere(const QByteArray &xml, qint64 carattere)
{
    qint64 i = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qint64 caratteri = 0;
    for (; i < xml.size() && caratteri < carattere; ++i) {
        const auto b = static_cast<unsigned char>(xml[i]);
        if ((b & 0xC0) != 0x80)
            caratteri += b >= 0xF0 ? 2 : 1; // beyond the BMP: two UTF-16 units
    }
    while (i < xml.size() && (static_cast<unsigned char>(xml[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

qint64 InizioRiga(const QByteArray &xml, qint64 vicino, const QString &nome)
{
    // The reader's offset may stand a character or two past the token
    // before the row (it looks ahead to end a text).
    const qint64 da = qMax<qint64>(0, vicino - 4);
    return TrovaTag(xml, da, qMin(xml.size(), vicino + 4), nome.toUtf8(), false);
}

// A positive request is taken as it is. Otherwise the hardware's count is held to 1 to 8; it may
// be 0 when unknown, which becomes 1, and then LeggiInParallelo declines.
int Lavoratori(int lavoratori)
{
    if (lavoratori > 0)
        return lavoratori;
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// The calling thread does share 0 itself, and all are joined before returning, so lavoro may refer
// to the caller's locals. Calls overlap, so each must write only to its own index's place.
void InParallelo(int quanti, const std::function<void(int)> &lavoro)
{
    std::vector<std::thread> fili;
    for (int i = 1; i < quanti; ++i)
        fili.emplace_back(lavoro, i);
    if (quanti > 0)
        lavoro(0);
    for (std::thread &filo : fili)
        filo.join();
}

// On true, blocchi holds one block per stretch in document order, fine is the offset of the
// container's end tag and dopo the one just past its '>'. On false, these may already have been
// changed and the blocks must not be used.
bool LeggiInParallelo(const QByteArray &xml, const TrattoRighe &tratto, int lavoratori,
                      qint64 minimo,
                      const std::function<bool(QXmlStreamReader &, BloccoRighe &)> &leggiRighe,
                      std::vector<BloccoRighe> &blocchi, qint64 &fine, qint64 &dopo)
{
    const QByteArrayView tutto(xml);
    const QByteArray contenitore = tratto.nomeContenitore.toUtf8();
    const QByteArray riga = tratto.nomeRiga.toUtf8();
    const qint64 inizio = tratto.inizio;
    if (inizio < 0 || lavoratori < 2)
        return false;
    fine = TrovaTag(tutto, inizio, tutto.size(), contenitore, true);
    if (fine < 0)
        return false;
    dopo = fine + 2 + contenitore.size();
    while (dopo < tutto.size() && tutto[dopo] != '>')
        ++dopo;
    if (dopo == tutto.size())
        return false;
    ++dopo;
    // Every '<' in the stretch must begin a tag: no comment, section or
    // processing instruction, no element of the same name as the rows' own.
    const QByteArrayView regione = tutto.sliced(inizio, fine - inizio);
    if (!SoloTag(regione, contenitore))
        return false;
    // No more stretches than give each about minimo bytes: 10 MB with a minimo of 4 MB makes 2,
    // even for 8 workers.
    const qint64 quanti = qMin<qint64>(lavoratori, regione.size() / qMax<qint64>(minimo, 1));
    if (quanti < 2)
        return false;
    std::vector<qint64> punti{inizio};
    for (qint64 i = 1; i < quanti; ++i) {
        // Even cuts, each moved on to the next row. Starting past the last cut keeps one long row
        // from being cut at twice: in 1000 bytes from 0 with 4 parts, if the first cut lands at
        // 600, the second search starts at 601 instead of 500.
        const qint64 verso = qMax(inizio + i * regione.size() / quanti, punti.back() + 1);
        const qint64 p = TrovaTag(tutto, verso, fine, riga, false);
        if (p < 0)
            break;
        punti.push_back(p);
    }
    punti.push_back(fine);
    if (punti.size() < 3)
        return false;

    // The stretch lacks the ancestors that declare its prefixes, so the wrapper declares them
    // again; without them the reader would stop at the first prefixed name.
    QByteArray testa = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tratto";
    for (const auto &[prefisso, uri] : tratto.spazi)
        testa += (prefisso.isEmpty() ? QByteArray(" xmlns") : " xmlns:" + prefisso.toUtf8()) +
                 "=\"" + Attributo(uri) + '"';
    testa += '>';
    const QByteArray coda = "</tratto>";

    const int tratti = int(punti.size()) - 1;
    blocchi.clear();
    blocchi.resize(size_t(tratti));
    // Chars and not bools: std::vector<bool> packs its elements into shared bytes, which threads
    // may not write at the same time.
    std::vector<char> riusciti(size_t(tratti), 0);
    InParallelo(tratti, [&](int i) {
        DispositivoTratto dispositivo(testa, tutto.sliced(punti[i], punti[i + 1] - punti[i]), coda);
        dispositivo.open(QIODevice::ReadOnly);
        QXmlStreamReader lettore(&dispositivo);
        // leggiRighe receives the reader standing on the wrapper's start tag.
        while (!lettore.atEnd() && lettore.readNext() != QXmlStreamReader::StartElement) {
        }
        if (!lettore.isStartElement() || !leggiRighe(lettore, blocchi[size_t(i)]))
            return;
        // Reading on to the end brings out errors after the point where leggiRighe stopped. A cut
        // inside an element that groups rows leaves unbalanced tags, and so makes the whole call
        // return false.
        while (!lettore.atEnd())
            lettore.readNext();
        riusciti[size_t(i)] = !lettore.hasError();
    });
    return std::all_of(riusciti.begin(), riusciti.end(), [](char r) { return r != 0; });
}

// The blocks must come in document order and are emptied as they are joined. On false, errore says
// why and foglio may be partly filled.
bool UnisciBlocchi(std::vector<BloccoRighe> &blocchi, ContenutoFoglio &foglio, Bilancio &bilancio,
                   QString &errore)
{
    size_t totale = 0;
    qint64 testi = qint64(foglio.testi.size());
    for (const BloccoRighe &b : blocchi) {
        totale += b.celle.size();
        testi += qint64(b.testi.size());
    }
    // Checked before anything is joined, as text offsets are 32 bits wide.
    if (testi > qint64(0xFFFFFFFFu)) {
        errore = QStringLiteral("il foglio ha più di 4 GiB di testo");
        return false;
    }
    foglio.celle.reserve(totale);

    // Formats by content, so that one used in several blocks gets a single index. The separator
    // keeps neighbouring fields from running together.
    QHash<QString, quint16> indici;
    for (size_t i = 0; i < foglio.formati.size(); ++i) {
        const FormatoNumero &f = foglio.formati[i];
        indici.insert(QString::number(f.incorporato) + u'\x1f' + f.codice + u'\x1f' + f.tipoValore +
                          u'\x1f' + f.valuta,
                      quint16(i));
    }

    // The zero-based index after the last row placed, taken by rows that carry no index of their
    // own.
    qint64 prossima = 0;
    for (BloccoRighe &blocco : blocchi) {
        std::vector<quint16> mappa(blocco.formati.size());
        for (size_t i = 0; i < blocco.formati.size(); ++i) {
            const FormatoNumero &f = blocco.formati[i];
            const QString chiave = QString::number(f.incorporato) + u'\x1f' + f.codice + u'\x1f' +
                                   f.tipoValore + u'\x1f' + f.valuta;
            auto trovato = indici.constFind(chiave);
            if (trovato == indici.constEnd()) {
                if (foglio.formati.size() > 0xFFFF) {
                    errore = QStringLiteral("il foglio ha più di 65 535 formati numerici");
                    return false;
                }
                foglio.formati.push_back(f);
                trovato = indici.insert(chiave, quint16(foglio.formati.size() - 1));
            }
            mappa[i] = *trovato;
        }
        // Taken before the append: it is where this block's text will begin, and what its cells'
        // offsets must grow by.
        const quint64 base = foglio.testi.size();
        foglio.testi += blocco.testi;
        for (const quint32 i : blocco.celleTestoProprio)
            blocco.celle[i].dato += base;
        for (Cella &cella : blocco.celle)
            cella.formato = mappa[cella.formato];

        for (const BloccoRighe::Riga &riga : blocco.righe) {
            const qint64 indice = riga.indice >= 0 ? riga.indice : prossima;
            // A repeated index is refused too. Being zero-based, prossima is also the last row's
            // number counted from 1, so the message adds nothing to it.
            if (riga.indice >= 0 && riga.indice < prossima) {
                errore = QStringLiteral("la riga %1 viene dopo la %2: le righe sono fuori ordine")
                             .arg(riga.indice + 1)
                             .arg(prossima);
                return false;
            }
            // Empty rows take a place, and cells only when a full row follows.
            const qint64 ripetizioni = qMin<qint64>(riga.ripetizioni, qint64(1) << 40);
            // Empty rows at the end of a sheet thus never reach the limit check below. The cap at
            // 2^40 keeps the sums from overflowing however many follow.
            if (riga.celle == 0) {
                prossima = qMin<qint64>(indice + ripetizioni, qint64(1) << 40);
                continue;
            }
            if (indice + ripetizioni > Foglio::MassimoRighe) {
                errore = QStringLiteral("la riga %1 è oltre l'ultima di un foglio (%2)")
                             .arg(qMax(indice, Foglio::MassimoRighe) + 1)
                             .arg(Foglio::MassimoRighe);
                return false;
            }
            // Only the copies beyond the first are charged here: 5 repetitions of 3 cells take 12.
            if (!bilancio.Prendi((ripetizioni - 1) * riga.celle)) {
                errore = bilancio.Troppe();
                return false;
            }
            // Each skipped row gets the present cell count as its bound, and so holds no cells.
            while (foglio.Righe() < indice)
                foglio.inizioRiga.push_back(quint32(foglio.celle.size()));
            const auto da = blocco.celle.begin() + riga.prima;
            for (qint64 k = 0; k < ripetizioni; ++k) {
                foglio.celle.insert(foglio.celle.end(), da, da + riga.celle);
                foglio.inizioRiga.push_back(quint32(foglio.celle.size()));
            }
            foglio.colonne = qMax(foglio.colonne, int(riga.celle));
            prossima = indice + ripetizioni;
        }
        // Frees the block at once, so that the sheet and all its blocks are not held in full
        // together.
        blocco = BloccoRighe{};
    }
    return true;
}

// Letters come out last first, in a base 26 without a zero: column 27 starts with c = 28, gives
// 'B', then c = 1 gives 'A', hence "AB". A negative column gives an empty name.
QString NomeColonna(qint64 colonna)
{
    QString nome;
    for (qint64 c = colonna + 1; c > 0; c = (c - 1) / 26)
        nome.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    return nome;
}

// Both arguments count from zero: row 9 and column 27 give "AB10".
QString NomeCella(qint64 riga, qint64 colonna)
{
    return NomeColonna(colonna) + QString::number(riga + 1);
}

} // namespace sorvelo
