#pragma once

// Small helpers of the readers over QXmlStreamReader (not part of the
// library's interface).

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

namespace sorvelo {

// The value of the attribute of that namespace (empty for none) and local
// name; empty when the element has none.
inline QStringView Attributo(const QXmlStreamAttributes &attributi, QStringView spazio,
                             QStringView nome)
{
    for (const QXmlStreamAttribute &a : attributi)
        if (a.name() == nome && a.namespaceUri() == spazio)
            return a.value();
    return {};
}

// The text inside the current element (the reader on its start), its
// child elements' left out; appended to testo. The reader ends on the
// element's end.
inline void AggiungiTestoElemento(QXmlStreamReader &lettore, QString &testo)
{
    while (!lettore.atEnd()) {
        switch (lettore.readNext()) {
        case QXmlStreamReader::Characters:
            testo.append(lettore.text());
            break;
        case QXmlStreamReader::StartElement:
            lettore.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
            return;
        default:
            break;
        }
    }
}

// A whole number of at most 18 digits; -1 when it is not one.
inline qint64 Intero(QStringView testo)
{
    testo = testo.trimmed();
    if (testo.isEmpty() || testo.size() > 18)
        return -1;
    qint64 n = 0;
    for (const QChar c : testo) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// The message for XML the reader could not read, naming the part.
inline QString ErroreXml(const QXmlStreamReader &lettore, const QString &parte)
{
    return QStringLiteral("%1 non è XML valido (riga %2, colonna %3: %4)")
        .arg(parte)
        .arg(lettore.lineNumber())
        .arg(lettore.columnNumber())
        .arg(lettore.errorString());
}

} // namespace sorvelo
