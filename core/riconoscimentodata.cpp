#include "riconoscimentodata.h"

#include "motore.h"

#include <algorithm>
#include <array>

#include <QCalendar>
#include <QList>

namespace sorvelo {

namespace {

enum class Campo { Giorno, Mese, Anno };

constexpr std::array<Campo, 3> GiornoMeseAnno{Campo::Giorno, Campo::Mese, Campo::Anno};

// The fields of a date format in their order, and whether the month is
// written in digits and the year with two.
struct OrdineFormato
{
    std::array<Campo, 3> campi = GiornoMeseAnno;
    bool meseInCifre = false;
    bool annoDueCifre = false;
};

// The order of day, month and year in a date format such as "dd/MM/yy" or
// "dddd d MMMM yyyy"; the weekday ("ddd", "dddd") and quoted texts are passed
// over. Day, month, year when the format does not hold all three.
OrdineFormato ordineCampi(const QString &formato)
{
    OrdineFormato risultato;
    std::array<Campo, 3> ordine{};
    int trovati = 0;
    bool visti[3] = {false, false, false};
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato[i];
        if (c == u'\'') { // quoted text, up to the closing quote
            const qsizetype chiusa = formato.indexOf(u'\'', i + 1);
            i = chiusa < 0 ? formato.size() : chiusa + 1;
            continue;
        }
        qsizetype fine = i;
        while (fine < formato.size() && formato[fine] == c)
            ++fine;
        const qsizetype lunghezza = fine - i;
        i = fine;
        Campo campo;
        if (c == u'd' && lunghezza <= 2)
            campo = Campo::Giorno;
        else if (c == u'M')
            campo = Campo::Mese;
        else if (c == u'y')
            campo = Campo::Anno;
        else
            continue;
        if (!visti[int(campo)] && trovati < 3) {
            visti[int(campo)] = true;
            ordine[trovati++] = campo;
            if (campo == Campo::Mese)
                risultato.meseInCifre = lunghezza <= 2;
            if (campo == Campo::Anno)
                risultato.annoDueCifre = lunghezza == 2;
        }
    }
    if (trovati == 3)
        risultato.campi = ordine;
    return risultato;
}

bool soloCifre(QStringView testo)
{
    return !testo.isEmpty() &&
           std::all_of(testo.begin(), testo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The day of these numbers, when it exists in an accepted year; a year of two
// digits (anno its digits) read by the date rule as of oggi.
std::optional<DataRiconosciuta> dataSeEsiste(int anno, bool dueCifre, int mese, int giorno,
                                             const motore::Giorno &oggi)
{
    if (dueCifre)
        anno = motore::AnnoDaDueCifre(anno, mese, giorno, oggi);
    if (const auto g = motore::GiornoSeEsiste(anno, mese, giorno))
        return DataRiconosciuta{motore::InData(*g), dueCifre};
    return std::nullopt;
}

// A name in a form where letter case does not count: case folding, with the
// dotted and dotless I of Turkish and Azerbaijani taken as a plain i, so that
// "SALI" is "Salı" and "İ" is "i". The locale's own lower case would do this
// only where Qt is built with ICU, which the Windows build is not.
QString senzaMaiuscole(const QString &testo)
{
    QString piegato = testo.toCaseFolded();
    piegato.remove(QChar(0x0307)); // the dot above that İ leaves on its i
    for (QChar &c : piegato) {
        if (c == QChar(0x0131) || c == QChar(0x0130))
            c = u'i';
    }
    return piegato;
}

// Whether a typed word is the given name of a month or weekday, in any letter
// case.
bool stessoNome(const QString &parola, const QString &nome)
{
    return !nome.isEmpty() && senzaMaiuscole(parola) == senzaMaiuscole(nome);
}

// The month (1 to 12) whose full or abbreviated name the word is, or 0.
int mese(const QString &parola, const QLocale &locale)
{
    for (int m = 1; m <= 12; ++m)
        for (const auto tipo : {QLocale::LongFormat, QLocale::ShortFormat})
            if (stessoNome(parola, locale.monthName(m, tipo)) ||
                stessoNome(parola, locale.standaloneMonthName(m, tipo)))
                return m;
    return 0;
}

// Whether the word is the full or abbreviated name of the weekday (1 Monday to
// 7 Sunday).
bool eGiornoSettimana(const QString &parola, int giorno, const QLocale &locale)
{
    for (const auto tipo : {QLocale::LongFormat, QLocale::ShortFormat})
        if (stessoNome(parola, locale.dayName(giorno, tipo)) ||
            stessoNome(parola, locale.standaloneDayName(giorno, tipo)))
            return true;
    return false;
}

// Day, month name and year as three words in the given order.
std::optional<DataRiconosciuta> treParole(const QString *parole, const std::array<Campo, 3> &ordine,
                                          const QLocale &locale, const motore::Giorno &oggi)
{
    int giorno = 0, numeroMese = 0, anno = 0;
    bool dueCifre = false;
    for (int i = 0; i < 3; ++i) {
        const QString &parola = parole[i];
        switch (ordine[i]) {
        case Campo::Giorno:
            if (!soloCifre(parola) || parola.size() > 2)
                return std::nullopt;
            giorno = parola.toInt();
            break;
        case Campo::Mese:
            numeroMese = mese(parola, locale);
            if (numeroMese == 0)
                return std::nullopt;
            break;
        case Campo::Anno:
            if (!soloCifre(parola) || (parola.size() != 2 && parola.size() != 4))
                return std::nullopt;
            anno = parola.toInt();
            dueCifre = parola.size() == 2;
            break;
        }
    }
    return dataSeEsiste(anno, dueCifre, numeroMese, giorno, oggi);
}

// Day, month name and year in the order of the locale's long date format; as
// the month is a word, day-month-year and month-day-year are also taken, year
// last. The first order that reads a date wins.
std::optional<DataRiconosciuta> treParole(const QString *parole, const QLocale &locale,
                                          const motore::Giorno &oggi)
{
    const std::array<Campo, 3> ordini[] = {
        ordineCampi(locale.dateFormat(QLocale::LongFormat)).campi,
        GiornoMeseAnno,
        {Campo::Mese, Campo::Giorno, Campo::Anno},
    };
    for (const auto &ordine : ordini)
        if (auto data = treParole(parole, ordine, locale, oggi))
            return data;
    return std::nullopt;
}

// Splits the text into words at blanks and commas; at most one comma between
// two words and none before the first or after the last.
bool dividiParole(const QString &testo, QList<QString> &parole)
{
    int virgole = 0;
    qsizetype inizio = -1;
    for (qsizetype i = 0; i <= testo.size(); ++i) {
        const bool fine = i == testo.size();
        const bool separatore = fine || testo[i].isSpace() || testo[i] == u',';
        if (!separatore) {
            if (inizio < 0)
                inizio = i;
            continue;
        }
        if (inizio >= 0) {
            parole.append(testo.mid(inizio, i - inizio));
            inizio = -1;
            virgole = 0;
        }
        if (!fine && testo[i] == u',' && (parole.isEmpty() || ++virgole > 1))
            return false;
    }
    return virgole == 0;
}

// A date written in words: day, month name (full or abbreviated) and year,
// optionally with the weekday first or last (the Italian and English long
// formats put it first, the Turkish one last), which must then be the date's.
std::optional<DataRiconosciuta> aParole(const QString &testo, const QLocale &locale,
                                        const motore::Giorno &oggi)
{
    QList<QString> parole;
    if (!dividiParole(testo, parole))
        return std::nullopt;
    if (parole.size() == 3)
        return treParole(parole.constData(), locale, oggi);
    if (parole.size() != 4)
        return std::nullopt;
    if (auto data = treParole(parole.constData() + 1, locale, oggi);
        data && eGiornoSettimana(parole[0], data->data.dayOfWeek(), locale))
        return data;
    if (auto data = treParole(parole.constData(), locale, oggi);
        data && eGiornoSettimana(parole[3], data->data.dayOfWeek(), locale))
        return data;
    return std::nullopt;
}

// The locale's own format, unless it puts a month in digits before the day
// with the year not first: such a format would read "12/03/1985" as 3
// December, and a text the numeric form refuses, such as "3/25/85", month
// first. Year-first formats ("yyyy/MM/dd") read no text the other way round.
std::optional<DataRiconosciuta> formatoLocale(const QString &testo, const QLocale &locale,
                                              QLocale::FormatType tipo, const motore::Giorno &oggi)
{
    const QString formato = locale.dateFormat(tipo);
    const OrdineFormato ordine = ordineCampi(formato);
    const auto primo = [&](Campo a, Campo b) {
        return std::find(ordine.campi.begin(), ordine.campi.end(), a) <
               std::find(ordine.campi.begin(), ordine.campi.end(), b);
    };
    if (ordine.meseInCifre && ordine.campi[0] != Campo::Anno && primo(Campo::Mese, Campo::Giorno))
        return std::nullopt;
    if (!ordine.annoDueCifre) {
        const QDate data = locale.toDate(testo, formato);
        if (!data.isValid() || !motore::AnnoAccettato(data.year()))
            return std::nullopt;
        return DataRiconosciuta{data};
    }
    // Qt puts a two-digit year in the 1900s; the date rule reads it as of
    // today. The text is read in the Julian calendar, where 1900 is a leap
    // year, so that 29 February of two digits that make a multiple of 4 ("00"
    // as well, for 2000) is read too; its digits, month and day then go
    // through the rule.
    const QCalendar giuliano(QCalendar::System::Julian);
    const QDate data = locale.toDate(testo, formato, giuliano);
    if (!data.isValid())
        return std::nullopt;
    const QCalendar::YearMonthDay letta = giuliano.partsFromDate(data);
    return dataSeEsiste(letta.year % 100, true, letta.month, letta.day, oggi);
}

} // namespace

std::optional<DataRiconosciuta> LeggiData(const QString &testo, const QDate &oggi,
                                          const QLocale &locale)
{
    if (!oggi.isValid())
        return std::nullopt;
    const motore::Giorno giornoOggi = motore::DaData(oggi);
    // Composed form, so that an accented weekday typed as letter and accent
    // matches the locale's name.
    const QString pulito = testo.trimmed().normalized(QString::NormalizationForm_C);
    if (pulito.isEmpty())
        return std::nullopt;
    // The numeric form comes first: day, month and year in this order under
    // every setting.
    if (const auto giorno = motore::DataInCifre(motore::Vista(pulito), oggi))
        return DataRiconosciuta{motore::InData(*giorno), giorno->annoDueCifre};
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    if (auto letta = aParole(pulito, italiano, giornoOggi))
        return letta;
    if (locale.language() != QLocale::Italian)
        if (auto letta = aParole(pulito, locale, giornoOggi))
            return letta;
    if (auto letta = formatoLocale(pulito, locale, QLocale::ShortFormat, giornoOggi))
        return letta;
    return formatoLocale(pulito, locale, QLocale::LongFormat, giornoOggi);
}

std::optional<QDate> RiconosciData(const QString &testo, const QDate &oggi, const QLocale &locale)
{
    const auto letta = LeggiData(testo, oggi, locale);
    if (!letta || letta->data > oggi)
        return std::nullopt;
    return letta->data;
}

} // namespace sorvelo
