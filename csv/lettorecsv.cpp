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

} // namespace

LettoreCsv::LettoreCsv(QIODevice &ingresso, qsizetype blocco)
    : ingresso_(ingresso)
    , buffer_(size_t(qMax<qsizetype>(blocco, 1)))
{
}

// Moves the bytes not yet handed over to the front, grows the buffer when they
// fill it, and reads more. False when nothing more could be read.
bool LettoreCsv::riempi()
{
    if (finito_)
        return false;
    if (inizio_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + inizio_,
                     static_cast<size_t>(fine_ - inizio_));
        fine_ -= inizio_;
        inizio_ = 0;
    }
    if (fine_ == qsizetype(buffer_.size()))
        buffer_.resize(buffer_.size() * 2);
    const qint64 letti = ingresso_.read(buffer_.data() + fine_, qint64(buffer_.size()) - fine_);
    if (letti < 0) {
        errore_ = ingresso_.errorString();
        finito_ = true;
        return false;
    }
    if (letti == 0) {
        finito_ = true;
        return false;
    }
    fine_ += letti;
    return true;
}

// The end of the record that starts at da: the position of its LF, or -1 when
// the buffer holds no whole record (aperte then tells whether it stops inside
// a quoted value). A quote opens a quoted value only at the start of a value,
// as dividi reads it; in the first record either separator starts a value.
qsizetype LettoreCsv::fineRecord(qsizetype da, bool &aperte) const
{
    const char *p = buffer_.data() + da;
    const char *fine = buffer_.data() + fine_;
    const char *a = trova(p, fine, '\n');
    // The common case: no quote before the line end.
    if (a && !trova(p, a, '"'))
        return a - buffer_.data();
    aperte = false;
    bool inizioValore = true;
    while (p < fine) {
        const char c = *p;
        if (inizioValore && c == '"') {
            for (++p;;) {
                const char *v = trova(p, fine, '"');
                if (!v || v + 1 == fine) {
                    // Without the next byte a closing quote cannot be told from a
                    // doubled one; at the end of the input it closes.
                    aperte = !v;
                    return -1;
                }
                p = v + 1;
                if (*p != '"')
                    break;
                ++p;
            }
            inizioValore = false;
            continue;
        }
        if (c == '\n')
            return p - buffer_.data();
        inizioValore = c == separatore_ || (primo_ && (c == ';' || c == ','));
        ++p;
    }
    return -1;
}

bool LettoreCsv::Leggi(RigaCsv &riga)
{
    if (!LeggiRecord(riga))
        return false;
    DividiCsv(riga.grezza, separatore_, riga, copie_);
    return true;
}

bool LettoreCsv::LeggiRecord(RigaCsv &riga)
{
    riga.campi.clear();
    for (;;) {
        bool aperte = false;
        qsizetype a = fineRecord(inizio_, aperte);
        while (a < 0) {
            if (!riempi()) {
                if (!errore_.isEmpty() || fine_ == inizio_)
                    return false;
                a = fine_; // the last record, without a line end
                break;
            }
            aperte = false;
            a = fineRecord(inizio_, aperte);
        }

        const char *inizio = buffer_.data() + inizio_;
        std::string_view record(inizio, static_cast<size_t>(a - inizio_));
        riga.fineRiga =
            a < fine_ ? std::string_view(inizio + record.size(), 1) : std::string_view();
        if (!record.empty() && record.back() == '\r') {
            record.remove_suffix(1);
            riga.fineRiga = std::string_view(inizio + record.size(), riga.fineRiga.size() + 1);
        }
        inizio_ = a < fine_ ? a + 1 : a;
        riga.riga = riga_;
        riga_ += std::count(record.begin(), record.end(), '\n') + 1;

        if (primo_) {
            primo_ = false;
            if (record.substr(0, 3) == "\xEF\xBB\xBF") {
                bom_ = true;
                record.remove_prefix(3);
            }
            // The separator of the first record decides.
            bool dentro = false;
            for (const char c : record) {
                if (c == '"') {
                    dentro = !dentro;
                } else if (c == ';' && !dentro) {
                    separatore_ = ';';
                    break;
                }
            }
        }
        if (record.empty())
            continue;

        riga.grezza = record;
        riga.virgoletteAperte = aperte && a == fine_;
        return true;
    }
}

qsizetype LettoreCsv::LeggiRighe(std::string &testo, qsizetype righe)
{
    if (primo_)
        return 0;
    qsizetype prese = 0;
    while (prese < righe) {
        const char *inizio = buffer_.data() + inizio_;
        const char *fine = buffer_.data() + fine_;
        const char *p = inizio;
        qsizetype qui = 0;
        for (const char *a; prese + qui < righe && (a = trova(p, fine, '\n')); p = a + 1)
            ++qui;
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
        testo.append(inizio, size_t(p - inizio));
        inizio_ += p - inizio;
        // Stopped by a quote, or with all it was asked for, or at the end.
        if (virgolette || prese == righe || !riempi())
            break;
    }
    riga_ += prese;
    return prese;
}

bool RigheIntere::Prossima(RigaCsv &riga)
{
    while (!resto_.empty()) {
        const char *inizio = resto_.data();
        const char *a = trova(inizio, inizio + resto_.size(), '\n');
        const size_t lunghezza = a ? size_t(a - inizio) : resto_.size();
        std::string_view record(inizio, lunghezza);
        size_t fineRiga = a ? 1 : 0;
        if (!record.empty() && record.back() == '\r') {
            record.remove_suffix(1);
            ++fineRiga;
        }
        resto_.remove_prefix(lunghezza + (a ? 1 : 0));
        if (record.empty())
            continue;
        riga.grezza = record;
        riga.fineRiga = std::string_view(inizio + record.size(), fineRiga);
        riga.virgoletteAperte = false;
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
