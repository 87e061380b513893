#pragma once

// Small helpers of the readers over QXmlStreamReader (not part of the
// library's interface).

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

namespace sorvelo {

// A reader of XML held in memory that decodes it a piece at a time, as it
// reads: given the bytes themselves, QXmlStreamReader makes UTF-16 of all
// of them before the first token (twice the memory of a large sheet, and a
// first pass over its first rows that costs as much as the whole).
struct LetturaXml
{
    explicit LetturaXml(const QByteArray &xml)
    {
        dispositivo.setData(xml);
        dispositivo.open(QIODevice::ReadOnly);
        lettore.setDevice(&dispositivo);
    }
    LetturaXml(const LetturaXml &) = delete;
    LetturaXml &operator=(const LetturaXml &) = delete;

    QBuffer dispositivo;
    QXmlStreamReader lettore;
};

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
