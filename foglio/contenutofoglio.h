#pragma once

// What a Foglio holds, shared by the readers and the writers of both kinds
// of workbook (not part of the library's interface).

#include "foglio.h"

#include <QString>

#include <bit>
#include <string>
#include <vector>

namespace sorvelo {

// A cell in 16 bytes. dato is a number (numero) for numbers, dates, times
// and booleans; for text and errors it is where the UTF-8 bytes are in
// ContenutoFoglio::testi: the first byte in its low half, the length in its
// high half.
struct Cella
{
    quint64 dato = 0;
    quint16 formato = 0; // index into ContenutoFoglio::formati
    TipoCella tipo = TipoCella::Vuota;

    double Numero() const { return std::bit_cast<double>(dato); }
    quint32 Inizio() const { return quint32(dato); }
    quint32 Lunghezza() const { return quint32(dato >> 32); }

    static Cella DiNumero(TipoCella tipo, double numero, quint16 formato)
    {
        return {std::bit_cast<quint64>(numero), formato, tipo};
    }
    static Cella DiTesto(TipoCella tipo, quint32 inizio, quint32 lunghezza, quint16 formato)
    {
        return {quint64(inizio) | quint64(lunghezza) << 32, formato, tipo};
    }
};
static_assert(sizeof(Cella) == 16);

// How the serial number of a date counts its days. Excel's 1900 system
// counts 1 for 1 January 1900 and keeps its 29 February 1900 (day 60); the
// 1904 system counts 0 for 1 January 1904; an .ods cell's date is kept as
// the days from 30 December 1899, as LibreOffice counts them.
enum class SistemaDate : quint8 { Xlsx1900, Xlsx1904, Ods };

// What a number format shows of a serial number.
enum class GenereFormato : quint8 { Generale, Data, Ora };

// A number format as the workbook keeps it; a cell refers to one by index.
// Index 0 is the general format of both kinds.
struct FormatoNumero
{
    // .xlsx: Excel's built-in format numFmtId (below 164), or -1 with the
    // format code in codice. .ods: the data style and the styles its
    // conditions refer to, as FormaDi gives them (letturaods.cpp).
    int incorporato = -1;
    QString codice;
    GenereFormato genere = GenereFormato::Generale;
    // .ods: the cell's value type, when a number's is not "float"
    // ("percentage", "currency"), and the currency of a currency.
    QString tipoValore;
    QString valuta;

    bool operator==(const FormatoNumero &) const = default;
};

struct ContenutoFoglio
{
    TipoCartella tipo = TipoCartella::Xlsx;
    QString nome;
    int altriFogli = 0;
    SistemaDate sistema = SistemaDate::Xlsx1900;
    int colonne = 0;
    std::vector<Cella> celle;
    // Where each row's cells begin in celle, and one past the last row's.
    std::vector<quint32> inizioRiga{0};
    std::string testi;
    std::vector<FormatoNumero> formati{FormatoNumero{}};

    qsizetype Righe() const { return qsizetype(inizioRiga.size()) - 1; }
    int ColonneRiga(qsizetype riga) const
    {
        return int(inizioRiga[size_t(riga) + 1] - inizioRiga[size_t(riga)]);
    }
    // The cell, or nullptr beyond the row's last.
    const Cella *In(qsizetype riga, int colonna) const
    {
        if (riga < 0 || riga >= Righe() || colonna < 0 || colonna >= ColonneRiga(riga))
            return nullptr;
        return &celle[inizioRiga[size_t(riga)] + size_t(colonna)];
    }
    std::string_view TestoDi(const Cella &cella) const
    {
        return std::string_view(testi).substr(cella.Inizio(), cella.Lunghezza());
    }
};

} // namespace sorvelo
