// A computed code reads back as its person: on any surname and name (UTF-8
// bytes, and the same text in UTF-16), any day of the years a birth may have,
// either sex and any place code of a letter and three digits, the code the
// rules write from bytes is the one they write from UTF-16 (and the one
// CalcoloCodFis gives), and reading it gives that day, sex and place back.
//
// Input: three lines, surname, name, and a last line whose bytes pick the
// day, the sex and the place.

#include "codicefiscale.h"
#include "motore.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace sorvelo;
using namespace sorvelo::motore;

namespace {

std::string_view riga(std::string_view &resto)
{
    const size_t a = resto.find('\n');
    const std::string_view r = resto.substr(0, a);
    resto = a == std::string_view::npos ? std::string_view() : resto.substr(a + 1);
    return r;
}

[[noreturn]] void violata(const char *proprieta, std::string_view codice)
{
    std::fprintf(stderr, "Property broken: %s\n%.*s\n", proprieta, int(codice.size()),
                 codice.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    std::string_view resto(reinterpret_cast<const char *>(dati), dimensione);
    const std::string_view cognome = riga(resto);
    const std::string_view nome = riga(resto);
    quint64 scelta = 0;
    for (const char c : resto)
        scelta = scelta * 131 + static_cast<unsigned char>(c);

    // A day from 100 to 9999, a sex, a place.
    const QDate nascita = QDate(100, 1, 1).addDays(qint64(scelta % 3615000));
    const bool femmina = (scelta >> 22) & 1;
    const char luogo[4] = {char('A' + (scelta >> 23) % 26), char('0' + (scelta >> 28) % 10),
                           char('0' + (scelta >> 32) % 10), char('0' + (scelta >> 36) % 10)};

    char codice[16];
    ScriviCodice(cognome, nome, DaData(nascita), femmina, luogo, codice);
    const std::string_view scritto(codice, 16);
    const QString cognome16 = QString::fromUtf8(cognome.data(), qsizetype(cognome.size()));
    const QString nome16 = QString::fromUtf8(nome.data(), qsizetype(nome.size()));
    char daUtf16[16];
    ScriviCodice(Vista(cognome16), Vista(nome16), DaData(nascita), femmina, luogo, daUtf16);
    if (scritto != std::string_view(daUtf16, 16))
        violata("the same code from UTF-8 and from UTF-16", scritto);
    if (CalcoloCodFis(cognome16, nome16, nascita, femmina ? "F" : "M",
                      QString::fromLatin1(luogo, 4)) != QString::fromLatin1(codice, 16))
        violata("CalcoloCodFis writes the same code", scritto);

    // Read as of a day less than a century after the birth, in a place valid
    // only on the day of birth: the century is the birth's.
    const QDate oggi = nascita.addDays(qint64((scelta >> 40) % 36500));
    CodiceLetto letto = LeggiCodice(scritto);
    const Giorno giorno = DaData(nascita);
    CercaNascita(letto, DaData(oggi), true, [&giorno](const Giorno &g) { return g == giorno; });
    if (!letto.Valido())
        violata("a computed code is valid", scritto);
    if (letto.omocodico || letto.Normale() != scritto)
        violata("a computed code is its own normal form", scritto);
    if (letto.nascita != giorno || letto.sesso != (femmina ? 'F' : 'M') ||
        letto.Luogo() != std::string_view(luogo, 4))
        violata("a computed code reads back as its day, sex and place", scritto);
    return 0;
}
