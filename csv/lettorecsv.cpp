#include "lettorecsv.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sorvelo {

namespace {

const char *trova(const char *da, const char *a, char c)
{
    return static_cast<const char *>(std::memchr(da, c, static_cast<size_t>(a - da)));
}

// A line's end, as the text it is.
std::string_view FineRiga(bool cr, bool lf)
{
    return lf ? (cr ? std::string_view("\r\n") : std::string_view("\n"))
              : (cr ? std::string_view("\r") : std::string_view());
}

// Whether a record is Excel's line that names the separator: "sep=" (in any
// case) and one of the three.
bool RigaSep(std::string_view record)
{
    if (record.size() != 5 || (record[4] != ';' && record[4] != ',' && record[4] != '\t'))
        return false;
    for (size_t i = 0; i < 4; ++i)
        if ((record[i] | 0x20) != "sep="[i])
            return false;
    return true;
}

} // namespace

LettoreCsv::LettoreCsv(QIODevice &ingresso, qsizetype blocco)
    : LettoreCsv(ingresso, OpzioniCsv(), blocco)
{
}

LettoreCsv::LettoreCsv(QIODevice &ingresso, const OpzioniCsv &opzioni, qsizetype blocco)
    : ingresso_(ingresso)
    , opzioni_(opzioni)
    , blocco_(qMax<qsizetype>(blocco, 1))
    , buffer_(size_t(blocco_))
{
    if (opzioni_.codificaNota)
        opzioni_.codifiche = true;
    opzioni_.interruzioniMassime = qMax(opzioni_.interruzioniMassime, 0);
    opzioni_.lunghezzaMassima = qMax<qsizetype>(opzioni_.lunghezzaMassima, 1);
}

// Reads more bytes as they are after those held (sospesi_ counts them); the
// buffer grows when they fill it. The count read, 0 at the end, -1 on a
// failure (kept in errore_).
qint64 LettoreCsv::leggiGrezzo()
{
    if (finito_)
        return 0;
    const qsizetype occupati = fine_ + sospesi_;
    if (occupati == qsizetype(buffer_.size()))
        buffer_.resize(buffer_.size() * 2);
    const qint64 chiesti = qint64(buffer_.size()) - occupati;
    const qint64 letti = ingresso_.read(buffer_.data() + occupati, chiesti);
    breve_ = letti < chiesti && ingresso_.isSequential();
    if (letti <= 0) {
        if (letti < 0)
            errore_ = ingresso_.errorString();
        finito_ = true;
        return letti < 0 ? -1 : 0;
    }
    sospesi_ += letti;
    return letti;
}

// Room in the buffer for n more bytes after those held.
void LettoreCsv::spazio(qsizetype n)
{
    const qsizetype serve = fine_ + sospesi_ + n;
    if (serve > qsizetype(buffer_.size()))
        buffer_.resize(size_t(std::max(serve, qsizetype(buffer_.size()) * 2)));
}

// Counts bytes read otherwise than in the input's encoding, the first of them
// at dove in the buffer.
void LettoreCsv::nonValido(qsizetype dove, qint64 quanti)
{
    if (quanti == 0)
        return;
    if (nonValidi_ == 0)
        rigaNonValida_ = riga_ + std::count(buffer_.data() + inizio_, buffer_.data() + dove, '\n');
    nonValidi_ += quanti;
}

// Decides the encoding before the first record, and makes the bytes read for
// it into the buffer's first text.
void LettoreCsv::avvia()
{
    avviato_ = true;
    while (sospesi_ < 3 && leggiGrezzo() > 0) {
    }
    const auto inizia = [this](Codifica c) {
        const std::string_view bom = BomDi(c);
        return !bom.empty() && sospesi_ >= qsizetype(bom.size()) &&
               std::memcmp(buffer_.data(), bom.data(), bom.size()) == 0;
    };
    Codifica codifica = Codifica::Utf8;
    if (!opzioni_.codifiche) {
        codifica = inizia(Codifica::Utf8Bom) ? Codifica::Utf8Bom : Codifica::Utf8;
    } else if (opzioni_.codificaNota) {
        codifica = *opzioni_.codificaNota;
        if (codifica == Codifica::Utf8 || codifica == Codifica::Utf8Bom)
            codifica = inizia(Codifica::Utf8Bom) ? Codifica::Utf8Bom : Codifica::Utf8;
    } else {
        for (const Codifica c : {Codifica::Utf8Bom, Codifica::Utf16Le, Codifica::Utf16Be})
            if (inizia(c))
                codifica = c;
        if (codifica == Codifica::Utf8)
            codifica = rileva();
    }
    codifica_ = codifica;
    if (inizia(codifica)) {
        bom_ = true;
        const auto lunghezza = qsizetype(BomDi(codifica).size());
        inizio_ = fine_ = lunghezza;
        sospesi_ -= lunghezza;
    }
    if (codifica == Codifica::Utf8 || codifica == Codifica::Utf8Bom) {
        if (opzioni_.codifiche) {
            convalida(finito_);
        } else {
            fine_ += sospesi_;
            sospesi_ = 0;
        }
        return;
    }
    // The bytes read are the start of the input to convert.
    entrata_.resize(size_t(std::max(blocco_, sospesi_)) + 4);
    std::memcpy(entrata_.data(), buffer_.data() + fine_, size_t(sospesi_));
    riporto_ = sospesi_;
    sospesi_ = 0;
    inizio_ = fine_ = 0;
    converti(0, finito_);
}

// Without a byte-order mark: UTF-8 when the first byte that is not ASCII, in
// the look-ahead, begins a valid sequence, Windows-1252 when it does not.
Codifica LettoreCsv::rileva()
{
    qsizetype visti = 0; // the bytes held known to be ASCII
    for (;;) {
        const char *p = buffer_.data() + fine_;
        const qsizetype vista = std::min(sospesi_, OpzioniCsv::Anticipo);
        visti += PrefissoAscii(p + visti, vista - visti);
        if (visti < vista) {
            const int sequenza = SequenzaUtf8(p + visti, sospesi_ - visti);
            if (sequenza < 0 && leggiGrezzo() > 0)
                continue; // its end is still to come
            return sequenza > 0 ? Codifica::Utf8 : Codifica::Windows1252;
        }
        // A stream that has no more ready is not waited for: its lines are
        // handed over as they come, and a later accent still reads right.
        if (vista == OpzioniCsv::Anticipo || breve_ || leggiGrezzo() <= 0)
            return Codifica::Utf8;
    }
}

// Input taken as UTF-8 with codifiche: the bytes held after fine_ checked and
// added to the text, those that are not UTF-8 read as Windows-1252. Unless
// ultimo, a sequence cut short by the end stays held for the next bytes.
void LettoreCsv::convalida(bool ultimo)
{
    const char *p = buffer_.data() + fine_;
    const qsizetype n = sospesi_;
    const qsizetype valido = PrefissoUtf8(p, n);
    if (valido == n || (!ultimo && SequenzaUtf8(p + valido, n - valido) < 0)) {
        fine_ += valido;
        sospesi_ = n - valido;
        return;
    }
    // A byte that is not UTF-8, rare: what follows it is converted through a
    // copy, as it may grow.
    fine_ += valido;
    appoggio_.assign(p + valido, size_t(n - valido));
    sospesi_ = 0;
    spazio(3 * qsizetype(appoggio_.size()));
    qsizetype scritti = 0;
    qsizetype primo = -1;
    qint64 quanti = 0;
    const qsizetype presi = Utf8Riparato(appoggio_.data(), qsizetype(appoggio_.size()), ultimo,
                                         buffer_.data() + fine_, scritti, quanti, primo);
    nonValido(fine_ + primo, quanti);
    fine_ += scritti;
    sospesi_ = qsizetype(appoggio_.size()) - presi;
    std::memcpy(buffer_.data() + fine_, appoggio_.data() + presi, size_t(sospesi_));
}

// Input in UTF-16 or Windows-1252: the letti bytes read into entrata_, after
// those left from the last block, converted into the buffer.
void LettoreCsv::converti(qsizetype letti, bool ultimo)
{
    const qsizetype n = riporto_ + letti;
    const char *p = entrata_.data();
    qsizetype scritti = 0;
    qsizetype presi = n;
    if (codifica_ == Codifica::Windows1252) {
        spazio(3 * n);
        scritti = DaWindows1252(p, n, buffer_.data() + fine_);
    } else {
        spazio(n / 2 * 3 + 6);
        qsizetype primo = -1;
        qint64 quanti = 0;
        presi = DaUtf16(p, n, codifica_ == Codifica::Utf16Be, ultimo, buffer_.data() + fine_,
                        scritti, quanti, primo);
        nonValido(fine_ + primo, quanti);
    }
    fine_ += scritti;
    riporto_ = n - presi;
    std::memmove(entrata_.data(), p + presi, size_t(riporto_));
}

// Moves the text not yet handed over to the front, and adds more of the
// input to it. False when nothing more could be read.
bool LettoreCsv::riempi()
{
    if (finito_)
        return false;
    if (inizio_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + inizio_,
                     static_cast<size_t>(fine_ + sospesi_ - inizio_));
        fine_ -= inizio_;
        inizio_ = 0;
    }
    if (codifica_ == Codifica::Utf8 || codifica_ == Codifica::Utf8Bom) {
        const qint64 letti = leggiGrezzo();
        if (letti < 0)
            return false;
        if (!opzioni_.codifiche) {
            fine_ += sospesi_;
            sospesi_ = 0;
            return letti > 0;
        }
        if (letti == 0 && sospesi_ == 0)
            return false;
        convalida(letti == 0);
        return true;
    }
    const qint64 letti = ingresso_.read(entrata_.data() + riporto_, blocco_);
    breve_ = letti < blocco_ && ingresso_.isSequential();
    if (letti <= 0) {
        if (letti < 0) {
            errore_ = ingresso_.errorString();
            finito_ = true;
            return false;
        }
        finito_ = true;
        if (riporto_ == 0)
            return false;
    }
    converti(qMax<qint64>(letti, 0), letti <= 0);
    return true;
}

bool LettoreCsv::separa(char c) const
{
    if (c == separatore_)
        return true;
    // In the first record any of them may be the one.
    return primo_ && !separatoreDato_ &&
           (c == ';' || c == ',' || (c == '\t' && opzioni_.separatori));
}

// Looks for the end of the record at inizio_, from where the last look
// stopped: Fine with a at its LF; Manca when the text held ends first (the
// look resumes there); Aperta when a quote is still open at one line break
// too many, or the record of more lines grows past the limit; Lunga when its
// first line does. A quote opens a quoted value only at the start of a value,
// as DividiCsv reads it.
LettoreCsv::Esito LettoreCsv::cerca(qsizetype &a)
{
    Ricerca &r = ricerca_;
    const char *base = buffer_.data() + inizio_;
    const qsizetype presenti = fine_ - inizio_;
    const qsizetype limite = opzioni_.lunghezzaMassima;
    // The record's bytes and its LF, no further.
    const char *fine = base + std::min(presenti, limite + 1);
    const char *p = base + r.pos;
    if (r.pos == 0) {
        // The common case: no quote before the line end.
        const char *lf = trova(p, fine, '\n');
        if (lf && !trova(p, lf, '"')) {
            a = inizio_ + (lf - base);
            return Esito::Fine;
        }
    }
    while (p < fine) {
        if (r.dentro) {
            const char *v = trova(p, fine, '"');
            const char *fino = v ? v : fine;
            for (const char *lf; (lf = trova(p, fino, '\n')); p = lf + 1) {
                if (r.primaLF < 0)
                    r.primaLF = lf - base;
                if (++r.interruzioni > opzioni_.interruzioniMassime)
                    return Esito::Aperta;
            }
            if (!v) {
                p = fine;
                break;
            }
            if (v + 1 == base + presenti) {
                // Without the next byte a closing quote cannot be told from a
                // doubled one: the look resumes at this one.
                p = v;
                break;
            }
            p = v + 1;
            if (*p == '"') {
                ++p;
                continue;
            }
            r.dentro = false;
            continue;
        }
        const char c = *p;
        if (r.inizioValore && c == '"') {
            r.dentro = true;
            r.inizioValore = false;
            ++p;
            continue;
        }
        if (c == '\n') {
            a = inizio_ + (p - base);
            return Esito::Fine;
        }
        r.inizioValore = separa(c);
        ++p;
    }
    r.pos = p - base;
    if (r.pos > limite)
        return r.primaLF < 0 ? Esito::Lunga : Esito::Aperta;
    return Esito::Manca;
}

// Reads past the rest of a line too long, from da (the bytes before it hold
// no LF): what is read is dropped as it comes. Sets fineRiga to its line end.
void LettoreCsv::saltaRiga(qsizetype da, std::string_view &fineRiga)
{
    char ultimo = buffer_[size_t(da - 1)];
    for (;;) {
        const char *inizio = buffer_.data() + da;
        const char *lf = trova(inizio, buffer_.data() + fine_, '\n');
        if (lf) {
            fineRiga = FineRiga((lf > inizio ? lf[-1] : ultimo) == '\r', true);
            inizio_ = lf + 1 - buffer_.data();
            return;
        }
        if (fine_ > da)
            ultimo = buffer_[size_t(fine_ - 1)];
        inizio_ = fine_;
        if (!riempi()) {
            fineRiga = FineRiga(ultimo == '\r', false);
            return;
        }
        da = inizio_;
    }
}

void LettoreCsv::scegliSeparatore(std::string_view record)
{
    // The three counted outside quotes; without separatori only whether
    // there is a ';'.
    qsizetype punto = 0;
    qsizetype tab = 0;
    qsizetype virgola = 0;
    bool dentro = false;
    for (const char c : record) {
        if (c == '"')
            dentro = !dentro;
        else if (dentro)
            continue;
        else if (c == ';')
            ++punto;
        else if (c == '\t')
            ++tab;
        else if (c == ',')
            ++virgola;
    }
    if (!opzioni_.separatori)
        separatore_ = punto > 0 ? ';' : ',';
    else if (punto >= tab && punto >= virgola && punto > 0)
        separatore_ = ';';
    else if (tab >= virgola && tab > 0)
        separatore_ = '\t';
    else
        separatore_ = ',';
}

bool LettoreCsv::Leggi(RigaCsv &riga)
{
    if (!LeggiRecord(riga))
        return false;
    if (!riga.vuota)
        DividiCsv(riga.grezza, separatore_, riga, copie_);
    return true;
}

bool LettoreCsv::LeggiRecord(RigaCsv &riga)
{
    if (!avviato_)
        avvia();
    riga.campi.clear();
    for (;;) {
        qsizetype a = -1;
        Esito esito = cerca(a);
        bool finale = false; // the input ended inside the record
        while (esito == Esito::Manca) {
            if (!riempi()) {
                if (!errore_.isEmpty() || fine_ == inizio_)
                    return false;
                finale = true;
                break;
            }
            esito = cerca(a);
        }
        const Ricerca r = ricerca_;
        ricerca_ = {};
        riga.riga = riga_;
        riga.virgoletteAperte = false;
        riga.troppoLunga = false;
        riga.vuota = false;

        const char *inizio = buffer_.data() + inizio_;
        std::string_view record;
        if (finale) {
            // A quote just before the end closes its value.
            const bool aperta = r.dentro && r.pos != fine_ - inizio_ - 1;
            if (fine_ - inizio_ > opzioni_.lunghezzaMassima)
                esito = r.primaLF < 0 ? Esito::Lunga : Esito::Aperta;
            else if (aperta && opzioni_.apertaSuPrimaRiga && r.primaLF >= 0)
                esito = Esito::Aperta;
            else
                riga.virgoletteAperte = aperta;
        }
        if (esito == Esito::Lunga) {
            // Its first bytes, not cutting a character.
            qsizetype taglio = opzioni_.lunghezzaMassima;
            for (int k = 0; k < 3 && taglio > 0 && (inizio[taglio] & 0xC0) == 0x80; ++k)
                --taglio;
            lunga_.assign(inizio, size_t(taglio));
            record = lunga_;
            riga.troppoLunga = true;
            saltaRiga(inizio_ + r.pos, riga.fineRiga);
            ++riga_;
        } else {
            const bool aperta = esito == Esito::Aperta;
            if (aperta)
                a = inizio_ + r.primaLF;
            else if (finale)
                a = fine_;
            record = std::string_view(inizio, size_t(a - inizio_));
            const bool cr = !record.empty() && record.back() == '\r';
            if (cr)
                record.remove_suffix(1);
            riga.fineRiga = FineRiga(cr, a < fine_);
            inizio_ = a < fine_ ? a + 1 : a;
            riga_ += aperta ? 1 : r.interruzioni + 1;
            riga.virgoletteAperte = riga.virgoletteAperte || aperta;
        }

        if (record.empty()) {
            if (!opzioni_.righeVuote)
                continue;
            riga.grezza = {};
            riga.vuota = true;
            return true;
        }
        if (primo_) {
            if (opzioni_.separatori && riga.riga == 1 && RigaSep(record)) {
                separatore_ = record[4];
                separatoreDato_ = true;
                rigaSeparatore_.assign(record);
                rigaSeparatore_.append(riga.fineRiga);
                continue;
            }
            primo_ = false;
            if (!separatoreDato_)
                scegliSeparatore(record);
        }
        riga.grezza = record;
        return true;
    }
}

qsizetype LettoreCsv::LeggiRighe(std::string &testo, qsizetype righe)
{
    if (primo_)
        return 0;
    const qsizetype limite = opzioni_.lunghezzaMassima;
    qsizetype prese = 0;
    while (prese < righe) {
        const char *inizio = buffer_.data() + inizio_;
        const char *fine = buffer_.data() + fine_;
        const char *p = inizio;
        qsizetype qui = 0;
        bool lunga = false;
        for (const char *a; prese + qui < righe && (a = trova(p, fine, '\n')); p = a + 1) {
            if (a - p > limite) {
                lunga = true;
                break;
            }
            ++qui;
        }
        // Only the lines about to be taken are looked at for a quote: those
        // from the one that holds it on go record by record.
        const char *virgolette = trova(inizio, p, '"');
        if (virgolette) {
            p = inizio;
            qui = 0;
            for (const char *a; (a = trova(p, virgolette, '\n')); p = a + 1)
                ++qui;
        }
        prese += qui;
        riga_ += qui;
        testo.append(inizio, size_t(p - inizio));
        inizio_ += p - inizio;
        // Stopped by a quote or a line too long, or with all it was asked
        // for, or when a stream has no more ready, or at the end.
        if (virgolette || lunga || prese == righe || fine - p > limite || (prese > 0 && breve_) ||
            !riempi())
            break;
    }
    return prese;
}

bool LettoreCsv::Attesa() const
{
    return breve_ && !trova(buffer_.data() + inizio_, buffer_.data() + fine_, '\n');
}

bool RigheIntere::Prossima(RigaCsv &riga)
{
    while (!resto_.empty()) {
        const char *inizio = resto_.data();
        const char *a = trova(inizio, inizio + resto_.size(), '\n');
        const size_t lunghezza = a ? size_t(a - inizio) : resto_.size();
        std::string_view record(inizio, lunghezza);
        const bool cr = !record.empty() && record.back() == '\r';
        if (cr)
            record.remove_suffix(1);
        resto_.remove_prefix(lunghezza + (a ? 1 : 0));
        if (record.empty() && !righeVuote_)
            continue;
        riga.grezza = record;
        riga.fineRiga = FineRiga(cr, a != nullptr);
        riga.virgoletteAperte = false;
        riga.troppoLunga = false;
        riga.vuota = record.empty();
        if (riga.vuota)
            riga.campi.clear();
        riga.riga = 0;
        return true;
    }
    return false;
}

namespace {

#ifdef __SSE2__
// Splits a record of at most 64 bytes without quotes, the usual line of a
// list: the positions of its separators and quotes found 16 bytes at a time,
// in place of a test and a branch for every byte. False, with nothing done,
// for a longer record or one with a quote.
bool DividiBreve(std::string_view record, char separatore, RigaCsv &riga)
{
    constexpr size_t Massimo = 64;
    const size_t n = record.size();
    if (n > Massimo)
        return false;
    alignas(16) char copia[Massimo] = {};
    std::memcpy(copia, record.data(), n);
    const __m128i separatori = _mm_set1_epi8(separatore);
    const __m128i virgolette = _mm_set1_epi8('"');
    quint64 dove = 0;
    quint64 quote = 0;
    for (size_t k = 0; k < Massimo; k += 16) {
        const __m128i byte = _mm_load_si128(reinterpret_cast<const __m128i *>(copia + k));
        dove |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(byte, separatori)))) << k;
        quote |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(byte, virgolette)))) << k;
    }
    const quint64 dentro = n == Massimo ? ~quint64(0) : (quint64(1) << n) - 1;
    if ((quote & dentro) != 0)
        return false;
    dove &= dentro;
    size_t inizio = 0;
    for (; dove != 0; dove &= dove - 1) {
        const auto fine = size_t(std::countr_zero(dove));
        riga.campi.emplace_back(record.data() + inizio, fine - inizio);
        inizio = fine + 1;
    }
    riga.campi.emplace_back(record.data() + inizio, n - inizio);
    return true;
}
#endif

} // namespace

void DividiCsv(std::string_view record, char separatore, RigaCsv &riga, std::string &copie)
{
    riga.campi.clear();
    copie.clear();
#ifdef __SSE2__
    if (DividiBreve(record, separatore, riga))
        return;
#endif
    // Copies never need more room than the record, so they never move.
    copie.reserve(record.size());
    const char *p = record.data();
    const char *fine = p + record.size();
    for (;;) {
        if (p < fine && *p == '"') {
            const char *valore = p + 1;
            const char *q = valore;
            bool doppie = false;
            const char *chiusa = nullptr;
            while (!chiusa) {
                const char *v = trova(q, fine, '"');
                if (!v) {
                    chiusa = fine; // never closed: the rest of the record
                } else if (v + 1 < fine && v[1] == '"') {
                    doppie = true;
                    q = v + 2;
                } else {
                    chiusa = v;
                }
            }
            p = chiusa < fine ? chiusa + 1 : fine;
            const char *prossimo = trova(p, fine, separatore);
            const char *dopo = prossimo ? prossimo : fine;
            if (!doppie && dopo == p) {
                riga.campi.emplace_back(valore, static_cast<size_t>(chiusa - valore));
            } else {
                const size_t da = copie.size();
                for (const char *c = valore; c < chiusa; ++c) {
                    copie.push_back(*c);
                    if (*c == '"' && c + 1 < chiusa)
                        ++c;
                }
                copie.append(p, static_cast<size_t>(dopo - p));
                riga.campi.emplace_back(copie.data() + da, copie.size() - da);
            }
            p = dopo;
        } else {
            // Values are short: a plain loop finds their end sooner than memchr.
            const char *dopo = p;
            while (dopo < fine && *dopo != separatore)
                ++dopo;
            riga.campi.emplace_back(p, static_cast<size_t>(dopo - p));
            p = dopo;
        }
        if (p == fine)
            return;
        ++p; // past the separator: a value follows, even an empty last one
    }
}

} // namespace sorvelo
