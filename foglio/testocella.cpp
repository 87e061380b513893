/*
 * Converts cell values between serial day numbers, calendar dates, ISO 8601 texts and the text
 * shown for a cell. Dates pass through Julian days: ScomponiSeriale turns a serial number into a
 * day and a part of the day, and SerialeDi goes back, both counting from the epoch of the
 * workbook's date system. The ISO parsers consume a view from the left through Cifre and Prende,
 * and give a result only when the whole text fits. The Aggiungi functions append to the caller's
 * string and never clear it.
 */
#include "testocella.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sorvelo {

namespace {

constexpr qint64 MsGiorno = 86400000;

qint64 Giuliano(int anno, int mese, int giorno)
{
    return QDate(anno, mese, giorno).toJulianDay();
}

// Set during static initialisation through QDate, so code run by another source file's static
// initialisers may still find these at zero.
const qint64 Giorno18991230 = Giuliano(1899, 12, 30);
const qint64 Giorno18991231 = Giuliano(1899, 12, 31);
const qint64 Giorno19040101 = Giuliano(1904, 1, 1);
const qint64 PrimoGiorno = Giuliano(1, 1, 1);
const qint64 UltimoGiorno = Giuliano(9999, 12, 31);

// Rounds towards minus infinity where C++ division rounds towards zero: -1 / 4 gives q = 0 with
// remainder -1, so the result is -1. A time before the epoch thus falls in the previous day with a
// part that is not negative.
qint64 DivisioneInGiu(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Keeps the last two digits only, so n must not be negative and hundreds are lost; hours that may
// pass 99 go through AggiungiIntero instead.
void Aggiungi2(std::string &uscita, qint64 n)
{
    uscita += char('0' + n / 10 % 10);
    uscita += char('0' + n % 10);
}

// Here cifre is a minimum width: shorter numbers get leading zeros, longer ones stay whole. The
// longest 64-bit value takes 20 characters with its sign, so the buffer holds it.
void AggiungiIntero(std::string &uscita, qint64 n, int cifre)
{
    char testo[24];
    const int scritti =
        std::snprintf(testo, sizeof testo, "%0*lld", cifre, static_cast<long long>(n));
    uscita.append(testo, size_t(scritti));
}

void AggiungiData(std::string &uscita, const Scomposto &s)
{
    // Tested before giorno is used, since giorno then holds 1 March 1900 and would print as that.
    if (s.ventinoveFebbraio1900) {
        uscita += "29/02/1900";
        return;
    }
    int anno = 0, mese = 0, giorno = 0;
    QDate::fromJulianDay(s.giorno).getDate(&anno, &mese, &giorno);
    Aggiungi2(uscita, giorno);
    uscita += '/';
    Aggiungi2(uscita, mese);
    uscita += '/';
    AggiungiIntero(uscita, anno, 4);
}

// hh:mm, with :ss when the seconds are not zero; the hours may pass 24.
void AggiungiOra(std::string &uscita, qint64 secondi)
{
    if (secondi < 0) {
        uscita += '-';
        secondi = -secondi;
    }
    AggiungiIntero(uscita, secondi / 3600, 2);
    uscita += ':';
    Aggiungi2(uscita, secondi / 60 % 60);
    if (secondi % 60 != 0) {
        uscita += ':';
        Aggiungi2(uscita, secondi % 60);
    }
}

// The digits at the start of testo (at most 18), taken off it; false when
// there are none.
bool Cifre(QStringView &testo, qint64 &valore, qsizetype *quante = nullptr)
{
    qsizetype i = 0;
    valore = 0;
    // Eighteen digits stay below the limit of a qint64, so the product cannot overflow; further
    // digits remain in testo for the caller.
    while (i < testo.size() && i < 18 && testo[i] >= u'0' && testo[i] <= u'9')
        valore = valore * 10 + (testo[i++].unicode() - '0');
    if (quante)
        *quante = i;
    testo = testo.mid(i);
    return i > 0;
}

// Takes c off the front only when it is there; a failed attempt leaves testo as it was, so
// alternatives can be tried in a chain of ||.
bool Prende(QStringView &testo, char16_t c)
{
    if (testo.isEmpty() || testo[0] != c)
        return false;
    testo = testo.mid(1);
    return true;
}

} // namespace

void AggiungiNumero(std::string &uscita, double numero)
{
    if (numero == 0) {
        uscita += '0'; // also -0
        return;
    }
    char testo[64];
    const double assoluto = std::fabs(numero);
    // Plain digits from 0.000001 up to just below 1e21, an exponent outside. Without a precision
    // argument std::to_chars writes the shortest digits that read back as the same number.
    const auto formato = assoluto >= 1e-6 && assoluto < 1e21 ? std::chars_format::fixed
                                                             : std::chars_format::scientific;
    const auto [fine, errore] = std::to_chars(testo, testo + sizeof testo, numero, formato);
    if (errore == std::errc())
        uscita.append(testo, size_t(fine - testo));
}

// On false numero may already have been overwritten: "12x" stores 12 before the leftover x is
// noticed. Callers must look at the result first.
bool LeggiNumero(QStringView testo, double &numero)
{
    testo = testo.trimmed();
    // std::from_chars accepts a leading minus but no plus.
    if (testo.startsWith(u'+'))
        testo = testo.mid(1);
    char ascii[64];
    if (testo.isEmpty() || testo.size() >= qsizetype(sizeof ascii))
        return false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const char16_t c = testo[i].unicode();
        if (c > 0x7F)
            return false;
        ascii[i] = char(c);
    }
    const char *fine = ascii + testo.size();
    const auto [dove, errore] = std::from_chars(ascii, fine, numero);
    // The finite test is needed because std::from_chars also reads "inf" and "nan".
    return errore == std::errc() && dove == fine && std::isfinite(numero);
}

// The value of passo must divide a day exactly. A false result may still leave uscita filled in,
// when only the year range fails.
bool ScomponiSeriale(double seriale, SistemaDate sistema, qint64 passo, Scomposto &uscita)
{
    // Beyond these no date of the years 1 to 9999 lies, and the products
    // below stay far inside 64 bits.
    if (!std::isfinite(seriale) || std::fabs(seriale) > 4e6)
        return false;
    const qint64 passiGiorno = MsGiorno / passo;
    // Rounding comes before the split so that it can carry into the next day: 1.999999 in whole
    // seconds is 172799.91, rounded to 172800, hence day 2 at midnight and not day 1 at 24:00:00.
    const qint64 passi = std::llround(seriale * double(passiGiorno));
    const qint64 giorni = DivisioneInGiu(passi, passiGiorno);
    uscita.parte = passi - giorni * passiGiorno;
    uscita.ventinoveFebbraio1900 = false;
    switch (sistema) {
    case SistemaDate::Ods:
        uscita.giorno = Giorno18991230 + giorni;
        break;
    case SistemaDate::Xlsx1904:
        uscita.giorno = Giorno19040101 + giorni;
        break;
    case SistemaDate::Xlsx1900:
        // Excel counts a 29 February 1900 that never was, as Lotus 1-2-3 did.
        if (giorni == 60)
            uscita.ventinoveFebbraio1900 = true;
        // Serial 1 is 1 January 1900, counted from 31 December 1899. From 61 on the base is a day
        // earlier, to absorb the extra day; 60 and 61 both give 1 March 1900, and only the flag
        // tells them apart.
        uscita.giorno = giorni <= 60 ? Giorno18991231 + giorni : Giorno18991230 + giorni;
        break;
    }
    return uscita.giorno >= PrimoGiorno && uscita.giorno <= UltimoGiorno;
}

double SerialeDi(qint64 giorno, qint64 millisecondi, SistemaDate sistema)
{
    qint64 giorni = 0;
    switch (sistema) {
    case SistemaDate::Ods:
        giorni = giorno - Giorno18991230;
        break;
    case SistemaDate::Xlsx1904:
        giorni = giorno - Giorno19040101;
        break;
    case SistemaDate::Xlsx1900:
        giorni = giorno - Giorno18991230;
        // 1 March 1900 gives 61 and stays; 28 February gives 60 and is counted again from the
        // later base as 59. No real date therefore returns 60.
        if (giorni < 61)
            giorni = giorno - Giorno18991231;
        break;
    }
    return double(giorni) + double(millisecondi) / double(MsGiorno);
}

TipoCella TipoDiSeriale(double seriale, GenereFormato genere, SistemaDate sistema)
{
    if (genere == GenereFormato::Generale)
        return TipoCella::Numero;
    Scomposto s;
    // Split in whole seconds, as AggiungiTestoCella does, so a cell typed Data has no time left to
    // show. The range is checked first, so even a time format yields Numero for a serial number
    // out of range.
    if (!ScomponiSeriale(seriale, sistema, 1000, s))
        return TipoCella::Numero;
    if (genere == GenereFormato::Ora)
        return TipoCella::Ora;
    return s.parte == 0 ? TipoCella::Data : TipoCella::DataOra;
}

bool SerialeDaIso(QStringView testo, SistemaDate sistema, double &seriale)
{
    testo = testo.trimmed();
    qint64 anno = 0, mese = 0, giorno = 0;
    qsizetype cifreAnno = 0;
    if (!Cifre(testo, anno, &cifreAnno) || cifreAnno < 4 || !Prende(testo, u'-') ||
        !Cifre(testo, mese) || !Prende(testo, u'-') || !Cifre(testo, giorno))
        return false;
    // The values are capped before narrowing to int, so a huge one cannot wrap round into a valid
    // date; month 13 and day 32 are still refused by isValid.
    const QDate data(int(qMin<qint64>(anno, 100000)), int(qMin<qint64>(mese, 13)),
                     int(qMin<qint64>(giorno, 32)));
    if (!data.isValid() || anno < 1 || anno > 9999)
        return false;
    qint64 ms = 0;
    if (Prende(testo, u'T')) {
        qint64 ore = 0, minuti = 0, secondi = 0;
        // Hour 24 and second 60 are let through; 24:00:00 makes a full day of milliseconds, which
        // SerialeDi turns into midnight of the next day.
        if (!Cifre(testo, ore) || !Prende(testo, u':') || !Cifre(testo, minuti) ||
            !Prende(testo, u':') || !Cifre(testo, secondi) || ore > 24 || minuti > 59 ||
            secondi > 60)
            return false;
        ms = ((ore * 60 + minuti) * 60 + secondi) * 1000;
        if (Prende(testo, u'.') || Prende(testo, u',')) {
            qint64 frazione = 0;
            qsizetype cifre = 0;
            if (!Cifre(testo, frazione, &cifre))
                return false;
            // Brings the fraction to exactly three digits, that is milliseconds: ".5" becomes 500,
            // ".1239" is cut to 123.
            while (cifre > 3) {
                frazione /= 10;
                --cifre;
            }
            while (cifre < 3) {
                frazione *= 10;
                ++cifre;
            }
            ms += frazione;
            // Digits past the eighteenth are dropped.
            qint64 resto = 0;
            Cifre(testo, resto);
        }
        // The time zone, if any, does not move the cell's date.
        if (!testo.isEmpty() && testo != u"Z") {
            qint64 o = 0, m = 0;
            // The offset is parsed only to refuse malformed text; its value goes unused.
            if (!(Prende(testo, u'+') || Prende(testo, u'-')) || !Cifre(testo, o) ||
                (Prende(testo, u':') && !Cifre(testo, m)) || !testo.isEmpty())
                return false;
        }
    } else if (!testo.isEmpty()) {
        return false;
    }
    seriale = SerialeDi(data.toJulianDay(), ms, sistema);
    return true;
}

// Sums everything in seconds and divides at the end: -P1DT2H is 86400 + 7200 = 93600 seconds, so
// -1.0833 days. The output is written only on success.
bool GiorniDaDurata(QStringView testo, double &giorni)
{
    testo = testo.trimmed();
    const bool negativa = Prende(testo, u'-');
    if (!Prende(testo, u'P'))
        return false;
    double secondi = 0;
    bool qualcosa = false;
    bool tempo = false;
    while (!testo.isEmpty()) {
        if (Prende(testo, u'T')) {
            if (tempo)
                return false;
            tempo = true;
            continue;
        }
        qint64 n = 0;
        if (!Cifre(testo, n))
            return false;
        double valore = double(n);
        if (Prende(testo, u'.') || Prende(testo, u',')) {
            qint64 frazione = 0;
            qsizetype cifre = 0;
            Cifre(testo, frazione, &cifre);
            valore += double(frazione) / std::pow(10.0, double(cifre));
        }
        if (testo.isEmpty())
            return false;
        const char16_t unita = testo[0].unicode();
        testo = testo.mid(1);
        // The T decides which units are allowed: M counts as minutes only after it, since before
        // it M means months.
        if (!tempo && unita == u'D')
            secondi += valore * 86400;
        else if (tempo && unita == u'H')
            secondi += valore * 3600;
        else if (tempo && unita == u'M')
            secondi += valore * 60;
        else if (tempo && unita == u'S')
            secondi += valore;
        else
            return false; // years and months have no fixed length
        qualcosa = true;
    }
    // Refuses "P" and "PT", which name no quantity, and durations beyond the 4e6 days that
    // ScomponiSeriale also takes as its limit.
    if (!qualcosa || secondi > 4e6 * 86400)
        return false;
    giorni = (negativa ? -secondi : secondi) / 86400;
    return true;
}

// Rounds to the millisecond and returns a null string when the date is out of range. Without
// conOra the time of day is simply left out.
QString DataIso(double seriale, bool conOra)
{
    Scomposto s;
    if (!ScomponiSeriale(seriale, SistemaDate::Ods, 1, s))
        return QString();
    int anno = 0, mese = 0, giorno = 0;
    QDate::fromJulianDay(s.giorno).getDate(&anno, &mese, &giorno);
    std::string testo;
    AggiungiIntero(testo, anno, 4);
    testo += '-';
    Aggiungi2(testo, mese);
    testo += '-';
    Aggiungi2(testo, giorno);
    if (conOra) {
        const qint64 secondi = s.parte / 1000;
        testo += 'T';
        Aggiungi2(testo, secondi / 3600);
        testo += ':';
        Aggiungi2(testo, secondi / 60 % 60);
        testo += ':';
        Aggiungi2(testo, secondi % 60);
        if (s.parte % 1000 != 0) {
            testo += '.';
            AggiungiIntero(testo, s.parte % 1000, 3);
        }
    }
    return QString::fromLatin1(testo.data(), qsizetype(testo.size()));
}

// Days are folded into the hours, which may pass 24: 1.5 gives PT36H00M00S. The sign is written
// once, before the P, and the rest works on the absolute value.
QString DurataIso(double giorni)
{
    qint64 ms = std::llround(giorni * double(MsGiorno));
    std::string testo;
    if (ms < 0) {
        testo += '-';
        ms = -ms;
    }
    const qint64 secondi = ms / 1000;
    testo += "PT";
    AggiungiIntero(testo, secondi / 3600, 2);
    testo += 'H';
    Aggiungi2(testo, secondi / 60 % 60);
    testo += 'M';
    Aggiungi2(testo, secondi % 60);
    if (ms % 1000 != 0) {
        testo += '.';
        AggiungiIntero(testo, ms % 1000, 3);
    }
    testo += 'S';
    return QString::fromLatin1(testo.data(), qsizetype(testo.size()));
}

void AggiungiTestoCella(const ContenutoFoglio &foglio, const Cella &cella, std::string &uscita)
{
    switch (cella.tipo) {
    case TipoCella::Vuota:
        return;
    case TipoCella::Testo:
    case TipoCella::Errore:
        uscita += foglio.TestoDi(cella);
        return;
    case TipoCella::Numero:
        AggiungiNumero(uscita, cella.Numero());
        return;
    case TipoCella::Booleano:
        uscita += cella.Numero() != 0 ? "VERO" : "FALSO";
        return;
    case TipoCella::Ora:
        // Not split into day and part, so a time beyond a day keeps all its hours: 1.5 shows as
        // 36:00.
        AggiungiOra(uscita, std::llround(cella.Numero() * 86400));
        return;
    case TipoCella::Data:
    case TipoCella::DataOra: {
        Scomposto s;
        // A serial number with no date in range is shown as a plain number, so the cell does not
        // appear empty.
        if (!ScomponiSeriale(cella.Numero(), foglio.sistema, 1000, s)) {
            AggiungiNumero(uscita, cella.Numero());
            return;
        }
        AggiungiData(uscita, s);
        if (s.parte != 0) {
            uscita += ' ';
            AggiungiOra(uscita, s.parte); // in seconds, as asked of ScomponiSeriale
        }
        return;
    }
    }
}

} // namespace sorvelo
