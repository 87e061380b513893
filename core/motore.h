#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <compare>
#include <optional>
#include <string_view>
#include <utility>

// The rules of the fiscal code, each written once: the letters of a surname
// and a name, the year, month and day fields, the check letter, the decoding
// of a code with its omocodia letters and its century, and the date forms a
// date of birth is written in. Every program of Sorvelo computes and reads
// codes through these functions: the window and the verification window on
// QString's UTF-16, sorvelo-cf on the UTF-8 bytes of its input.
//
// The functions work on the characters they are given (UTF-8 bytes, or UTF-16
// units), allocate nothing and report a failure as a value; the Italian text
// of each failure is written by Motivo alone.
namespace sorvelo::motore {

template <typename Ch>
using Testo = std::basic_string_view<Ch>;

// A QString's characters as the rules read them, without a copy.
inline Testo<char16_t> Vista(QStringView testo)
{
    return {testo.utf16(), size_t(testo.size())};
}

// ---- Days

// A day of the Gregorian calendar as three numbers, so that a rule can try
// many without building a QDate.
struct Giorno
{
    int anno = 0;
    int mese = 0;
    int giorno = 0;

    friend constexpr auto operator<=>(const Giorno &, const Giorno &) = default;
};

constexpr bool Bisestile(int anno)
{
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

inline constexpr int GiorniDeiMesi[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The days of a month of a year; 0 for a month that is not 1 to 12.
constexpr int GiorniDelMese(int mese, int anno)
{
    if (mese < 1 || mese > 12)
        return 0;
    return mese == 2 && Bisestile(anno) ? 29 : GiorniDeiMesi[mese - 1];
}

constexpr bool Esiste(const Giorno &g)
{
    return g.giorno >= 1 && g.giorno <= GiorniDelMese(g.mese, g.anno);
}

// The Julian day of an existing day of a positive year, as QDate gives it.
constexpr qint64 Giuliano(const Giorno &g)
{
    // Counted from March, so that the leap day ends the year.
    const int prima = g.mese <= 2 ? 1 : 0;
    const qint64 a = g.anno + 4800 - prima;
    const int m = g.mese + 12 * prima - 3;
    return g.giorno + (153 * m + 2) / 5 + 365 * a + a / 4 - a / 100 + a / 400 - 32045;
}

inline Giorno DaData(const QDate &data)
{
    Giorno g;
    data.getDate(&g.anno, &g.mese, &g.giorno); // one conversion of the Julian day for all three
    return g;
}

inline QDate InData(const Giorno &g)
{
    return QDate(g.anno, g.mese, g.giorno);
}

// ---- Blanks

// The text without the blanks around it: the characters QChar::isSpace
// calls blanks, as QString::trimmed drops them.
template <typename Ch>
Testo<Ch> Rifila(Testo<Ch> testo);

// ---- Dates of birth

// The years a date of birth may have.
constexpr bool AnnoAccettato(int anno)
{
    return anno >= 100 && anno <= 9999;
}

// The most days a month has in some year ending in the two digits cifre: some
// such year is a leap year exactly when they make a multiple of 4 (00
// included, for 2000); 0 for a month that is not 1 to 12.
constexpr int GiorniMassimiMese(int mese, int cifre)
{
    return mese == 2 ? (cifre % 4 == 0 ? 29 : 28) : GiorniDelMese(mese, 1);
}

// The year of a date of birth written with only the last two digits of its
// year (cifre, 0 to 99): the latest year ending in them in which that day of
// that month exists and is not after oggi, since nobody is born in the
// future. The whole day decides, not only the year: on 3 January 2027,
// 2 January "27" is 2027, and so is 3 January (today itself), but 4 January
// and 12 March "27" are 1927. 29 February "28" is 1928 until 28 February 2028
// and 2028 from 29 February 2028 on; 29 February "00" is 2000 even in 2100 to
// 2399 (2100, 2200 and 2300 have none); no year ending in 27 has one. 0 when
// there is no such year from 100 on, or the latest is past 9999: no date.
constexpr int AnnoDaDueCifre(int cifre, int mese, int giorno, const Giorno &oggi)
{
    if (cifre < 0 || cifre > 99 || giorno < 1 || giorno > GiorniMassimiMese(mese, cifre))
        return 0;
    // From the latest year ending in these digits not after today's year, a
    // century at a time; a day that exists in some such year is found within
    // four centuries (29 February "00" in the years divisible by 400).
    for (int anno = oggi.anno - ((oggi.anno % 100 - cifre) % 100 + 100) % 100; anno >= 100;
         anno -= 100) {
        const Giorno g{anno, mese, giorno};
        if (Esiste(g) && g <= oggi)
            return AnnoAccettato(anno) ? anno : 0;
    }
    return 0;
}

// The day of these numbers, when it exists and its year is accepted.
constexpr std::optional<Giorno> GiornoSeEsiste(int anno, int mese, int giorno)
{
    const Giorno g{anno, mese, giorno};
    if (!AnnoAccettato(anno) || !Esiste(g))
        return std::nullopt;
    return g;
}

// A date of birth as DataInCifre read it: the day, and whether its year was
// written with two digits (and so read by AnnoDaDueCifre), which a list counts.
struct DataLetta : Giorno
{
    bool annoDueCifre = false;
};

// A date written in digits, blanks around it ignored: day, month and year in
// this order, separated by "/", "-" or "." (day and month of one or two
// digits, the year of four, or of two read by AnnoDaDueCifre as of oggi), or
// yyyy-mm-dd. The day must exist, in an accepted year. oggi is looked at only
// for a two-digit year: with four digits the date may lie after it.
// A time of day after the date is ignored when it is one, as spreadsheets
// export dates with midnight: after blanks (or a "T" after yyyy-mm-dd),
// hh:mm or hh:mm:ss, the hour of one or two digits up to 23, minutes and
// seconds of two up to 59, the seconds with a fraction of one to nine digits
// after "." or "," or none ("1985-03-12 00:00:00", "12/03/1985 0:00",
// "1985-03-12T10:30:00.000"). Anything else after the date, a time zone
// included, makes the text no date.
template <typename Ch>
std::optional<DataLetta> DataInCifre(Testo<Ch> testo, const QDate &oggi);

// Exactly yyyy-mm-dd, nothing around it: the form the catalogue keeps its
// days in. The day must exist, in an accepted year.
template <typename Ch>
std::optional<Giorno> DataIso(Testo<Ch> testo);

// ---- Sex

enum class Sesso { Maschile, Femminile, NonValido };

// "M" or "F", in either case; anything else, blanks included, is not a sex.
template <typename Ch>
Sesso LeggiSesso(Testo<Ch> testo);

// ---- Computing a code

// The letters a character of a surname or a name counts as, as the tax
// registry reads them: a to z as A to Z; the vowels with an acute or grave
// accent, and Â Ê Î Ô Û Ë Ï, as the plain vowel; Ä Æ Ö Œ Ü as AE, AE, OE,
// OE, UE; Ç Č as C, Š as S, Ž as Z, ß and ẞ as SS; lower case alike. Writes
// them into lettere and returns how many there are: none for any other
// character.
int LettereDi(char32_t carattere, char (&lettere)[2]);

// The first eleven characters of a code: three letters of the surname, three
// of the name, the last two digits of the year, the month letter and the day
// (plus 40 for a woman). Every character LettereDi gives no letter for is
// skipped; a combining diaeresis after A, O or U adds its E, as Ä, Ö and Ü
// do. Any year is taken (its last two digits); the month is 1 to 12.
template <typename Ch>
void ScriviAnagrafica(Testo<Ch> cognome, Testo<Ch> nome, const Giorno &nascita, bool femmina,
                      char (&uscita)[11]);

// The check letter of a code, over its first 15 characters (units of the
// text): a character outside the check tables counts 16383, a position past
// the end of the text counts 0.
template <typename Ch>
char CarattereControllo(Testo<Ch> codice);

// The whole code of a person born in a place with a code of four characters.
template <typename Ch>
void ScriviCodice(Testo<Ch> cognome, Testo<Ch> nome, const Giorno &nascita, bool femmina,
                  const char (&luogo)[4], char (&codice)[16]);

// ---- Reading a code

// What stops a code from being valid, in the order the tests are made.
enum class Difetto : quint8 {
    Nessuno,
    Lunghezza,        // not 16 characters
    Carattere,        // a character that cannot stand in its position
    Controllo,        // the check letter is not that of the first 15
    Mese,             // position 9 is no month letter
    Giorno,           // no such day in that month
    LuogoSconosciuto, // no place has the code's cadastral code
    LuogoNonValido,   // the place was valid on no day the code may mean
};

// A code as read: the first test that fails, and what the code says as far
// as it could be read before it.
struct CodiceLetto
{
    Difetto difetto = Difetto::Nessuno;
    qsizetype caratteri = 0; // its length, blanks not counted
    int posizione = 0;       // 1 to 16: the character that failed
    char atteso = 0;         // the check letter the first 15 characters give
    // With digits in every digit position and its own check letter; once the
    // check letter holds.
    char normale[16] = {};
    bool omocodico = false; // a letter stands for a digit somewhere
    // Once the day holds.
    char sesso = 0; // 'M' or 'F'
    int anno2 = 0;  // the year's last two digits
    int mese = 0;
    int giorno = 0; // 1 to 31
    Giorno nascita; // once valid
    // Once valid: an earlier day the code may mean as well, a century or two
    // before nascita, on which its place was valid too (CercaNascita); none
    // (anno 0) for a code that fits one century.
    Giorno altraNascita;

    bool Valido() const { return difetto == Difetto::Nessuno; }
    bool DueSecoli() const { return altraNascita.anno != 0; }
    // Whether the test passo was passed.
    bool Superato(Difetto passo) const { return difetto == Difetto::Nessuno || difetto > passo; }
    std::string_view Normale() const { return {normale, 16}; }
    std::string_view Luogo() const { return {normale + 11, 4}; }
};

// Reads a code handed over by someone, a to z taken as A to Z and blanks
// (what QChar::isSpace calls one: spaces, tabs, no-break spaces...) passed
// over wherever they stand, since codes are often written in groups ("RSS
// MRA 85C12 H501J"): lengths and positions count the other characters only,
// and the normal form has no blanks. It must have 16 characters: letters in
// positions 1 to 6, 9, 12 and 16; digits in positions 7, 8, 10, 11 and 13 to
// 15, or in any of them the letter that stands for a digit in a re-issued
// code (L=0 M=1 N=2 P=3 Q=4 R=5 S=6 T=7 U=8 V=9). The check letter is
// computed over the first 15 characters as written. Position 9 is a month
// letter; the day is 1-31 for a man, 41-71 for a woman, and must exist in
// that month of some year ending in the two year digits. The place and the
// year are CercaNascita's.
template <typename Ch>
CodiceLetto LeggiCodice(Testo<Ch> testo);

// Two centuries before a day, as QDate::addYears counts them (29 February
// becomes the 28th).
constexpr Giorno DueSecoliPrima(const Giorno &g)
{
    const int anno = g.anno - 200;
    return {anno, g.mese, std::min(g.giorno, GiorniDelMese(g.mese, anno))};
}

// The most years a person's age is reckoned with: the earlier day a code may
// mean is named only where someone born on it could be alive.
inline constexpr int AnniDiVita = 120;

// The day of birth of a code read without a failure. The days it may mean
// end in its two year digits and lie in the two centuries up to oggi: the
// latest is the one AnnoDaDueCifre reads, then one and two centuries before
// it, none before DueSecoliPrima(oggi). Of these the day of birth is the
// latest on which the place was valid (validoIl(Giorno)). When the place was
// valid on an earlier one too, not more than AnniDiVita years before oggi,
// the code fits two centuries and altraNascita is the latest such earlier
// day: on 1 June 2026, 12 March "25" in Rome (a municipality since 1884) is
// 12 March 2025 or 12 March 1925, not 1825, more than two centuries back;
// 12 March "85" there is 1985, as 1885 is more than 120 years back; 12 March
// "20" in Bolzano (since 1927) is 2020 only. validoIl is asked first of the
// days within a life's years, the earliest first, and only when the place
// was valid on none of them of the older ones, the earliest first again: the
// last day it says yes to is the day of birth, and the usual code, of a
// place valid then, is settled by one question. A place no catalogue knows
// (luogoNoto false) fails first.
template <typename ValidoIl>
void CercaNascita(CodiceLetto &codice, const Giorno &oggi, bool luogoNoto, ValidoIl &&validoIl)
{
    if (!codice.Valido())
        return;
    if (!luogoNoto) {
        codice.difetto = Difetto::LuogoSconosciuto;
        return;
    }
    Giorno nascita, altra;
    if (Esiste(oggi)) {
        // The days the code may mean, the latest first.
        Giorno giorni[3];
        int quanti = 0;
        const Giorno limite = DueSecoliPrima(oggi);
        const int ultimo = AnnoDaDueCifre(codice.anno2, codice.mese, codice.giorno, oggi);
        for (int anno = ultimo; ultimo > 0 && anno >= ultimo - 200; anno -= 100) {
            const Giorno g{anno, codice.mese, codice.giorno};
            if (AnnoAccettato(anno) && Esiste(g) && !(g < limite))
                giorni[quanti++] = g;
        }
        const int annoVita = oggi.anno - AnniDiVita;
        const Giorno vita{annoVita, oggi.mese,
                          std::min(oggi.giorno, GiorniDelMese(oggi.mese, annoVita))};
        int vivi = 0; // those within a life's years
        while (vivi < quanti && !(giorni[vivi] < vita))
            ++vivi;
        for (int i = vivi - 1; i >= 0; --i) {
            if (validoIl(giorni[i])) {
                altra = nascita;
                nascita = giorni[i];
            }
        }
        // None within a life's years: the latest older one, asked last.
        if (nascita.anno == 0)
            for (int i = quanti - 1; i >= vivi; --i)
                if (validoIl(giorni[i]))
                    nascita = giorni[i];
    }
    if (nascita.anno == 0) {
        codice.difetto = Difetto::LuogoNonValido;
        return;
    }
    codice.nascita = nascita;
    codice.altraNascita = altra;
}

// Why a code is not valid, in Italian ("luogo sconosciuto"); empty for a
// valid one.
QString Motivo(const CodiceLetto &codice);

} // namespace sorvelo::motore
