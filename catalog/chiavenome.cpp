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

// The key of a name already decomposed.
QString ChiaveScomposta(QStringView scomposto)
{
    QString chiave;
    chiave.reserve(scomposto.size());
    bool spazio = false;
    for (qsizetype i = 0; i < scomposto.size(); ++i) {
        const QChar c = scomposto[i];
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isSpace()) {
            spazio = !chiave.isEmpty();
            continue;
        }
        if (Apostrofo(c) && !chiave.isEmpty() && Vocale(chiave.back())) {
            // The accent of a final vowel: the word ends here.
            qsizetype j = i + 1;
            while (j < scomposto.size() && scomposto[j].category() == QChar::Mark_NonSpacing)
                ++j;
            if (j == scomposto.size() || scomposto[j].isSpace())
                continue;
        }
        if (spazio) {
            chiave += u' ';
            spazio = false;
        }
        chiave += c.toUpper();
    }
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
