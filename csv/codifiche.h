#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>

namespace sorvelo {

// The encodings of the CSV files people have: UTF-8 with or without a
// byte-order mark, UTF-16 with one in either byte order (Excel's "Testo
// Unicode" is UTF-16LE), and Windows-1252 (Excel's Italian "CSV (delimitato
// dal separatore di elenco)").
enum class Codifica { Utf8, Utf8Bom, Utf16Le, Utf16Be, Windows1252 };

// The byte-order mark a text in the encoding starts with: empty for Utf8 and
// Windows1252.
std::string_view BomDi(Codifica codifica);

// The converters below work on large blocks, in place of a character at a
// time; runs of ASCII, the common case, go 16 bytes at a step.
//
// Windows-1252 is read by its table, with the five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters of the same
// number, U+0081 to U+009D, as Windows itself reads them: every byte then has
// a character, and a file written back holds the same bytes.

// The UTF-8 of n bytes of Windows-1252 at p, written at out, which has room
// for 3 * n bytes; returns the bytes written.
qsizetype DaWindows1252(const char *p, qsizetype n, char *out);

// The UTF-8 of the UTF-16 at p (n bytes, in the byte order given), written at
// out, which has room for n / 2 * 3 + 6 bytes; scritti is set to the bytes
// written. A surrogate without its other half is read as U+FFFD and counted
// in nonValidi, the offset in out of the first of them kept in primo if it is
// still negative. Returns the bytes taken: unless ultimo, an odd last byte and a
// last high surrogate, which the next bytes may complete, are left for the
// next call; with ultimo they are U+FFFD too.
qsizetype DaUtf16(const char *p, qsizetype n, bool bigEndian, bool ultimo, char *out,
                  qsizetype &scritti, qint64 &nonValidi, qsizetype &primo);

// The length of the valid UTF-8 sequence at p (n > 0 bytes there): 1 to 4; 0
// when the bytes are not UTF-8 (a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, a sequence cut short by a byte that does not
// continue it); -1 when the n bytes are the start of a valid sequence cut
// short by their end.
int SequenzaUtf8(const char *p, qsizetype n);

// How many of the n bytes at p, from the first, are ASCII.
qsizetype PrefissoAscii(const char *p, qsizetype n);

// The length of the longest start of the n bytes at p that is whole, valid
// UTF-8.
qsizetype PrefissoUtf8(const char *p, qsizetype n);

// UTF-8 that may hold bytes that are not: the valid sequences are copied, and
// each byte that is not UTF-8 is read as its Windows-1252 character and
// counted in nonValidi; the offset in out of the first such character is
// kept in primo, if it is still negative. Written at out, which has room for 3 * n bytes; scritti
// is set to the bytes written. Returns the bytes taken: unless ultimo, a
// valid sequence cut short by the end is left for the next call.
qsizetype Utf8Riparato(const char *p, qsizetype n, bool ultimo, char *out, qsizetype &scritti,
                       qint64 &nonValidi, qsizetype &primo);

// UTF-8 written as Windows-1252, appended to out. A character the table does
// not hold is written as the letter it is made of when that one is held (Č as
// C, ő as o), otherwise as '?'; a byte that is not UTF-8 is written as '?'.
// Each is counted in sostituiti. Returns the bytes taken: unless ultimo, a
// valid sequence cut short by the end is left for the next call.
qsizetype VersoWindows1252(std::string_view utf8, bool ultimo, std::string &out,
                           qint64 &sostituiti);

// UTF-8 written as UTF-16 in the byte order given, appended to out; a byte
// that is not UTF-8 is written as U+FFFD and counted in sostituiti. Returns
// the bytes taken, as VersoWindows1252 does.
qsizetype VersoUtf16(std::string_view utf8, bool bigEndian, bool ultimo, std::string &out,
                     qint64 &sostituiti);

} // namespace sorvelo
