#pragma once

#include <QDate>
#include <QLatin1String>
#include <QStringView>

#include <array>
#include <optional>

namespace sorvelo::schema {

// The layout of the catalogue file, shared by the builder that writes it and
// the catalogue that reads it. A new column is added here, in the builder's
// row and in the importer.

inline constexpr QLatin1String Tabella("Comuni");

inline constexpr QLatin1String ColonnaNome("COMU_DESCR");
inline constexpr QLatin1String ColonnaProvincia("COMU_PROV");
inline constexpr QLatin1String ColonnaCodice("COMU_COD");
// The first and the last valid day, yyyy-mm-dd, NULL where open. A file of
// the earlier layout has neither column and shows every row.
inline constexpr QLatin1String ColonnaDal("COMU_DAL");
inline constexpr QLatin1String ColonnaAl("COMU_AL");
// The place's name in the other official language of its region, NULL where
// it has none, and 1 where the row's name is that second language's: a
// municipality of two languages has a row of each name, the second one's
// COMU_ALTRO its Italian name. A file without them has no second names.
inline constexpr QLatin1String ColonnaAltro("COMU_ALTRO");
inline constexpr QLatin1String ColonnaSeconda("COMU_SECONDA");

// The index of the names, which every catalogue file has: the places are
// ordered in memory, so no question is asked through it.
inline constexpr QLatin1String IndiceNome("COMU_DESCR");

struct Colonna
{
    QLatin1String nome;
    QLatin1String tipo; // the SQL type and constraints the builder writes
};

// Every column in the order of the table.
inline constexpr std::array<Colonna, 7> Colonne{{
    {ColonnaNome, QLatin1String("TEXT NOT NULL COLLATE NOCASE")},
    {ColonnaProvincia, QLatin1String("TEXT")},
    {ColonnaCodice, QLatin1String("TEXT")},
    {ColonnaDal, QLatin1String("TEXT")},
    {ColonnaAl, QLatin1String("TEXT")},
    {ColonnaAltro, QLatin1String("TEXT")},
    {ColonnaSeconda, QLatin1String("INTEGER")},
}};
// The columns of the earlier layout: the first three.
inline constexpr std::size_t ColonneSenzaValidita = 3;
// The columns of the builder's CSV: the first five.
inline constexpr std::size_t ColonneCsv = 5;

// What the file says of itself: a table of keys and values. DataDati is the
// day its data was last changed at the source, yyyy-mm-dd; a file without
// the table has no date.
inline constexpr QLatin1String TabellaInformazioni("Informazioni");
inline constexpr QLatin1String ChiaveDataDati("DATA_DATI");

// The longest name the catalogue holds and the place box takes.
inline constexpr qsizetype LunghezzaMassimaNome = 40;
// The length of a cadastral code.
inline constexpr qsizetype LunghezzaCodice = 4;

// The day a validity column holds, when it is written as the catalogue writes
// it: an existing day, yyyy-mm-dd (motore::DataIso); nothing otherwise.
std::optional<QDate> GiornoIso(QStringView testo);

} // namespace sorvelo::schema
