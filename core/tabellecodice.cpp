#include "tabellecodice.h"

#include <array>

namespace sorvelo {

namespace {

constexpr char AlfabetoControllo[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char TabellaDispari[] = "B1A0KKPPLLC2QQD3RRE4VVOOSSF5TTG6UUH7MMI8NNJ9WWZZYYXX";
constexpr char TabellaPari[] = "A0B1C2D3E4F5G6H7I8J9KKLLMMNNOOPPQQRRSSTTUUVVWWXXYYZZ";

// A character missing from a check table has position 0 there, and the value
// ((0 - 1) AND 0x7FFE) / 2 = 16383.
constexpr int ValoreFuoriTabella = 0x7FFE / 2;

// Value of each ASCII character in a check table: the index of the first pair
// that holds it, or ValoreFuoriTabella when the table does not hold it.
constexpr std::array<int, 128> valoriTabella(const char (&tabella)[53])
{
    std::array<int, 128> valori{};
    valori.fill(ValoreFuoriTabella);
    for (int i = 51; i >= 0; --i) // backwards, so that the first occurrence wins
        valori[static_cast<unsigned char>(tabella[i])] = i / 2;
    return valori;
}

constexpr auto ValoriDispari = valoriTabella(TabellaDispari);
constexpr auto ValoriPari = valoriTabella(TabellaPari);

// The same values for every byte: those past ASCII are in no table.
constexpr std::array<int, 256> valoriByte(const std::array<int, 128> &ascii)
{
    std::array<int, 256> valori{};
    valori.fill(ValoreFuoriTabella);
    for (size_t i = 0; i < ascii.size(); ++i)
        valori[i] = ascii[i];
    return valori;
}

int valoreControllo(QChar c, const std::array<int, 128> &valori)
{
    const char16_t u = c.unicode();
    return u < valori.size() ? valori[u] : ValoreFuoriTabella;
}

} // namespace

QChar CarattereControllo(QStringView codice)
{
    // Positions 1 to 15; a position past the end of the text counts 0.
    const qsizetype fine = qMin<qsizetype>(codice.size(), 15);
    qint32 somma = 0;
    for (qsizetype i = 0; i < fine; ++i)
        somma += valoreControllo(codice[i], i % 2 == 0 ? ValoriDispari : ValoriPari);
    return QLatin1Char(AlfabetoControllo[somma % 26]);
}

char CarattereControlloByte(const char *codice)
{
    // Tables of every byte value, and the odd and the even positions each in
    // a loop of their own: no test for each character, and a loop the
    // compiler unrolls.
    static constexpr auto Dispari = valoriByte(ValoriDispari);
    static constexpr auto Pari = valoriByte(ValoriPari);
    const auto byte = [codice](int i) { return static_cast<unsigned char>(codice[i]); };
    qint32 somma = 0;
    for (int i = 0; i < 15; i += 2)
        somma += Dispari[byte(i)];
    for (int i = 1; i < 15; i += 2)
        somma += Pari[byte(i)];
    return AlfabetoControllo[somma % 26];
}

} // namespace sorvelo
