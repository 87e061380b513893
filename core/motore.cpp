#include "motore.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>

namespace sorvelo::motore {

namespace {

// ---- Characters

template <typename Ch>
using Unita = std::make_unsigned_t<Ch>;

// The character that starts at p, p moved past it. UTF-16: a surrogate pair
// is one character, a lone surrogate stands for itself. UTF-8: a malformed
// sequence (its longest beginning that could start a character) is U+FFFD.
char32_t Carattere(const char16_t *&p, const char16_t *fine)
{
    const char16_t u = *p++;
    if (QChar::isHighSurrogate(u) && p < fine && QChar::isLowSurrogate(*p))
        return QChar::surrogateToUcs4(u, *p++);
    return u;
}

char32_t Carattere(const char *&p, const char *fine)
{
    constexpr char32_t Sostituto = 0xFFFD;
    const unsigned char b = static_cast<unsigned char>(*p++);
    if (b < 0x80)
        return b;
    int seguono;
    char32_t c;
    unsigned char minimo = 0x80, massimo = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        seguono = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        seguono = 2;
        c = b & 0x0F;
        if (b == 0xE0)
            minimo = 0xA0; // no overlong forms
        else if (b == 0xED)
            massimo = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        seguono = 3;
        c = b & 0x07;
        if (b == 0xF0)
            minimo = 0x90;
        else if (b == 0xF4)
            massimo = 0x8F; // nothing past U+10FFFF
    } else {
        return Sostituto;
    }
    for (int i = 0; i < seguono; ++i, minimo = 0x80, massimo = 0xBF) {
        if (p == fine)
            return Sostituto;
        const unsigned char s = static_cast<unsigned char>(*p);
        if (s < minimo || s > massimo)
            return Sostituto;
        c = c << 6 | (s & 0x3F);
        ++p;
    }
    return c;
}

// Where the character that ends at fine starts, or nullptr when the units
// before fine end no whole character.
const char16_t *InizioUltimo(const char16_t *inizio, const char16_t *fine)
{
    if (fine - inizio >= 2 && QChar::isLowSurrogate(fine[-1]) && QChar::isHighSurrogate(fine[-2]))
        return fine - 2;
    return fine - 1;
}

const char *InizioUltimo(const char *inizio, const char *fine)
{
    const char *p = fine - 1;
    while (p > inizio && fine - p < 4 && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        --p;
    const char *q = p;
    Carattere(q, fine);
    return q == fine ? p : nullptr;
}

// ---- Letters

// For each character up to U+017F: the letters it counts as, none (0) for
// all but A to Z, a to z and the accented letters the registry reads.
struct Lettura
{
    char prima = 0;
    char seconda = 0;
};

constexpr std::array<Lettura, 0x180> Letture = [] {
    std::array<Lettura, 0x180> l{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        l[size_t(c)] = {char(c), 0};
        l[size_t(c - 'A' + 'a')] = {char(c), 0};
    }
    // The capitals of Latin-1 and the lower case 0x20 above them.
    const auto leggi = [&l](char32_t maiuscola, char prima, char seconda = 0) {
        l[maiuscola] = {prima, seconda};
        l[maiuscola + 0x20] = {prima, seconda};
    };
    for (char32_t c : {0xC0, 0xC1, 0xC2}) // À Á Â
        leggi(c, 'A');
    leggi(0xC4, 'A', 'E');                      // Ä
    leggi(0xC6, 'A', 'E');                      // Æ
    leggi(0xC7, 'C');                           // Ç
    for (char32_t c : {0xC8, 0xC9, 0xCA, 0xCB}) // È É Ê Ë
        leggi(c, 'E');
    for (char32_t c : {0xCC, 0xCD, 0xCE, 0xCF}) // Ì Í Î Ï
        leggi(c, 'I');
    for (char32_t c : {0xD2, 0xD3, 0xD4}) // Ò Ó Ô
        leggi(c, 'O');
    leggi(0xD6, 'O', 'E');                // Ö
    for (char32_t c : {0xD9, 0xDA, 0xDB}) // Ù Ú Û
        leggi(c, 'U');
    leggi(0xDC, 'U', 'E'); // Ü
    l[0xDF] = {'S', 'S'};  // ß
    // Latin Extended-A: capital and small letter side by side.
    const auto coppia = [&l](char32_t maiuscola, char prima, char seconda = 0) {
        l[maiuscola] = {prima, seconda};
        l[maiuscola + 1] = {prima, seconda};
    };
    coppia(0x10C, 'C');      // Č
    coppia(0x152, 'O', 'E'); // Œ
    coppia(0x160, 'S');      // Š
    coppia(0x17D, 'Z');      // Ž
    return l;
}();

constexpr char32_t DieresiCombinante = 0x0308;
constexpr char32_t EsseMaiuscolaTedesca = 0x1E9E; // ẞ

constexpr bool Vocale(char lettera)
{
    return lettera == 'A' || lettera == 'E' || lettera == 'I' || lettera == 'O' || lettera == 'U';
}

// The letters a code is made of: the first consonants (four at most are
// needed) and the first three vowels.
struct Lettere
{
    char consonanti[4];
    int nConsonanti = 0;
    char vocali[3];
    int nVocali = 0;

    void Aggiungi(char lettera)
    {
        if (Vocale(lettera)) {
            if (nVocali < 3)
                vocali[nVocali++] = lettera;
        } else if (nConsonanti < 4) {
            consonanti[nConsonanti++] = lettera;
        }
    }
};

// Reads the letters of a text, stopping once bastano consonants are found:
// no later letter could change the code then (three for a surname, whose
// code is its first three consonants; four for a name, whose code is then
// its 1st, 3rd and 4th).
template <typename Ch>
Lettere Raccogli(Testo<Ch> testo, int bastano)
{
    Lettere l;
    const Ch *p = testo.data();
    const Ch *const fine = p + testo.size();
    // The letter of the character before, when it was a plain letter: a
    // combining diaeresis after A, O or U makes it Ä, Ö or Ü.
    char precedente = 0;
    while (p < fine && l.nConsonanti < bastano) {
        const auto u = static_cast<Unita<Ch>>(*p);
        if (u < 0x80) {
            ++p;
            precedente = Letture[u].prima;
            if (precedente)
                l.Aggiungi(precedente);
            continue;
        }
        const char32_t c = Carattere(p, fine);
        if (c == DieresiCombinante && (precedente == 'A' || precedente == 'O' || precedente == 'U'))
            l.Aggiungi('E');
        precedente = 0;
        char lettere[2];
        const int quante = LettereDi(c, lettere);
        for (int i = 0; i < quante; ++i)
            l.Aggiungi(lettere[i]);
    }
    return l;
}

// Three letters: the consonants found, then the vowels in their order, then
// "X" for what is still missing.
char *Tre(char *uscita, const Lettere &l)
{
    int scritti = 0;
    for (int i = 0; i < l.nConsonanti && scritti < 3; ++i, ++scritti)
        *uscita++ = l.consonanti[i];
    for (int i = 0; i < l.nVocali && scritti < 3; ++i, ++scritti)
        *uscita++ = l.vocali[i];
    for (; scritti < 3; ++scritti)
        *uscita++ = 'X';
    return uscita;
}

char *DueCifre(char *uscita, int numero)
{
    *uscita++ = static_cast<char>('0' + numero / 10 % 10);
    *uscita++ = static_cast<char>('0' + numero % 10);
    return uscita;
}

constexpr char MesiLettere[] = "ABCDEHLMPRST";

// The month (1 to 12) of each capital letter, 0 for those that name none.
constexpr std::array<int, 26> Mesi = [] {
    std::array<int, 26> mesi{};
    for (int m = 0; m < 12; ++m)
        mesi[size_t(MesiLettere[m] - 'A')] = m + 1;
    return mesi;
}();

// The first eleven characters of a code, written from uscita on.
template <typename Ch>
void Anagrafica(Testo<Ch> cognome, Testo<Ch> nome, const Giorno &nascita, bool femmina,
                char *uscita)
{
    // Surname: the first three consonants; when there are fewer, the vowels
    // in their order, then "X".
    char *p = Tre(uscita, Raccogli(cognome, 3));
    // Name: with four or more consonants the 1st, 3rd and 4th; with fewer,
    // as the surname.
    const Lettere n = Raccogli(nome, 4);
    if (n.nConsonanti >= 4) {
        *p++ = n.consonanti[0];
        *p++ = n.consonanti[2];
        *p++ = n.consonanti[3];
    } else {
        p = Tre(p, n);
    }
    // The year written with at least four digits, cut to its last two.
    p = DueCifre(p, (nascita.anno < 0 ? -nascita.anno : nascita.anno) % 100);
    *p++ = MesiLettere[nascita.mese - 1];
    DueCifre(p, nascita.giorno + (femmina ? 40 : 0));
}

// ---- The check letter

constexpr char AlfabetoControllo[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char TabellaDispari[] = "B1A0KKPPLLC2QQD3RRE4VVOOSSF5TTG6UUH7MMI8NNJ9WWZZYYXX";
constexpr char TabellaPari[] = "A0B1C2D3E4F5G6H7I8J9KKLLMMNNOOPPQQRRSSTTUUVVWWXXYYZZ";

// A character missing from a check table has position 0 there, and the value
// ((0 - 1) AND 0x7FFE) / 2 = 16383.
constexpr int ValoreFuoriTabella = 0x7FFE / 2;

// The value of each character up to U+00FF in a check table: the index of
// the first pair that holds it, or ValoreFuoriTabella.
constexpr std::array<int, 256> ValoriTabella(const char (&tabella)[53])
{
    std::array<int, 256> valori{};
    valori.fill(ValoreFuoriTabella);
    for (int i = 51; i >= 0; --i) // backwards, so that the first occurrence wins
        valori[static_cast<unsigned char>(tabella[i])] = i / 2;
    return valori;
}

constexpr auto ValoriDispari = ValoriTabella(TabellaDispari);
constexpr auto ValoriPari = ValoriTabella(TabellaPari);

template <typename Ch>
int Valore(Ch c, const std::array<int, 256> &valori)
{
    const auto u = static_cast<Unita<Ch>>(c);
    if constexpr (sizeof(Ch) == 1)
        return valori[u];
    else
        return u < valori.size() ? valori[u] : ValoreFuoriTabella;
}

// ---- Reading a code

constexpr bool PosizioneCifra[16] = {false, false, false, false, false, false, true, true,
                                     false, true,  true,  false, true,  true,  true, false};

// For each ASCII character: the digit it stands for in a digit position (a
// digit, or an omocodia letter), -1 for none.
constexpr std::array<signed char, 128> Cifre = [] {
    std::array<signed char, 128> cifre{};
    cifre.fill(-1);
    const char omocodia[] = "LMNPQRSTUV";
    for (int i = 0; i < 10; ++i) {
        cifre[size_t('0' + i)] = static_cast<signed char>(i);
        cifre[static_cast<unsigned char>(omocodia[i])] = static_cast<signed char>(i);
    }
    return cifre;
}();

// For each ASCII character: itself for a capital letter or a digit, its
// capital for a to z, 0 for any other.
constexpr std::array<char, 128> Maiuscole = [] {
    std::array<char, 128> maiuscole{};
    for (int c = '0'; c <= '9'; ++c)
        maiuscole[size_t(c)] = char(c);
    for (int c = 'A'; c <= 'Z'; ++c) {
        maiuscole[size_t(c)] = char(c);
        maiuscole[size_t(c - 'A' + 'a')] = char(c);
    }
    return maiuscole;
}();

// ---- Dates in digits

template <typename Ch>
bool Separatore(Ch c)
{
    return c == '/' || c == '-' || c == '.';
}

// A run of ASCII digits from da: its value (of its first five digits at
// most) and its length.
template <typename Ch>
size_t Numero(Testo<Ch> testo, size_t da, int &valore)
{
    size_t a = da;
    valore = 0;
    while (a < testo.size() && testo[a] >= '0' && testo[a] <= '9') {
        if (a - da < 5)
            valore = valore * 10 + (testo[a] - '0');
        ++a;
    }
    return a - da;
}

// A time of day after a date, as spreadsheets export dates (at midnight):
// blanks, or a "T" after yyyy-mm-dd, then hh:mm or hh:mm:ss, the seconds
// with a fraction or not; the hour 0 to 23 of one or two digits, minutes and
// seconds 00 to 59 of two, the fraction of one to nine digits after "." or
// ",". Nothing may follow it.
template <typename Ch>
bool Ora(Testo<Ch> testo, bool dopoIso)
{
    size_t i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t'))
        ++i;
    if (i == 0) {
        if (!dopoIso || testo.empty() || testo[0] != 'T')
            return false;
        i = 1;
    }
    // A field of digits and the separator before it, from i on.
    const auto campo = [&](Ch separatore, size_t minimo, size_t massimo, int limite) {
        if (separatore) {
            if (i >= testo.size() || testo[i] != separatore)
                return false;
            ++i;
        }
        int valore;
        const size_t cifre = Numero(testo, i, valore);
        i += cifre;
        return cifre >= minimo && cifre <= massimo && valore <= limite;
    };
    if (!campo(0, 1, 2, 23) || !campo(':', 2, 2, 59))
        return false;
    if (i == testo.size())
        return true;
    if (!campo(':', 2, 2, 59))
        return false;
    if (i == testo.size())
        return true;
    if (testo[i] != '.' && testo[i] != ',')
        return false;
    ++i;
    return campo(0, 1, 9, 999999999) && i == testo.size();
}

} // namespace

// ---- Blanks

template <typename Ch>
Testo<Ch> Rifila(Testo<Ch> testo)
{
    const Ch *inizio = testo.data();
    const Ch *fine = inizio + testo.size();
    while (inizio < fine) {
        const auto u = static_cast<Unita<Ch>>(*inizio);
        if (u < 0x80) {
            if (!QChar::isSpace(char32_t(u)))
                break;
            ++inizio;
            continue;
        }
        const Ch *p = inizio;
        if (!QChar::isSpace(Carattere(p, fine)))
            break;
        inizio = p;
    }
    while (fine > inizio) {
        const auto u = static_cast<Unita<Ch>>(fine[-1]);
        if (u < 0x80) {
            if (!QChar::isSpace(char32_t(u)))
                break;
            --fine;
            continue;
        }
        const Ch *ultimo = InizioUltimo(inizio, fine);
        if (!ultimo)
            break;
        const Ch *p = ultimo;
        if (!QChar::isSpace(Carattere(p, fine)))
            break;
        fine = ultimo;
    }
    return {inizio, size_t(fine - inizio)};
}

// ---- Dates

template <typename Ch>
std::optional<DataLetta> DataInCifre(Testo<Ch> testo, const QDate &oggi)
{
    testo = Rifila(testo);
    // Three runs of digits with a separator between them.
    int parti[3];
    size_t lunghezze[3];
    size_t i = 0;
    for (int n = 0; n < 3; ++n) {
        lunghezze[n] = Numero(testo, i, parti[n]);
        i += lunghezze[n];
        if (lunghezze[n] == 0)
            return std::nullopt;
        if (n < 2) {
            if (i >= testo.size() || !Separatore(testo[i]))
                return std::nullopt;
            ++i;
        }
    }
    // Day, month, year: the Italian order of the numeric form.
    const bool giornoPrima =
        lunghezze[0] <= 2 && lunghezze[1] <= 2 && (lunghezze[2] == 2 || lunghezze[2] == 4);
    // A time after the date is no part of it.
    if (i != testo.size() && !Ora(testo.substr(i), !giornoPrima))
        return std::nullopt;
    if (!giornoPrima) {
        const std::optional<Giorno> iso = DataIso(testo.substr(0, i));
        if (!iso)
            return std::nullopt;
        return DataLetta{*iso};
    }
    const bool dueCifre = lunghezze[2] == 2;
    const int anno =
        dueCifre ? AnnoDaDueCifre(parti[2], parti[1], parti[0], DaData(oggi)) : parti[2];
    const std::optional<Giorno> giorno = GiornoSeEsiste(anno, parti[1], parti[0]);
    if (!giorno)
        return std::nullopt;
    return DataLetta{*giorno, dueCifre};
}

template <typename Ch>
std::optional<Giorno> DataIso(Testo<Ch> testo)
{
    if (testo.size() != 10 || testo[4] != '-' || testo[7] != '-')
        return std::nullopt;
    int numeri[3] = {0, 0, 0};
    int n = 0;
    for (size_t i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++n;
            continue;
        }
        const Ch c = testo[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        numeri[n] = numeri[n] * 10 + (c - '0');
    }
    return GiornoSeEsiste(numeri[0], numeri[1], numeri[2]);
}

// ---- Sex

template <typename Ch>
Sesso LeggiSesso(Testo<Ch> testo)
{
    if (testo.size() != 1)
        return Sesso::NonValido;
    switch (testo[0]) {
    case 'M':
    case 'm':
        return Sesso::Maschile;
    case 'F':
    case 'f':
        return Sesso::Femminile;
    default:
        return Sesso::NonValido;
    }
}

// ---- Computing a code

int LettereDi(char32_t carattere, char (&lettere)[2])
{
    if (carattere == EsseMaiuscolaTedesca) {
        lettere[0] = lettere[1] = 'S';
        return 2;
    }
    if (carattere >= Letture.size())
        return 0;
    const Lettura &l = Letture[carattere];
    lettere[0] = l.prima;
    lettere[1] = l.seconda;
    return l.seconda ? 2 : l.prima ? 1 : 0;
}

template <typename Ch>
void ScriviAnagrafica(Testo<Ch> cognome, Testo<Ch> nome, const Giorno &nascita, bool femmina,
                      char (&uscita)[11])
{
    Anagrafica(cognome, nome, nascita, femmina, uscita);
}

template <typename Ch>
char CarattereControllo(Testo<Ch> codice)
{
    qint32 somma = 0;
    if (codice.size() >= 15) {
        // The usual code: the odd and the even positions each in a loop of
        // their own, which the compiler unrolls.
        for (size_t i = 0; i < 15; i += 2)
            somma += Valore(codice[i], ValoriDispari);
        for (size_t i = 1; i < 15; i += 2)
            somma += Valore(codice[i], ValoriPari);
    } else {
        // A position past the end of the text counts 0.
        for (size_t i = 0; i < codice.size(); ++i)
            somma += Valore(codice[i], i % 2 == 0 ? ValoriDispari : ValoriPari);
    }
    return AlfabetoControllo[somma % 26];
}

template <typename Ch>
void ScriviCodice(Testo<Ch> cognome, Testo<Ch> nome, const Giorno &nascita, bool femmina,
                  const char (&luogo)[4], char (&codice)[16])
{
    Anagrafica(cognome, nome, nascita, femmina, codice);
    for (int i = 0; i < 4; ++i)
        codice[11 + i] = luogo[i];
    codice[15] = CarattereControllo(std::string_view(codice, 15));
}

// ---- Reading a code

template <typename Ch>
CodiceLetto LeggiCodice(Testo<Ch> testo)
{
    CodiceLetto esito;
    testo = Rifila(testo);

    // Each of the first 16 characters checked for its position, every
    // character counted, since a wrong length is named first.
    char scritto[16];
    char *const normale = esito.normale;
    int sbagliato = 0; // the first character that cannot stand in its place
    const auto leggi = [&](int i, char32_t c) {
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        bool buono;
        if (PosizioneCifra[i]) {
            const int cifra = c < 0x80 ? Cifre[c] : -1;
            buono = cifra >= 0;
            normale[i] = static_cast<char>('0' + cifra);
            esito.omocodico = esito.omocodico || (buono && c > '9');
        } else {
            buono = c >= 'A' && c <= 'Z';
            normale[i] = static_cast<char>(c);
        }
        scritto[i] = static_cast<char>(c);
        return buono;
    };
    qsizetype n = 0;
    bool letto = false; // by the reading of the usual code
    // The check letters of the code as written and of its normal form, when
    // the reading computed them already.
    char controlloScritto = 0;
    char controlloNormale = 0;
    Unita<Ch> tutti = 0;
    if (testo.size() == 16) {
        for (const Ch c : testo)
            tutti |= static_cast<Unita<Ch>>(c);
    }
    if (testo.size() == 16 && tutti < 0x80) {
        // The usual code, 16 ASCII characters, read without a branch on each:
        // the positions that fail and those that hold omocodia letters are
        // marked, and the first failure found afterwards.
        unsigned sbagliati = 0;
        unsigned lettere = 0; // in digit positions: omocodia letters, if valid
        // The check sums of the code as written and of its normal form, added
        // up on the way rather than read back.
        qint32 sommaScritto = 0;
        qint32 sommaNormale = 0;
        const auto posizione = [&]<int I>(std::integral_constant<int, I>) {
            const char c = Maiuscole[static_cast<Unita<Ch>>(testo[I])];
            if constexpr (I == 15)
                scritto[I] = c;
            char n = c;
            if constexpr (PosizioneCifra[I]) {
                const int cifra = Cifre[static_cast<unsigned char>(c)];
                sbagliati |= unsigned(cifra < 0) << I;
                lettere |= unsigned(c > '9') << I;
                n = static_cast<char>('0' + cifra);
            } else {
                sbagliati |= unsigned(c < 'A') << I;
            }
            normale[I] = n;
            if constexpr (I < 15) {
                const auto &valori = I % 2 == 0 ? ValoriDispari : ValoriPari;
                sommaScritto += valori[static_cast<unsigned char>(c)];
                sommaNormale += valori[static_cast<unsigned char>(n)];
            }
        };
        [&]<int... I>(std::integer_sequence<int, I...>)
        {
            (posizione(std::integral_constant<int, I>()), ...);
        }
        (std::make_integer_sequence<int, 16>());
        // A character that cannot stand in its place may be a blank inside
        // the code, which is then shorter: read as any other text below.
        letto = !sbagliati || std::none_of(testo.begin(), testo.end(), [](Ch c) {
            return QChar::isSpace(char32_t(static_cast<Unita<Ch>>(c)));
        });
        if (letto) {
            n = 16;
            controlloScritto = AlfabetoControllo[sommaScritto % 26];
            controlloNormale = AlfabetoControllo[sommaNormale % 26];
            unsigned omocodia = lettere;
            // Only the letters before the first failure were read.
            if (sbagliati) {
                sbagliato = std::countr_zero(sbagliati) + 1;
                omocodia &= (1u << (sbagliato - 1)) - 1;
            }
            esito.omocodico = omocodia != 0;
        }
    }
    if (!letto) {
        // Blanks inside the code are passed over: codes are often written in
        // groups ("RSS MRA 85C12 H501J"), and positions count without them.
        for (const Ch *p = testo.data(), *fine = p + testo.size(); p < fine;) {
            const char32_t c = Carattere(p, fine);
            if (QChar::isSpace(c))
                continue;
            if (n < 16 && !sbagliato && !leggi(int(n), c))
                sbagliato = int(n) + 1;
            ++n;
        }
    }
    esito.caratteri = n;
    if (n != 16) {
        esito.difetto = Difetto::Lunghezza;
        esito.omocodico = false; // nothing was read
        return esito;
    }
    if (sbagliato) {
        esito.difetto = Difetto::Carattere;
        esito.posizione = sbagliato;
        return esito;
    }

    const char controllo =
        controlloScritto ? controlloScritto : CarattereControllo(std::string_view(scritto, 15));
    if (scritto[15] != controllo) {
        esito.difetto = Difetto::Controllo;
        esito.atteso = controllo;
        return esito;
    }
    // Without omocodia letters the normal form is the code as written.
    if (!esito.omocodico)
        normale[15] = controllo;
    else if (controlloNormale)
        normale[15] = controlloNormale;
    else
        normale[15] = CarattereControllo(std::string_view(normale, 15));

    esito.mese = Mesi[static_cast<unsigned char>(normale[8] - 'A')];
    if (esito.mese == 0) {
        esito.difetto = Difetto::Mese;
        return esito;
    }

    const auto dueCifre = [normale](int da) {
        return (normale[da] - '0') * 10 + normale[da + 1] - '0';
    };
    esito.anno2 = dueCifre(6);
    int giorno = dueCifre(9);
    const bool femmina = giorno > 40;
    if (femmina)
        giorno -= 40;
    if (giorno < 1 || giorno > GiorniMassimiMese(esito.mese, esito.anno2)) {
        esito.difetto = Difetto::Giorno;
        return esito;
    }
    esito.giorno = giorno;
    esito.sesso = femmina ? 'F' : 'M';
    return esito;
}

QString Motivo(const CodiceLetto &codice)
{
    switch (codice.difetto) {
    case Difetto::Nessuno:
        return {};
    case Difetto::Lunghezza:
        return QStringLiteral("lunghezza di %1 caratteri invece di 16").arg(codice.caratteri);
    case Difetto::Carattere:
        return QStringLiteral("carattere non valido in posizione %1").arg(codice.posizione);
    case Difetto::Controllo:
        return QStringLiteral("carattere di controllo errato (atteso %1)")
            .arg(QLatin1Char(codice.atteso));
    case Difetto::Mese:
        return QStringLiteral("mese non valido");
    case Difetto::Giorno:
        return QStringLiteral("giorno non valido");
    case Difetto::LuogoSconosciuto:
        return QStringLiteral("luogo sconosciuto");
    case Difetto::LuogoNonValido:
        return QStringLiteral("luogo non valido alla data di nascita");
    }
    return {};
}

// The rules for both kinds of text the programs hold.
#define SORVELO_MOTORE_PER(Ch)                                                                     \
    template Testo<Ch> Rifila(Testo<Ch>);                                                          \
    template std::optional<DataLetta> DataInCifre(Testo<Ch>, const QDate &);                       \
    template std::optional<Giorno> DataIso(Testo<Ch>);                                             \
    template Sesso LeggiSesso(Testo<Ch>);                                                          \
    template void ScriviAnagrafica(Testo<Ch>, Testo<Ch>, const Giorno &, bool, char(&)[11]);       \
    template char CarattereControllo(Testo<Ch>);                                                   \
    template void ScriviCodice(Testo<Ch>, Testo<Ch>, const Giorno &, bool, const char(&)[4],       \
                               char(&)[16]);                                                       \
    template CodiceLetto LeggiCodice(Testo<Ch>);

SORVELO_MOTORE_PER(char)
SORVELO_MOTORE_PER(char16_t)

#undef SORVELO_MOTORE_PER

} // namespace sorvelo::motore
