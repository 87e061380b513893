#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace sorvelo {

// The one rule that decides whether a text typed as a date of birth is a date,
// and which date it is. The calculation request, the colour of the date box and
// the date the place box seeks places at all use it, so a text that passes the
// test always converts, and to the same day whatever the regional settings.
//
// Blanks around the text are ignored. A text is a date when it is:
//  - numeric day, month and year, in this order under every regional setting
//    (a fiscal code is an Italian document, and its users write the day
//    first), separated by "/", "-" or "."; one or two digits for day and
//    month; a year of four digits, or of two;
//  - ISO "yyyy-mm-dd";
//  - either of these two followed by a time of day, which is ignored
//    ("1985-03-12 00:00:00", "12/03/1985 00:00": motore::DataInCifre);
//  - day, month name and year in Italian, or in the given locale's language
//    (e.g. "12 marzo 1985", "12 mar 85", "March 12, 1985"): the month full or
//    abbreviated, in any letter case; day and month in the order of the
//    locale's long format, or day first, or month first; the year of four or
//    two digits; words separated by blanks and at most
//    one comma. A weekday, full or abbreviated, may stand first or last
//    ("martedì, 12 marzo 1985", "12 Mart 1985 Salı") and must then be the
//    date's;
//  - anything else the locale's short or long date format reads, unless the
//    format puts a month in digits before the day with the year not first
//    (such as the US "M/d/yy"): that would read a day-first text month first.
// A year of two digits, in every form, is the latest year ending in them for
// which the whole date is not after oggi, by motore::AnnoDaDueCifre: on
// 3 January 2027 "02/01/27" is 2 January 2027 and "12/03/27" 12 March 1927.
// The date must exist (31/02 is not a date, 29/02 only in leap years), its
// year must lie between 100 and 9999, and it must not lie after oggi (today):
// nobody is born in the future. Anything else, the empty text included, is
// not a date. Where a text is a date under two settings, it is the same date.
std::optional<QDate> RiconosciData(const QString &testo, const QDate &oggi,
                                   const QLocale &locale = QLocale::system());

// A date the rule read, and whether its year was written with two digits.
struct DataRiconosciuta
{
    QDate data;
    bool annoDueCifre = false;
};

// The date the text is by the same rule, two-digit years read as of oggi,
// whether or not it lies after oggi: for a program that names a birth after
// today as such rather than as no date. None when oggi is not a valid day.
std::optional<DataRiconosciuta> LeggiData(const QString &testo, const QDate &oggi,
                                          const QLocale &locale = QLocale::system());

inline bool IsDate(const QString &testo, const QDate &oggi,
                   const QLocale &locale = QLocale::system())
{
    return RiconosciData(testo, oggi, locale).has_value();
}

} // namespace sorvelo
