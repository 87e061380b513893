#pragma once

// Shared by the fuzz targets: turns the fuzzer's bytes into text fields and
// reports a broken property.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sorvelo::fuzz {

// The input as text lines, always `quanti` of them (missing ones are empty,
// extra ones are joined to the last). The bytes are UTF-8, or UTF-16 when the
// first byte is 0x01: that way the fields can also hold lone surrogates and
// characters that UTF-8 input reaches only through a long path.
inline QStringList Campi(const uint8_t *dati, size_t dimensione, qsizetype quanti)
{
    QString testo;
    if (dimensione > 0 && dati[0] == 0x01) {
        const auto unita = static_cast<qsizetype>((dimensione - 1) / 2);
        testo.resize(unita);
        for (qsizetype i = 0; i < unita; ++i)
            testo[i] = QChar(char16_t(dati[1 + 2 * i] | dati[2 + 2 * i] << 8));
    } else {
        testo = QString::fromUtf8(reinterpret_cast<const char *>(dati),
                                  static_cast<qsizetype>(dimensione));
    }
    QStringList campi = testo.split(u'\n');
    while (campi.size() > quanti)
        campi[quanti - 2] += u'\n' + campi.takeLast();
    while (campi.size() < quanti)
        campi.append(QString());
    return campi;
}

// The locales the date rule and the request are tried under: Italian and US
// English (the two orders of day and month), the C locale, and the Turkish and
// Azerbaijani upper-casing rules.
inline const char *const Locali[] = {"it_IT", "en_US", "C", "tr_TR", "az_AZ"};

// The locale a field's first character picks: "0" Italian, "1" US English,
// "2" C, "3" Turkish, "4" Azerbaijani; any other character one of them too.
inline QString NomeLocale(const QString &campo)
{
    const int quanti = int(std::size(Locali));
    const int indice = campo.isEmpty() ? 0 : (campo[0].unicode() - '0' + quanti * 100) % quanti;
    return QString::fromLatin1(Locali[indice]);
}

[[noreturn]] inline void Violata(const char *proprieta, const QString &dettaglio)
{
    std::fprintf(stderr, "Property broken: %s\n%s\n", proprieta, qUtf8Printable(dettaglio));
    std::abort();
}

} // namespace sorvelo::fuzz

#define VERIFICA(condizione, dettaglio)                                                            \
    do {                                                                                           \
        if (!(condizione))                                                                         \
            ::sorvelo::fuzz::Violata(#condizione, (dettaglio));                                    \
    } while (false)
