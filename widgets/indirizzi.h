#pragma once

#include <QString>

namespace sorvelo {

// The author's addresses as both windows show them. The site is a bare host
// name: its label hands it to the desktop unchanged.
inline const QString IndirizzoSito = QStringLiteral("www.sorvelo.example");
inline const QString IndirizzoPosta = QStringLiteral("bertaldo@sorvelo.example");
// The donation page: "http://", the site's host, then the page's path.
inline const QString IndirizzoDonazione =
    QStringLiteral("http://www.sorvelo.example/donazione-programmi/");

} // namespace sorvelo
