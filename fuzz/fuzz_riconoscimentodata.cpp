// The date rule on any text, under several locales, as of two todays: a
// fixed one and one the text picks.
//
// Input: a line whose first character picks the locale, then the text.

#include "ingressofuzz.h"
#include "motore.h"
#include "riconoscimentodata.h"

#include <QHash>
#include <QList>

using namespace sorvelo;

namespace {

// The values of the runs of ASCII digits in the text, with their lengths.
QList<std::pair<int, qsizetype>> numeri(const QString &testo)
{
    QList<std::pair<int, qsizetype>> risultato;
    for (qsizetype i = 0; i < testo.size();) {
        qsizetype fine = i;
        while (fine < testo.size() && testo[fine] >= u'0' && testo[fine] <= u'9')
            ++fine;
        if (fine > i) {
            risultato.append({QStringView(testo).mid(i, fine - i).toInt(), fine - i});
            i = fine;
        } else {
            ++i;
        }
    }
    return risultato;
}

// A year of two digits as of a today: the latest year ending in them whose
// day is not after today (no later such year has the day on or before it),
// and a year of four is typed as it is.
void dueCifre(const QString &testo, const QLocale &locale, const QDate &oggi)
{
    const auto letta = LeggiData(testo, oggi, locale);
    if (!letta)
        return;
    const QDate &data = letta->data;
    const QString dettaglio = locale.name() + QStringLiteral(" [") + testo +
                              QStringLiteral("] as of ") + oggi.toString(Qt::ISODate) +
                              QStringLiteral(" -> ") + data.toString(Qt::ISODate);
    const auto n = numeri(testo);
    const bool scritto = std::any_of(n.begin(), n.end(), [&](const auto &x) {
        return letta->annoDueCifre ? x.second == 2 && x.first == data.year() % 100
                                   : x.second == 4 && x.first == data.year();
    });
    VERIFICA(scritto, dettaglio);
    if (!letta->annoDueCifre)
        return;
    VERIFICA(data <= oggi, dettaglio);
    for (int anno = data.year() + 100; anno <= oggi.year(); anno += 100) {
        const QDate dopo(anno, data.month(), data.day());
        VERIFICA(!dopo.isValid() || dopo > oggi, dettaglio);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const QStringList c = fuzz::Campi(dati, dimensione, 2);
    const QLocale locale(fuzz::NomeLocale(c[0]));
    const QString &testo = c[1];
    dueCifre(testo, locale, QDate(1900, 1, 1).addDays(qint64(qHash(testo) % 109500)));
    // A today late enough to leave most dates typed in the past, early enough
    // that two-digit years and typed years reach past it.
    const QDate oggi(2026, 12, 15);
    const auto data = RiconosciData(testo, oggi, locale);
    const QString dettaglio = locale.name() + QStringLiteral(" [") + testo +
                              QStringLiteral("] -> ") +
                              (data ? data->toString(Qt::ISODate) : QStringLiteral("no"));

    if (!data)
        return 0;
    // No impossible date: an existing day, a year from 100 to 9999.
    VERIFICA(data->isValid() && data->year() >= 100 && data->year() <= 9999, dettaglio);
    // Nobody is born after today.
    VERIFICA(*data <= oggi, dettaglio);
    // Day first in every setting: the text reads the same under Italian ones.
    const auto italiano = RiconosciData(testo, oggi, QLocale(QLocale::Italian, QLocale::Italy));
    VERIFICA(!italiano || italiano == data, dettaglio);
    // The day and the year are written in digits in every accepted form, so
    // the date's own day and year must be among the numbers typed (a date
    // moved to another day, such as 31 February read as 3 March, is not).
    const auto n = numeri(testo);
    const bool giorno = std::any_of(
        n.begin(), n.end(), [&](const auto &x) { return x.second <= 2 && x.first == data->day(); });
    const bool anno = std::any_of(n.begin(), n.end(), [&](const auto &x) {
        return x.second == 4 ? x.first == data->year()
                             : x.second == 2 && x.first == data->year() % 100;
    });
    VERIFICA(giorno && anno, dettaglio);
    // The date as the locale writes it, long or ISO, is read back as itself.
    VERIFICA(RiconosciData(locale.toString(*data, QLocale::LongFormat), oggi, locale) == data,
             dettaglio);
    VERIFICA(RiconosciData(data->toString(Qt::ISODate), oggi, locale) == data, dettaglio);
    // A date in digits without a time reads the same with one after it.
    if (!testo.contains(u':') &&
        sorvelo::motore::DataInCifre(sorvelo::motore::Vista(testo.trimmed()), oggi))
        VERIFICA(RiconosciData(testo.trimmed() + QStringLiteral(" 00:00:00.000"), oggi, locale) ==
                     data,
                 dettaglio);
    return 0;
}
