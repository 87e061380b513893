// Any line of a list of persons gives one row of result: read after a
// header by the list's computation, over a small catalogue, one line (up to
// its first line break) yields one row, counted once, which is the line's
// values under the header's columns with a code and an outcome after them;
// where the outcome is empty the code is a valid one.
//
// Input: the line, as bytes.

#include "elenco.h"
#include "elencocomuni.h"
#include "lettorecsv.h"
#include "motore.h"

#include <QBuffer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace sorvelo;

namespace {

[[noreturn]] void violata(const char *proprieta, const QByteArray &ingresso,
                          const QByteArray &uscita)
{
    std::fprintf(stderr, "Property broken: %s\n%s\n->\n%s\n", proprieta, ingresso.constData(),
                 uscita.constData());
    std::abort();
}

const ElencoComuni &Luoghi()
{
    static const ElencoComuni indice({
        {"Alano di Piave", "BL", "A121", QDate(1867, 4, 12), QDate(2024, 1, 22)},
        {"Calliano", "AT", "B418", QDate(1861, 3, 17), {}},
        {"Calliano", "TN", "B419", QDate(1920, 10, 16), {}},
        {QString::fromUtf8("Cantù"), "CO", "B639", QDate(1861, 3, 17), {}},
        {"Francia", "EE", "Z110", {}, {}},
        {"Roma", "RM", "H501", QDate(1884, 9, 11), {}},
    });
    return indice;
}

// The records of a CSV text as a list's computation reads them (its encoding
// found, stray bytes of UTF-8 read as Windows-1252), each as its values in
// UTF-8; aperte tells whether a quoted value was left open, codifica the
// encoding found, or when given the one the text is read in: the output,
// written in the input's encoding, is read back in it, as a Windows-1252
// text may also be valid UTF-8.
QList<QList<QByteArray>> records(QByteArray testo, bool *aperte = nullptr,
                                 std::optional<Codifica> *codifica = nullptr)
{
    QBuffer dispositivo(&testo);
    dispositivo.open(QIODevice::ReadOnly);
    OpzioniCsv opzioni = OpzioniCsv::FoglioDiCalcolo();
    if (codifica && *codifica)
        opzioni.codificaNota = **codifica;
    LettoreCsv lettore(dispositivo, opzioni);
    QList<QList<QByteArray>> tutti;
    RigaCsv riga;
    while (lettore.Leggi(riga)) {
        QList<QByteArray> valori;
        for (const std::string_view v : riga.campi)
            valori.append(QByteArray(v.data(), qsizetype(v.size())));
        tutti.append(valori);
        if (aperte)
            *aperte = riga.virgoletteAperte;
    }
    if (codifica)
        *codifica = lettore.CodificaIngresso();
    return tutti;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    QByteArray linea(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    const qsizetype fine = linea.indexOf('\n');
    if (fine >= 0)
        linea.truncate(fine);
    const QByteArray ingresso = "cognome;nome;data_nascita;sesso;luogo;provincia\n" + linea + '\n';
    // A line of nothing is no row; a header-like separator choice comes
    // from the header alone.
    bool aperte = false;
    std::optional<Codifica> codifica;
    const QList<QList<QByteArray>> letti = records(ingresso, &aperte, &codifica);
    if (letti.size() != 2)
        return 0;

    QByteArray risultato;
    QBuffer in;
    in.setData(ingresso);
    in.open(QIODevice::ReadOnly);
    QBuffer out(&risultato);
    out.open(QIODevice::WriteOnly);
    Elenco elenco(Luoghi(), QDate(2026, 12, 15));
    RiepilogoElenco riepilogo;
    QString errore;
    if (!elenco.Esegui(in, out, riepilogo, errore))
        violata("a list with its columns is computed", ingresso, errore.toUtf8());
    if (riepilogo.lette != 1 || riepilogo.calcolate + riepilogo.conMotivo != 1)
        violata("one row read, counted once", ingresso, risultato);

    // A quote left open takes the rest of the input into the row, and the
    // row its reason.
    if (aperte) {
        if (riepilogo.conMotivo != 1)
            violata("a quote left open is a reason", ingresso, risultato);
        return 0;
    }
    // The row stays aligned with the header: a short one is filled with
    // empty values, the code and outcome come under their headings, and the
    // values beyond the header's come after them.
    const QList<QList<QByteArray>> scritti = records(risultato, nullptr, &codifica);
    const qsizetype colonne = 6;
    const QList<QByteArray> &valori = letti[1];
    const qsizetype comuni = std::min(valori.size(), colonne);
    bool allineata = scritti.size() == 2 &&
                     scritti[1].size() == std::max(valori.size(), colonne) + 2 &&
                     scritti[1].mid(0, comuni) == valori.mid(0, comuni) &&
                     scritti[1].mid(colonne + 2) == valori.mid(comuni);
    for (qsizetype i = comuni; allineata && i < colonne; ++i)
        allineata = scritti[1].at(i).isEmpty();
    if (!allineata)
        violata("one row written under the header: its values, a code and an outcome", ingresso,
                risultato);
    if (valori.size() != colonne && riepilogo.conMotivo != 1)
        violata("a row of another number of values is a reason", ingresso, risultato);
    const QByteArray &codice = scritti[1].at(colonne);
    const QByteArray &esito = scritti[1].at(colonne + 1);
    if (esito.isEmpty() != (riepilogo.calcolate == 1))
        violata("an empty outcome is a computed row", ingresso, risultato);
    if (esito.isEmpty() && (codice.size() != 16 ||
                            motore::LeggiCodice(std::string_view(codice.constData(), 16)).difetto !=
                                motore::Difetto::Nessuno))
        violata("a computed code is well formed", ingresso, risultato);
    return 0;
}
