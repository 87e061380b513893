#include "chiavenome.h"

#include <algorithm>

namespace sorvelo {

namespace {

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

// The key of a name already decomposed. It is never longer than the name:
// every character gives one or none, and a blank is written only before a
// character that follows blanks.
QString ChiaveScomposta(QStringView scomposto)
{
    QString chiave(scomposto.size(), Qt::Uninitialized);
    QChar *const inizio = chiave.data();
    QChar *fine = inizio;
    bool spazio = false;
    for (qsizetype i = 0; i < scomposto.size(); ++i) {
        const QChar c = scomposto[i];
        if (Segno(c))
            continue;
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
            *fine++ = u' ';
            spazio = false;
        }
        *fine++ = Maiuscola(c);
    }
    chiave.truncate(fine - inizio);
    return chiave;
}

} // namespace

QString ChiaveNome(QStringView nome)
{
    // Decomposed, an accented letter is its base letter and a combining mark.
    // ASCII text decomposes to itself: most names, taken as they are.
    const bool ascii =
        std::all_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return ChiaveScomposta(nome);
    return ChiaveScomposta(nome.toString().normalized(QString::NormalizationForm_D));
}

} // namespace sorvelo
