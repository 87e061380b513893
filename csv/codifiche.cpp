/*
 * Converts blocks of text from Windows-1252 and UTF-16 to UTF-8 and back, and repairs UTF-8 mixed
 * with other bytes. The UTF-8 readers share one pattern: PrefissoAscii skips the plain run,
 * SequenzaUtf8 judges what follows, and LeggiUtf8 decodes it only once it is known to be valid. No
 * state is kept between calls, so a caller working block by block must put the bytes not taken in
 * front of the next block, and set ultimo on the last. The converters neither add nor strip a
 * byte-order mark; BomDi only supplies it.
 */
#include "codifiche.h"

#include <QChar>
#include <QString>

#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sorvelo {

namespace {

// The characters of Windows-1252's bytes 0x80 to 0x9F; the undefined ones as
// the control characters of their own number. From 0xA0 on the byte is the
// character.
constexpr std::array<char16_t, 32> Alti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t Sostituto = 0xFFFD;

char32_t Carattere1252(unsigned char c)
{
    // Byte 0x80 gives Alti[0], U+20AC, while 0xE9 is past the table's range and stays U+00E9.
    return c >= 0x80 && c < 0xA0 ? Alti[c - 0x80] : c;
}

// Writes the UTF-8 of c at o; returns the position after it.
char *ScriviUtf8(char *o, char32_t c)
{
    // The thresholds are the largest values that 7, 11 and 16 payload bits hold. U+20AC takes the
    // third branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, that is E2 82 AC. Surrogates are not
    // refused here, so callers must replace them first.
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xC0 | c >> 6);
        *o++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = char(0xE0 | c >> 12);
        *o++ = char(0x80 | (c >> 6 & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    } else {
        *o++ = char(0xF0 | c >> 18);
        *o++ = char(0x80 | (c >> 12 & 0x3F));
        *o++ = char(0x80 | (c >> 6 & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    }
    return o;
}

// The UTF-8 of the 128 upper bytes of Windows-1252, worked out once.
struct Utf8Alto
{
    // Three bytes are enough, as every character of Alti is below U+10000. There is no terminator:
    // lunghezza tells how many count.
    char byte[3];
    quint8 lunghezza;
};

const std::array<Utf8Alto, 128> &TabellaAlta()
{
    // Filled at the first call; the language makes that initialisation happen once even when
    // several threads arrive together.
    static const std::array<Utf8Alto, 128> tabella = [] {
        std::array<Utf8Alto, 128> t{};
        for (int c = 0; c < 128; ++c) {
            char *fine =
                ScriviUtf8(t[size_t(c)].byte, Carattere1252(static_cast<unsigned char>(c + 0x80)));
            t[size_t(c)].lunghezza = quint8(fine - t[size_t(c)].byte);
        }
        return t;
    }();
    return tabella;
}

char *Scrivi1252(char *o, unsigned char c)
{
    // c must be 0x80 or more, or the index would fall outside the table. Both callers ensure it by
    // dealing with ASCII first.
    const Utf8Alto &u = TabellaAlta()[c - 0x80];
    // A fixed-size copy avoids a loop over the length. Bytes beyond lunghezza are overwritten by
    // the next character or lie past the count returned.
    std::memcpy(o, u.byte, 3); // room for three is always there
    return o + u.lunghezza;
}

// The character of the valid sequence of n bytes at p.
char32_t LeggiUtf8(const unsigned char *p, int n)
{
    // Nothing is checked here: n must be a positive result of SequenzaUtf8 for the same bytes. C3
    // A9 gives 0x03 << 6 | 0x29, which is U+00E9.
    switch (n) {
    case 1:
        return p[0];
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
               char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    }
}

} // namespace

qsizetype PrefissoAscii(const char *p, qsizetype n)
{
    qsizetype i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const int alti =
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)));
        // Bit k of the mask is the top bit of byte k, so the number of trailing zeros is the
        // distance to the first byte that is not ASCII.
        if (alti != 0)
            return i + std::countr_zero(unsigned(alti));
    }
#endif
    // Takes the last bytes, fewer than 16, or the whole block where SSE2 is not available.
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

namespace {

// The byte of Windows-1252 for c, or -1 when it has none.
int Byte1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return int(c);
    // Between U+0080 and U+009F only the five undefined bytes stand for themselves. U+0080 has no
    // byte, because 0x80 already means U+20AC.
    if (c < 0xA0)
        return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D ? int(c) : -1;
    for (size_t i = 0; i < Alti.size(); ++i)
        if (Alti[i] == c)
            return int(0x80 + i);
    return -1;
}

// For a character Windows-1252 does not hold, the letter it is made of when
// that one is held: its canonical decomposition's first character, as deep as
// it goes. -1 when there is none.
int Base1252(char32_t c)
{
    // Each round peels off one mark: U+1E69 becomes U+1E63 and then "s". The limit bounds the work
    // for each character.
    for (int livello = 0; livello < 4; ++livello) {
        // Only canonical decompositions count. A compatibility one, such as that of the "fi"
        // ligature, would keep just its first letter and lose the rest.
        if (QChar::decompositionTag(c) != QChar::Canonical)
            return -1;
        const QString parti = QChar::decomposition(c);
        if (parti.isEmpty())
            return -1;
        c = parti.at(0).isHighSurrogate() && parti.size() > 1
                ? QChar::surrogateToUcs4(parti.at(0), parti.at(1))
                : parti.at(0).unicode();
        const int byte = Byte1252(c);
        if (byte >= 0)
            return byte;
    }
    return -1;
}

} // namespace

std::string_view BomDi(Codifica codifica)
{
    // The views point at string literals, so they stay valid for the whole run. None of the marks
    // holds a zero byte, so each length comes out right.
    switch (codifica) {
    case Codifica::Utf8Bom:
        return "\xEF\xBB\xBF";
    case Codifica::Utf16Le:
        return "\xFF\xFE";
    case Codifica::Utf16Be:
        return "\xFE\xFF";
    case Codifica::Utf8:
    case Codifica::Windows1252:
        break;
    }
    return {};
}

qsizetype DaWindows1252(const char *p, qsizetype n, char *out)
{
    char *o = out;
    qsizetype i = 0;
    while (i < n) {
#ifdef __SSE2__
        // Out has room for three bytes a byte, so a whole step of 16 may be
        // stored where fewer are ASCII.
        while (i + 16 <= n) {
            const __m128i byte = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), byte);
            const int alti = _mm_movemask_epi8(byte);
            if (alti != 0) {
                // The ASCII bytes before the first high one are already stored. Only they are
                // counted, and the next write at o covers the others.
                const int ascii = std::countr_zero(unsigned(alti));
                o += ascii;
                i += ascii;
                break;
            }
            o += 16;
            i += 16;
        }
        // A block that ends in a full ASCII step leaves nothing to read, and p[i] below would lie
        // past its end.
        if (i == n)
            break;
#endif
        const auto c = static_cast<unsigned char>(p[i++]);
        if (c < 0x80)
            *o++ = char(c);
        else
            o = Scrivi1252(o, c);
    }
    return o - out;
}

qsizetype DaUtf16(const char *p, qsizetype n, bool bigEndian, bool ultimo, char *out,
                  qsizetype &scritti, qint64 &nonValidi, qsizetype &primo)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    const auto unita = [u, bigEndian](qsizetype k) {
        return bigEndian ? char32_t(u[k] << 8 | u[k + 1]) : char32_t(u[k] | u[k + 1] << 8);
    };
    char *o = out;
    const auto sostituisci = [&] {
        // The offset is taken before writing, so that it points at the start of the replacement
        // character.
        if (primo < 0)
            primo = o - out;
        ++nonValidi;
        o = ScriviUtf8(o, Sostituto);
    };
    qsizetype i = 0;
    while (i + 2 <= n) {
#ifdef __SSE2__
        // Eight units at a step while all are ASCII.
        while (i + 16 <= n) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            // Swaps the two bytes of each unit, so that the test and the packing below need only
            // one byte order.
            if (bigEndian)
                v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
            // A unit is ASCII when none of its bits from 7 up is set. All sixteen bytes must then
            // compare equal to zero.
            const __m128i alti = _mm_and_si128(v, _mm_set1_epi16(qint16(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(alti, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(v, v));
            o += 8;
            i += 16;
        }
        // The fast steps may have used up the last whole unit, and unita reads two bytes.
        if (i + 2 > n)
            break;
#endif
        const char32_t c = unita(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 4 > n && !ultimo)
                break; // the other half may come with the next bytes
            // With no room for a second unit the value is 0, which is no low surrogate, so the
            // lone half is replaced below.
            const char32_t basso = i + 4 <= n ? unita(i + 2) : 0;
            if (basso >= 0xDC00 && basso < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
                o = ScriviUtf8(o, 0x10000 + ((c - 0xD800) << 10) + (basso - 0xDC00));
                i += 4;
                continue;
            }
            // Only the high half is passed over. The unit after it is read again on its own, so
            // D83D 0041 gives U+FFFD and then "A".
            sostituisci();
        } else if (c >= 0xDC00 && c < 0xE000) {
            sostituisci();
        } else {
            o = ScriviUtf8(o, c);
        }
        i += 2;
    }
    if (ultimo && i < n) {
        sostituisci(); // an odd last byte
        i = n;
    }
    scritti = o - out;
    return i;
}

int SequenzaUtf8(const char *p, qsizetype n)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    const unsigned char c = u[0];
    if (c < 0x80)
        return 1;
    int lunghezza;
    unsigned char minimo = 0x80; // the second byte's range, narrower after some leads
    unsigned char massimo = 0xBF;
    if (c < 0xC2) {
        return 0; // a continuation byte, or the lead of an overlong form
    } else if (c < 0xE0) {
        lunghezza = 2;
    } else if (c < 0xF0) {
        lunghezza = 3;
        if (c == 0xE0)
            minimo = 0xA0; // overlong
        else if (c == 0xED)
            massimo = 0x9F; // surrogates
    } else if (c < 0xF5) {
        lunghezza = 4;
        if (c == 0xF0)
            minimo = 0x90; // overlong
        else if (c == 0xF4)
            massimo = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < lunghezza; ++k) {
        // Reached only when the bytes present all fit: E2 82 alone gives -1, but E2 41 gives 0
        // whatever follows.
        if (k >= n)
            return -1;
        const unsigned char b = u[k];
        if (k == 1 ? b < minimo || b > massimo : b < 0x80 || b > 0xBF)
            return 0;
    }
    return lunghezza;
}

qsizetype PrefissoUtf8(const char *p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        i += PrefissoAscii(p + i, n - i);
        if (i == n)
            break;
        const int s = SequenzaUtf8(p + i, n - i);
        // Both 0 and -1 end the prefix. A caller that must tell a bad byte from a cut sequence
        // asks SequenzaUtf8 again at the position returned.
        if (s <= 0)
            break;
        i += s;
    }
    return i;
}

qsizetype Utf8Riparato(const char *p, qsizetype n, bool ultimo, char *out, qsizetype &scritti,
                       qint64 &nonValidi, qsizetype &primo)
{
    char *o = out;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype valido = PrefissoUtf8(p + i, n - i);
        std::memcpy(o, p + i, size_t(valido));
        o += valido;
        i += valido;
        if (i == n)
            break;
        // With ultimo a cut sequence is no longer waited for: E2 82 at the end becomes U+00E2 and
        // U+201A, counted as two.
        if (!ultimo && SequenzaUtf8(p + i, n - i) < 0)
            break;
        if (primo < 0)
            primo = o - out;
        ++nonValidi;
        // One byte is taken, and the search for valid UTF-8 resumes at the very next one, so a
        // good sequence after a bad byte is kept.
        o = Scrivi1252(o, static_cast<unsigned char>(p[i++]));
    }
    scritti = o - out;
    return i;
}

qsizetype VersoWindows1252(std::string_view utf8, bool ultimo, std::string &out, qint64 &sostituiti)
{
    const char *p = utf8.data();
    const auto n = qsizetype(utf8.size());
    qsizetype i = 0;
    while (i < n) {
        const qsizetype ascii = PrefissoAscii(p + i, n - i);
        out.append(p + i, size_t(ascii));
        i += ascii;
        if (i == n)
            break;
        const int s = SequenzaUtf8(p + i, n - i);
        if (s < 0 && !ultimo)
            break;
        if (s <= 0) {
            out += '?';
            ++sostituiti;
            // Only one byte is skipped, so a broken sequence may give several question marks, each
            // counted.
            ++i;
            continue;
        }
        const char32_t c = LeggiUtf8(reinterpret_cast<const unsigned char *>(p + i), s);
        i += s;
        int byte = Byte1252(c);
        if (byte < 0) {
            // Counted before the base letter is looked for, since writing "C" for U+010C loses the
            // accent too.
            ++sostituiti;
            byte = Base1252(c);
            if (byte < 0)
                byte = '?';
        }
        out += char(byte);
    }
    return i;
}

qsizetype VersoUtf16(std::string_view utf8, bool bigEndian, bool ultimo, std::string &out,
                     qint64 &sostituiti)
{
    const char *p = utf8.data();
    const auto n = qsizetype(utf8.size());
    // Writes a single 16-bit unit; a character from U+10000 on must be split before it gets here.
    const auto unita = [&out, bigEndian](char32_t c) {
        const char alto = char(c >> 8);
        const char basso = char(c & 0xFF);
        out += bigEndian ? alto : basso;
        out += bigEndian ? basso : alto;
    };
    qsizetype i = 0;
    while (i < n) {
        const qsizetype ascii = PrefissoAscii(p + i, n - i);
        const size_t prima = out.size();
        out.resize(prima + 2 * size_t(ascii));
        // Taken after the resize, which may move the string's storage.
        char *o = out.data() + prima;
        qsizetype k = 0;
#ifdef __SSE2__
        for (; k + 16 <= ascii; k += 16, o += 32) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + k));
            const __m128i zero = _mm_setzero_si128();
            // Interleaving with zero widens each byte to a unit. "A" becomes 41 00, or 00 41 when
            // the zero goes first for big-endian.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                             bigEndian ? _mm_unpacklo_epi8(zero, v) : _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 16),
                             bigEndian ? _mm_unpackhi_epi8(zero, v) : _mm_unpackhi_epi8(v, zero));
        }
#endif
        for (; k < ascii; ++k, o += 2) {
            o[bigEndian ? 1 : 0] = p[i + k];
            o[bigEndian ? 0 : 1] = 0;
        }
        i += ascii;
        if (i == n)
            break;
        const int s = SequenzaUtf8(p + i, n - i);
        if (s < 0 && !ultimo)
            break;
        if (s <= 0) {
            unita(Sostituto);
            ++sostituiti;
            ++i;
            continue;
        }
        const char32_t c = LeggiUtf8(reinterpret_cast<const unsigned char *>(p + i), s);
        i += s;
        if (c >= 0x10000) {
            // The reverse of DaUtf16: U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D
            // and lower ten bits DE00.
            unita(0xD800 + ((c - 0x10000) >> 10));
            unita(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unita(c);
        }
    }
    return i;
}

} // namespace sorvelo
