#pragma once

// The XML namespaces of OpenDocument that the .ods reader and writer use
// (not part of the library's interface).

#include <QString>

namespace sorvelo::SpaziOds {

inline const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
inline const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
inline const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
inline const QString Number = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
inline const QString Fo =
    QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
inline const QString Manifest =
    QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
// LibreOffice's own: the value type "error" of a formula's result.
inline const QString Calcext =
    QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

inline const QByteArray TipoMime =
    QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");

} // namespace sorvelo::SpaziOds
