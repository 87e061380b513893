#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace sorvelo {

// The one rule that decides whether a text typed as a date of birth is a date,
// and which date it is. The calculation request and the colour of the date box
// both use it, so a text that passes the test always converts.
//
// Blanks around the text are ignored. A text is a date when it is, under the
// given regional settings (the user's by default):
//  - numeric day, month and year in the order of the locale's short date
//    format (day-month-year for Italian, month-day-year for US English),
//    separated by "/", "-" or "."; one or two digits for day and month; a year
//    of four digits, or of two (00-29 -> 2000-2029, 30-99 -> 1930-1999);
//  - ISO "yyyy-mm-dd";
//  - day, month name and year in the locale's language (e.g. "12 marzo 1985",
//    "12 mar 85", "March 12, 1985"): the month full or abbreviated, in any
//    letter case; day and month in the order of the locale's long format, or
//    day first, or month first; the year of four or two digits with the same
//    window; words separated by blanks and at most one comma. A weekday, full
//    or abbreviated, may stand first or last ("martedì, 12 marzo 1985",
//    "12 Mart 1985 Salı") and must then be the date's;
//  - anything else the locale's short or long date format reads.
// The date must exist (31/02 is not a date, 29/02 only in leap years) and its
// year must lie between 100 and 9999. Anything else, the empty text included,
// is not a date.
std::optional<QDate> RiconosciData(const QString &testo, const QLocale &locale = QLocale::system());

inline bool IsDate(const QString &testo, const QLocale &locale = QLocale::system())
{
    return RiconosciData(testo, locale).has_value();
}

} // namespace sorvelo
