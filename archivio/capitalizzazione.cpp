#include "capitalizzazione.h"

#include <QList>

#include <algorithm>
#include <array>

namespace sorvelo {

namespace {

// Articles, prepositions and conjunctions, small unless they begin the name:
// the Italian ones, and the few French, German and Slovene ones of names in
// the bilingual areas (Aosta Valley, South Tyrol, the Slovene municipalities
// of Friuli-Venezia Giulia).
constexpr std::array Piccole{
    u"a",     u"agli",  u"ai",    u"al",    u"alla",  u"alle",  u"allo",  u"am",  u"an",     u"con",
    u"da",    u"dagli", u"dai",   u"dal",   u"dalla", u"dalle", u"dallo", u"de",  u"degli",  u"dei",
    u"del",   u"della", u"delle", u"dello", u"der",   u"di",    u"e",     u"ed",  u"en",     u"et",
    u"fra",   u"gli",   u"i",     u"il",    u"im",    u"in",    u"la",    u"le",  u"li",     u"lo",
    u"negli", u"nei",   u"nel",   u"nella", u"nelle", u"nello", u"ob",    u"per", u"presso", u"su",
    u"sugli", u"sui",   u"sul",   u"sulla", u"sulle", u"sullo", u"tra"};

// The same, cut before an apostrophe ("dell'", "d'", "de'" for "dei"): small
// unless they begin the name; the word after them takes a capital.
constexpr std::array Elise{u"all", u"d", u"dall", u"de", u"dell", u"l", u"ne", u"nell", u"sull"};

// Small before the word they govern, capitals at the end of the name.
constexpr std::array Avverbi{u"sopra", u"sotto"};

// The French preposition stays small even after a hyphen
// ("Saint-Rhémy-en-Bosses"), where other small words take a capital.
constexpr QStringView SemprePiccola = u"en";

template <typename Elenco>
bool In(const Elenco &elenco, QStringView parola)
{
    return std::any_of(elenco.begin(), elenco.end(),
                       [&](const char16_t *voce) { return parola == QStringView(voce); });
}

// A Roman numeral: only I, V and X, and not the article "i".
bool Romano(QStringView parola)
{
    if (parola == u"i")
        return false;
    return std::all_of(parola.begin(), parola.end(),
                       [](QChar c) { return c == u'i' || c == u'v' || c == u'x'; });
}

bool Lettera(QChar c)
{
    return c.isLetter() || c.isMark();
}

struct Pezzo
{
    qsizetype inizio;
    qsizetype lunghezza;
    bool parola; // a run of letters; otherwise one other character
};

} // namespace

QString Capitalizza(QStringView maiuscole)
{
    QString nome = maiuscole.toString().toLower();

    QList<Pezzo> pezzi;
    for (qsizetype i = 0; i < nome.size();) {
        qsizetype j = i;
        while (j < nome.size() && Lettera(nome[j]))
            ++j;
        if (j > i) {
            pezzi.append({i, j - i, true});
            i = j;
        } else {
            pezzi.append({i, 1, false});
            ++i;
        }
    }

    bool inizio = true; // at the start of the name, or of its part in another language
    for (qsizetype k = 0; k < pezzi.size(); ++k) {
        const Pezzo &pezzo = pezzi[k];
        if (!pezzo.parola) {
            if (nome[pezzo.inizio] == u'/')
                inizio = true;
            continue;
        }
        const QStringView parola = QStringView(nome).mid(pezzo.inizio, pezzo.lunghezza);
        const QChar prima = k > 0 ? nome[pezzi[k - 1].inizio] : QChar();
        const bool dopoApostrofo = k > 0 && !pezzi[k - 1].parola && prima == u'\'';
        const bool dopoTrattino = k > 0 && !pezzi[k - 1].parola && prima == u'-';
        const bool elisa =
            k + 1 < pezzi.size() && !pezzi[k + 1].parola && nome[pezzi[k + 1].inizio] == u'\'';
        // The last word of the name, or of its part before a '/'.
        bool ultima = true;
        for (qsizetype m = k + 1; m < pezzi.size(); ++m) {
            if (pezzi[m].parola) {
                ultima = false;
                break;
            }
            if (nome[pezzi[m].inizio] == u'/')
                break;
        }

        bool piccola = false;
        if (Romano(parola)) {
            for (qsizetype c = 0; c < parola.size(); ++c)
                nome[pezzo.inizio + c] = nome[pezzo.inizio + c].toUpper();
            inizio = false;
            continue;
        }
        if (inizio || dopoApostrofo)
            piccola = false;
        else if (elisa)
            piccola = In(Elise, parola);
        else if (In(Avverbi, parola))
            piccola = !ultima;
        else
            piccola = In(Piccole, parola) && (!dopoTrattino || parola == SemprePiccola);
        if (!piccola)
            nome[pezzo.inizio] = nome[pezzo.inizio].toUpper();
        inizio = false;
    }
    return nome;
}

} // namespace sorvelo
