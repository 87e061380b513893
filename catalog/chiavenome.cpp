#include "chiavenome.h"

#include <algorithm>

namespace sorvelo {

namespace {

// The levels of the order key are joined by a character that sorts before
// every character of a name, so that a name sorts before the longer names it
// begins. A letter without an accent is ordered before the same letter with
// one, a small letter before the capital.
constexpr QChar SeparatoreLivelli = QChar(0x0001);
constexpr QChar SegnoAssente = QChar(0x0020);
constexpr QChar CasoMinuscolo = QChar(0x0020);
constexpr QChar CasoMaiuscolo = QChar(0x0021);

bool Apostrofo(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'`' || c == u'\u00B4';
}

bool Vocale(QChar c)
{
    switch (c.unicode()) {
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
        return true;
    default:
        return false;
    }
}

// A combining mark; they all lie from U+0300 on, so the letters of most
// names are not looked up.
bool Segno(QChar c)
{
    return c.unicode() >= 0x300 && c.category() == QChar::Mark_NonSpacing;
}

QChar Maiuscola(QChar c)
{
    if (c.unicode() >= 0x80)
        return c.toUpper();
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

// What a name is ordered by, level by level: the key of its letters, then
// for each character of that key its accent, then its case.
struct Livelli
{
    QString lettere;
    QString accenti;
    QString maiuscole;
};

// The levels of a name already decomposed; with soloLettere only the first.
// The key is never longer than the name: every character gives one or none,
// and a blank is written only before a character that follows blanks.
Livelli LivelliScomposti(QStringView scomposto, bool soloLettere)
{
    Livelli l;
    l.lettere.resize(scomposto.size());
    if (!soloLettere) {
        l.accenti.resize(scomposto.size());
        l.maiuscole.resize(scomposto.size());
    }
    QChar *const inizio = l.lettere.data();
    QChar *fine = inizio;
    bool spazio = false;
    for (qsizetype i = 0; i < scomposto.size(); ++i) {
        const QChar c = scomposto[i];
        if (Segno(c)) {
            // The accent of the letter before it; the first one counts.
            if (!soloLettere && fine != inizio && l.accenti[fine - inizio - 1] == SegnoAssente)
                l.accenti[fine - inizio - 1] = c;
            continue;
        }
        if (c.isSpace()) {
            spazio = fine != inizio;
            continue;
        }
        if (Apostrofo(c) && fine != inizio && Vocale(fine[-1])) {
            // The accent of a final vowel: the word ends here.
            qsizetype j = i + 1;
            while (j < scomposto.size() && Segno(scomposto[j]))
                ++j;
            if (j == scomposto.size() || scomposto[j].isSpace())
                continue;
        }
        if (spazio) {
            if (!soloLettere) {
                l.accenti[fine - inizio] = SegnoAssente;
                l.maiuscole[fine - inizio] = CasoMinuscolo;
            }
            *fine++ = u' ';
            spazio = false;
        }
        // Any apostrophe as the plain one: "Sant’Anna" is Sant'Anna.
        const QChar maiuscola = Apostrofo(c) ? QChar(u'\'') : Maiuscola(c);
        if (!soloLettere) {
            l.accenti[fine - inizio] = SegnoAssente;
            l.maiuscole[fine - inizio] =
                maiuscola == c && c.toLower() != c ? CasoMaiuscolo : CasoMinuscolo;
        }
        *fine++ = maiuscola;
    }
    const qsizetype lunghezza = fine - inizio;
    l.lettere.truncate(lunghezza);
    if (!soloLettere) {
        l.accenti.truncate(lunghezza);
        l.maiuscole.truncate(lunghezza);
    }
    return l;
}

Livelli LivelliNome(QStringView nome, bool soloLettere)
{
    // Decomposed, an accented letter is its base letter and a combining mark.
    // ASCII text decomposes to itself: most names, taken as they are.
    const bool ascii =
        std::all_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return LivelliScomposti(nome, soloLettere);
    return LivelliScomposti(nome.toString().normalized(QString::NormalizationForm_D), soloLettere);
}

} // namespace

QString ChiaveNome(QStringView nome)
{
    return LivelliNome(nome, true).lettere;
}

QString ChiaveOrdine(QStringView nome)
{
    const Livelli l = LivelliNome(nome, false);
    return l.lettere + SeparatoreLivelli + l.accenti + SeparatoreLivelli + l.maiuscole;
}

QString InizioChiaveOrdine(QStringView nome)
{
    return ChiaveNome(nome) + SeparatoreLivelli;
}

QString ChiaveRicerca(QStringView digitato)
{
    const Livelli l = LivelliNome(digitato, false);
    return l.lettere + SeparatoreLivelli + l.accenti;
}

} // namespace sorvelo
