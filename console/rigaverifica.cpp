#include "rigaverifica.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>

namespace sorvelo {

namespace {

// A text added to a line of plain output: a tab or a line break inside it
// would break the line apart, so each becomes a blank.
char *inRiga(char *p, std::string_view testo);

void aggiungiInRiga(std::string &uscita, std::string_view testo)
{
    const size_t inizio = uscita.size();
    uscita.resize(inizio + testo.size());
    inRiga(uscita.data() + inizio, testo);
}

// The numbers 00 to 99 as two digits each.
constexpr std::array<char, 200> DueCifre = [] {
    std::array<char, 200> cifre{};
    for (int i = 0; i < 100; ++i) {
        cifre[size_t(2 * i)] = char('0' + i / 10);
        cifre[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return cifre;
}();

char *dueCifre(char *p, int valore)
{
    return std::copy_n(DueCifre.data() + 2 * valore, 2, p);
}

// The date of birth as yyyy-mm-dd.
std::string_view data(const motore::Giorno &g, char (&testo)[10])
{
    char *p = dueCifre(testo, g.anno / 100);
    p = dueCifre(p, g.anno % 100);
    *p++ = '-';
    p = dueCifre(p, g.mese);
    *p++ = '-';
    dueCifre(p, g.giorno);
    return {testo, 10};
}

// Each byte as a line of plain output has it: a tab or a line break becomes
// a blank.
constexpr std::array<char, 256> InRiga = [] {
    std::array<char, 256> byte{};
    for (int i = 0; i < 256; ++i)
        byte[size_t(i)] = i == '\t' || i == '\n' || i == '\r' ? ' ' : char(i);
    return byte;
}();

char *inRiga(char *p, std::string_view testo)
{
    for (const char c : testo)
        *p++ = InRiga[static_cast<unsigned char>(c)];
    return p;
}

// A JSON string: quotes, backslashes and control characters escaped as the
// format wants, the rest as UTF-8; bytes that are no UTF-8 become U+FFFD.
void stringaJson(std::string &uscita, std::string_view testo)
{
    if (!QByteArrayView(testo.data(), qsizetype(testo.size())).isValidUtf8()) {
        const QByteArray utf8 = QString::fromUtf8(testo.data(), qsizetype(testo.size())).toUtf8();
        stringaJson(uscita, {utf8.constData(), size_t(utf8.size())});
        return;
    }
    uscita += '"';
    for (const char c : testo) {
        switch (c) {
        case '"':
            uscita += "\\\"";
            break;
        case '\\':
            uscita += "\\\\";
            break;
        case '\n':
            uscita += "\\n";
            break;
        case '\r':
            uscita += "\\r";
            break;
        case '\t':
            uscita += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char codice[8];
                std::snprintf(codice, sizeof codice, "\\u%04x", c);
                uscita += codice;
            } else {
                uscita += c;
            }
        }
    }
    uscita += '"';
}

// A member of a JSON object, its value a string or, when it is empty, null.
void membroJson(std::string &uscita, std::string_view nome, std::string_view valore)
{
    uscita += nome;
    if (valore.empty())
        uscita += "null";
    else
        stringaJson(uscita, valore);
}

} // namespace

void RigaVerifica(std::string &uscita, std::string_view codice, const motore::CodiceLetto &letto,
                  std::string_view luogo, std::string_view provincia, bool comeJson)
{
    char giorno[10];
    if (comeJson) {
        const bool valido = letto.Valido();
        const auto seValido = [valido](std::string_view testo) {
            return valido ? testo : std::string_view();
        };
        uscita += "{\"codice\":";
        stringaJson(uscita, codice);
        if (valido) {
            uscita += ",\"valido\":true";
        } else {
            uscita += ",\"valido\":false,\"motivo\":";
            stringaJson(uscita, motore::Motivo(letto).toStdString());
        }
        membroJson(uscita, ",\"normalizzato\":", seValido(letto.Normale()));
        uscita += valido && letto.omocodico ? ",\"omocodico\":true" : ",\"omocodico\":false";
        membroJson(uscita, ",\"sesso\":", seValido({&letto.sesso, 1}));
        membroJson(uscita,
                   ",\"data_nascita\":", valido ? data(letto.nascita, giorno) : std::string_view());
        membroJson(uscita, ",\"altra_data_nascita\":",
                   valido && letto.DueSecoli() ? data(letto.altraNascita, giorno)
                                               : std::string_view());
        membroJson(uscita, ",\"codice_luogo\":", seValido(letto.Luogo()));
        membroJson(uscita, ",\"luogo\":", seValido(luogo));
        membroJson(uscita, ",\"provincia\":", seValido(provincia));
        uscita += "}\n";
        return;
    }
    if (!letto.Valido()) {
        aggiungiInRiga(uscita, codice);
        uscita += "\tnon valido\t";
        aggiungiInRiga(uscita, motore::Motivo(letto).toStdString());
        uscita += '\n';
        return;
    }
    // The usual line: put together in one piece and added at once, which
    // most lines fit in a small buffer for.
    const auto scrivi = [&](char *p) {
        p = inRiga(p, codice);
        p = std::copy_n("\tvalido\t", 8, p);
        p = std::copy_n(letto.normale, 16, p);
        *p++ = '\t';
        *p++ = letto.sesso;
        *p++ = '\t';
        p = std::copy_n(data(letto.nascita, giorno).data(), 10, p);
        *p++ = '\t';
        p = std::copy_n(letto.normale + 11, 4, p);
        *p++ = '\t';
        p = inRiga(p, luogo);
        *p++ = '\t';
        p = inRiga(p, provincia);
        if (letto.DueSecoli()) {
            p = std::copy_n("\toppure ", 8, p);
            p = std::copy_n(data(letto.altraNascita, giorno).data(), 10, p);
        }
        *p = '\n';
    };
    const size_t lunghezza =
        codice.size() + 45 + luogo.size() + provincia.size() + (letto.DueSecoli() ? 18 : 0);
    char breve[160];
    if (lunghezza <= sizeof breve) {
        scrivi(breve);
        uscita.append(breve, lunghezza);
    } else {
        const size_t inizio = uscita.size();
        uscita.resize(inizio + lunghezza);
        scrivi(uscita.data() + inizio);
    }
}

} // namespace sorvelo
