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

// The index of the names, which every catalogue file has: the places are
// ordered in memory, so no question is asked through it.
inline constexpr QLatin1String IndiceNome("COMU_DESCR");

struct Colonna
{
    QLatin1String nome;
    QLatin1String tipo; // the SQL type and constraints the builder writes
};

// Every column in the order of the table and of the builder's CSV header.
inline constexpr std::array<Colonna, 5> Colonne{{
    {ColonnaNome, QLatin1String("TEXT NOT NULL COLLATE NOCASE")},
    {ColonnaProvincia, QLatin1String("TEXT")},
    {ColonnaCodice, QLatin1String("TEXT")},
    {ColonnaDal, QLatin1String("TEXT")},
    {ColonnaAl, QLatin1String("TEXT")},
}};
// The columns of the earlier layout: the first three.
inline constexpr std::size_t ColonneSenzaValidita = 3;

// The longest name the catalogue holds and the place box takes.
inline constexpr qsizetype LunghezzaMassimaNome = 40;
// The length of a cadastral code.
inline constexpr qsizetype LunghezzaCodice = 4;

// The day a validity column holds, when it is written as the catalogue writes
// it: an existing day, yyyy-mm-dd (motore::DataIso); nothing otherwise.
std::optional<QDate> GiornoIso(QStringView testo);

} // namespace sorvelo::schema
