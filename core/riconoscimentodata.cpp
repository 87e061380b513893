#include "riconoscimentodata.h"

#include <algorithm>
#include <array>

namespace sorvelo {

namespace {

enum class Campo { Giorno, Mese, Anno };

// The order of day, month and year in the locale's short date format.
std::array<Campo, 3> ordineCampi(const QLocale &locale)
{
    const QString formato = locale.dateFormat(QLocale::ShortFormat);
    qsizetype posG = formato.indexOf(u'd');
    qsizetype posM = formato.indexOf(u'M');
    qsizetype posA = formato.indexOf(u'y');
    if (posG < 0 || posM < 0 || posA < 0)
        return {Campo::Giorno, Campo::Mese, Campo::Anno};
    std::array<std::pair<qsizetype, Campo>, 3> campi{
        {{posG, Campo::Giorno}, {posM, Campo::Mese}, {posA, Campo::Anno}}};
    std::sort(campi.begin(), campi.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return {campi[0].second, campi[1].second, campi[2].second};
}

bool annoAccettato(const QDate &data)
{
    return data.isValid() && data.year() >= 100 && data.year() <= 9999;
}

std::optional<QDate> dataSeEsiste(int anno, int mese, int giorno)
{
    const QDate data(anno, mese, giorno);
    if (!annoAccettato(data))
        return std::nullopt;
    return data;
}

// Splits "a<sep>b<sep>c" into three runs of ASCII digits; the separators may be
// "/", "-" or ".". Returns false for anything else.
bool dividiNumerico(QStringView testo, std::array<QStringView, 3> &parti)
{
    int parte = 0;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i <= testo.size(); ++i) {
        const bool fine = i == testo.size();
        const QChar c = fine ? QChar() : testo[i];
        if (!fine && c >= u'0' && c <= u'9')
            continue;
        if (!fine && c != u'/' && c != u'-' && c != u'.')
            return false;
        if (i == inizio || parte == 3)
            return false;
        parti[parte++] = testo.mid(inizio, i - inizio);
        inizio = i + 1;
    }
    return parte == 3;
}

std::optional<QDate> numericoLocale(QStringView testo, const QLocale &locale)
{
    std::array<QStringView, 3> parti;
    if (!dividiNumerico(testo, parti))
        return std::nullopt;
    const auto ordine = ordineCampi(locale);
    int giorno = 0, mese = 0, anno = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringView parte = parti[i];
        const int valore = parte.toInt();
        switch (ordine[i]) {
        case Campo::Giorno:
            if (parte.size() > 2)
                return std::nullopt;
            giorno = valore;
            break;
        case Campo::Mese:
            if (parte.size() > 2)
                return std::nullopt;
            mese = valore;
            break;
        case Campo::Anno:
            if (parte.size() == 2)
                anno = valore < 30 ? 2000 + valore : 1900 + valore;
            else if (parte.size() == 4)
                anno = valore;
            else
                return std::nullopt;
            break;
        }
    }
    return dataSeEsiste(anno, mese, giorno);
}

std::optional<QDate> iso(QStringView testo)
{
    if (testo.size() != 10 || testo[4] != u'-' || testo[7] != u'-')
        return std::nullopt;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (testo[i] < u'0' || testo[i] > u'9')
            return std::nullopt;
    return dataSeEsiste(testo.mid(0, 4).toInt(), testo.mid(5, 2).toInt(), testo.mid(8, 2).toInt());
}

std::optional<QDate> formatoLocale(const QString &testo, const QLocale &locale,
                                   QLocale::FormatType tipo)
{
    const QDate data = locale.toDate(testo, tipo);
    if (!annoAccettato(data))
        return std::nullopt;
    return data;
}

} // namespace

std::optional<QDate> RiconosciData(const QString &testo, const QLocale &locale)
{
    const QString pulito = testo.trimmed();
    if (pulito.isEmpty())
        return std::nullopt;
    // The numeric form comes first: it settles two-digit years by its own
    // window, where the locale's parser would put them in the 1900s.
    if (auto data = numericoLocale(pulito, locale))
        return data;
    if (auto data = iso(pulito))
        return data;
    if (auto data = formatoLocale(pulito, locale, QLocale::ShortFormat))
        return data;
    return formatoLocale(pulito, locale, QLocale::LongFormat);
}

} // namespace sorvelo
