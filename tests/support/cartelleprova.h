#pragma once

#include "archiviozip.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace sorvelo {

// An .ods workbook whose first sheet, "Elenco", holds these rows of text
// cells (an empty text an empty cell, an empty row a row without cells),
// followed by altri empty sheets: the smallest workbook a list's tests need.
inline QByteArray OdsDiTesti(const QList<QStringList> &righe, int altri = 0)
{
    QByteArray tabella = "<table:table table:name=\"Elenco\">";
    for (const QStringList &riga : righe) {
        tabella += "<table:table-row>";
        for (const QString &testo : riga)
            tabella += testo.isEmpty()
                           ? QByteArray("<table:table-cell/>")
                           : "<table:table-cell office:value-type=\"string\"><text:p>" +
                                 testo.toHtmlEscaped().toUtf8() + "</text:p></table:table-cell>";
        if (riga.isEmpty())
            tabella += "<table:table-cell/>";
        tabella += "</table:table-row>";
    }
    tabella += "</table:table>";
    for (int i = 0; i < altri; ++i)
        tabella += "<table:table table:name=\"Altro" + QByteArray::number(i) + "\"/>";
    const QByteArray contenuto =
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
        "<office:body><office:spreadsheet>" +
        tabella + "</office:spreadsheet></office:body></office:document-content>";
    ZipInScrittura zip;
    zip.Aggiungi("mimetype", QByteArray("application/vnd.oasis.opendocument.spreadsheet"), false);
    zip.Aggiungi("META-INF/manifest.xml", QByteArray("<manifest/>"));
    zip.Aggiungi("content.xml", contenuto);
    QByteArray uscita;
    zip.Chiudi(uscita);
    return uscita;
}

} // namespace sorvelo
