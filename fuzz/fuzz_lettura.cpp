// Any text read as a code: no fault, one verdict, the same from UTF-8 and
// from UTF-16 and the same without the text's blanks, and a reading that
// holds together: a code that passes is 16 characters of the right kinds
// whose normal form passes too, as the same person, born on the latest day
// its digits may mean on which its place was valid, and the code names the
// one before it when there is one; a code that fails says why.
//
// Input: the text, as UTF-8 bytes (possibly malformed).

#include "motore.h"

#include <QByteArrayView>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace sorvelo::motore;

namespace {

[[noreturn]] void violata(const char *proprieta, std::string_view testo)
{
    std::fprintf(stderr, "Property broken: %s\n%.*s\n", proprieta, int(testo.size()), testo.data());
    std::abort();
}

// The same reading: the same verdict and what the code says.
bool stessa(const CodiceLetto &a, const CodiceLetto &b)
{
    return a.difetto == b.difetto && a.caratteri == b.caratteri && a.posizione == b.posizione &&
           a.atteso == b.atteso && a.omocodico == b.omocodico &&
           (!a.Superato(Difetto::Controllo) || a.Normale() == b.Normale()) &&
           a.nascita == b.nascita && a.altraNascita == b.altraNascita;
}

// A place valid on the days whose Julian number is even.
bool valido(const Giorno &g)
{
    return Giuliano(g) % 2 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const std::string_view testo(reinterpret_cast<const char *>(dati), dimensione);
    const Giorno oggi{2026, 12, 15};
    CodiceLetto letto = LeggiCodice(testo);
    CercaNascita(letto, oggi, letto.Superato(Difetto::Giorno) && letto.normale[11] != 'Z', valido);

    if (Motivo(letto).isEmpty() != letto.Valido())
        violata("a code is valid exactly when it has no reason", testo);
    if (letto.caratteri < 0 || letto.posizione < 0 || letto.posizione > 16)
        violata("counts and positions in range", testo);

    // Well-formed UTF-8 reads as its UTF-16 does.
    if (QByteArrayView(testo.data(), qsizetype(testo.size())).isValidUtf8()) {
        const QString utf16 = QString::fromUtf8(testo.data(), qsizetype(testo.size()));
        CodiceLetto altro = LeggiCodice(Vista(utf16));
        CercaNascita(altro, oggi, altro.Superato(Difetto::Giorno) && altro.normale[11] != 'Z',
                     valido);
        if (!stessa(altro, letto))
            violata("the same reading from UTF-8 and from UTF-16", testo);

        // Blanks are passed over wherever they stand.
        QString senzaSpazi = utf16;
        senzaSpazi.removeIf([](QChar c) { return c.isSpace(); });
        const std::string compatto = senzaSpazi.toStdString();
        CodiceLetto compattato = LeggiCodice(std::string_view(compatto));
        CercaNascita(compattato, oggi,
                     compattato.Superato(Difetto::Giorno) && compattato.normale[11] != 'Z', valido);
        if (!stessa(compattato, letto))
            violata("the same reading without the text's blanks", testo);
    }

    // The days the code's digits, month and day may mean, counted one year at
    // a time over the two centuries up to today, on which the place was valid:
    // the day of birth is the last, the earlier day named the one before,
    // where it is not more than a life's years back.
    if (letto.Superato(Difetto::LuogoSconosciuto)) {
        Giorno ultimo, penultimo;
        for (int anno = DueSecoliPrima(oggi).anno; anno <= oggi.anno; ++anno) {
            const Giorno g{anno, letto.mese, letto.giorno};
            if (anno % 100 == letto.anno2 && Esiste(g) && g >= DueSecoliPrima(oggi) && g <= oggi &&
                valido(g)) {
                penultimo = ultimo;
                ultimo = g;
            }
        }
        const QDate vita = InData(oggi).addYears(-AnniDiVita);
        if (penultimo.anno != 0 && InData(penultimo) < vita)
            penultimo = Giorno{};
        if (letto.Valido() != (ultimo.anno != 0) ||
            (letto.Valido() && (letto.nascita != ultimo || letto.altraNascita != penultimo)))
            violata("born on the latest day the place allows, the one before named", testo);
    }

    if (!letto.Valido())
        return 0;
    const std::string_view normale = letto.Normale();
    for (int i = 0; i < 16; ++i) {
        const bool cifra = i == 6 || i == 7 || i == 9 || i == 10 || (i >= 12 && i <= 14);
        const char c = normale[size_t(i)];
        if (cifra ? (c < '0' || c > '9') : (c < 'A' || c > 'Z'))
            violata("the normal form has digits in every digit position", testo);
    }
    if (letto.nascita > oggi || letto.nascita < DueSecoliPrima(oggi) || !valido(letto.nascita))
        violata("the day of birth lies in the two centuries before today, on a valid day", testo);
    CodiceLetto diNuovo = LeggiCodice(normale);
    CercaNascita(diNuovo, oggi, true, valido);
    if (!diNuovo.Valido() || diNuovo.omocodico || diNuovo.Normale() != normale ||
        diNuovo.nascita != letto.nascita || diNuovo.altraNascita != letto.altraNascita ||
        diNuovo.sesso != letto.sesso)
        violata("the normal form reads as the same person", testo);
    return 0;
}
