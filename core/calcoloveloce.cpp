#include "calcoloveloce.h"

#include "tabellecodice.h"

#include <algorithm>
#include <array>

namespace sorvelo {

namespace {

// The blanks that trimming drops from an ASCII text.
bool spazio(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits from da, its value and its length.
size_t cifre(std::string_view testo, size_t da, int &valore)
{
    size_t a = da;
    valore = 0;
    while (a < testo.size() && a - da < 5 && cifra(testo[a]))
        valore = valore * 10 + (testo[a++] - '0');
    return a - da;
}

bool separatore(char c)
{
    return c == '/' || c == '-' || c == '.';
}

// The date must exist and its year lie between 100 and 9999, as the rule
// wants: the Gregorian calendar, as QDate has it, without building a QDate.
bool esiste(int anno, int mese, int giorno)
{
    if (anno < 100 || anno > 9999 || mese < 1 || mese > 12 || giorno < 1)
        return false;
    return giorno <= GiorniDelMese(mese, anno);
}

// The letters of a surname or name that its code is made of, read from UTF-8
// bytes: only the ASCII letters count, and no byte of a longer character is
// one. The arrays have one place more than they keep, written and not
// counted, so that raccogli needs no branch on the letter.
struct Lettere
{
    char consonanti[5];
    int nConsonanti = 0;
    char vocali[4];
    int nVocali = 0;
};

// For each byte: the letter in upper case, and whether it is a vowel or a
// consonant (neither for anything but an ASCII letter).
struct Classe
{
    char lettera = 0;
    bool vocale = false;
    bool consonante = false;
};

constexpr std::array<Classe, 256> Classi = [] {
    std::array<Classe, 256> classi{};
    for (int b = 0; b < 256; ++b) {
        char lettera = 0;
        if (b >= 'a' && b <= 'z')
            lettera = static_cast<char>(b - 'a' + 'A');
        else if (b >= 'A' && b <= 'Z')
            lettera = static_cast<char>(b);
        if (lettera == 0)
            continue;
        const bool vocale =
            lettera == 'A' || lettera == 'E' || lettera == 'I' || lettera == 'O' || lettera == 'U';
        classi[size_t(b)] = {lettera, vocale, !vocale};
    }
    return classi;
}();

Lettere raccogli(std::string_view testo, bool fermaATre)
{
    Lettere l;
    for (const char b : testo) {
        const Classe &c = Classi[static_cast<unsigned char>(b)];
        // Written at the next free place (or the spare one), kept by counting it.
        l.vocali[std::min(l.nVocali, 3)] = c.lettera;
        l.nVocali += int(c.vocale && l.nVocali < 3);
        l.consonanti[std::min(l.nConsonanti, 4)] = c.lettera;
        l.nConsonanti += int(c.consonante);
        if (fermaATre && l.nConsonanti == 3)
            break;
    }
    return l;
}

char *tre(char *uscita, const Lettere &l)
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

} // namespace

bool DataComune(std::string_view testo, int &anno, int &mese, int &giorno)
{
    size_t da = 0;
    size_t a = testo.size();
    while (da < a && spazio(testo[da]))
        ++da;
    while (a > da && spazio(testo[a - 1]))
        --a;
    testo = testo.substr(da, a - da);

    // Day, month, year: the Italian order of the numeric form, tried first.
    int parti[3];
    size_t lunghezze[3];
    size_t i = 0;
    int trovate = 0;
    for (; trovate < 3; ++trovate) {
        lunghezze[trovate] = cifre(testo, i, parti[trovate]);
        i += lunghezze[trovate];
        if (lunghezze[trovate] == 0 || lunghezze[trovate] > 4)
            return false;
        if (trovate < 2) {
            if (i >= testo.size() || !separatore(testo[i]))
                return false;
            ++i;
        }
    }
    if (i != testo.size())
        return false;
    if (lunghezze[0] <= 2 && lunghezze[1] <= 2 && (lunghezze[2] == 2 || lunghezze[2] == 4)) {
        giorno = parti[0];
        mese = parti[1];
        anno = lunghezze[2] == 4 ? parti[2] : parti[2] < 30 ? 2000 + parti[2] : 1900 + parti[2];
        return esiste(anno, mese, giorno);
    }
    // yyyy-mm-dd.
    if (testo.size() == 10 && testo[4] == '-' && testo[7] == '-' && lunghezze[0] == 4 &&
        lunghezze[1] == 2 && lunghezze[2] == 2) {
        anno = parti[0];
        mese = parti[1];
        giorno = parti[2];
        return esiste(anno, mese, giorno);
    }
    return false;
}

int GiorniDelMese(int mese, int anno)
{
    static constexpr int Giorni[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
    return mese == 2 && bisestile ? 29 : Giorni[mese - 1];
}

long long GiornoGiuliano(int anno, int mese, int giorno)
{
    // Counted from March, so that the leap day ends the year.
    const int prima = mese <= 2 ? 1 : 0;
    const long long a = anno + 4800 - prima;
    const int m = mese + 12 * prima - 3;
    return giorno + (153 * m + 2) / 5 + 365 * a + a / 4 - a / 100 + a / 400 - 32045;
}

void CodiceDaByte(std::string_view cognome, std::string_view nome, int anno, int mese, int giorno,
                  bool femmina, const char (&luogo)[4], char (&codice)[16])
{
    char *p = tre(codice, raccogli(cognome, true));
    const Lettere n = raccogli(nome, false);
    if (n.nConsonanti >= 4) {
        *p++ = n.consonanti[0];
        *p++ = n.consonanti[2];
        *p++ = n.consonanti[3];
    } else {
        p = tre(p, n);
    }
    const int anno2 = (anno < 0 ? -anno : anno) % 100;
    *p++ = static_cast<char>('0' + anno2 / 10);
    *p++ = static_cast<char>('0' + anno2 % 10);
    *p++ = MesiLettere[mese - 1];
    const int g = giorno + (femmina ? 40 : 0);
    *p++ = static_cast<char>('0' + g / 10 % 10);
    *p++ = static_cast<char>('0' + g % 10);
    for (const char c : luogo)
        *p++ = c;
    codice[15] = CarattereControlloByte(codice);
}

} // namespace sorvelo
