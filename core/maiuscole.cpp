#include "maiuscole.h"

namespace sorvelo {

namespace {

bool traAeZ(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

QString MaiuscoloCampo(const QString &testo)
{
    QString risultato;
    risultato.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size();) {
        // One code point: a surrogate pair, or a single unit (a lone surrogate
        // is copied as it is).
        char32_t c = testo[i].unicode();
        qsizetype unita = 1;
        if (testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(testo[i], testo[i + 1]);
            unita = 2;
        }
        i += unita;

        char32_t maiuscolo = c;
        if (c >= U'a' && c <= U'z') {
            maiuscolo = c - U'a' + U'A';
        } else if (!traAeZ(c)) {
            // QChar::toUpper is the simple, locale-independent mapping.
            const char32_t m = QChar::toUpper(c);
            if (!traAeZ(m) && QChar::requiresSurrogates(m) == QChar::requiresSurrogates(c))
                maiuscolo = m;
        }
        risultato += QStringView(QChar::fromUcs4(maiuscolo));
    }
    return risultato;
}

} // namespace sorvelo
