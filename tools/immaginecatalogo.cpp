/*
 * Writes a built catalogue as C++ source, to be compiled into a program. ScriviImmagineCatalogo
 * scans the places in the catalogue's order and hands their texts to Testi, which gathers them in
 * one long UTF-16 literal and returns the offset and length that go into each row. The output is
 * written only after the scan, when the rows, the validity of the texts and the file's MD5 are
 * known. Offsets count the units of the compiled literal, not the characters of its source, so the
 * escaping in Aggiungi and the count in unita_ must stay in step.
 */
#include "immaginecatalogo.h"

#include "database.h"
#include "elencocomuni.h"
#include "errorecatalogo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace sorvelo {

namespace {

// The texts side by side, each written once.
class Testi
{
public:
    // "inizio, lunghezza" of the text; a null text has the length -1.
    QByteArray Posto(const QString &testo)
    {
        // A null text is kept apart from an empty one, which gets the length 0.
        if (testo.isNull())
            return QByteArrayLiteral("{0, -1}");
        // Starting from nothing, "Roma" gives {0, 4} and "RM" gives {4, 2}; a later "RM" finds the
        // same {4, 2} and adds no text.
        auto it = posti_.constFind(testo);
        if (it == posti_.constEnd())
            it = posti_.insert(testo, Aggiungi(testo));
        return "{" + QByteArray::number(*it) + ", " + QByteArray::number(testo.size()) + "}";
    }

    // The texts as a string literal, in lines of about 80 units.
    QByteArray Letterale() const
    {
        QByteArray sorgente;
        // The compiler joins adjacent literals, so the line breaks add no units and leave the
        // offsets right.
        for (qsizetype i = 0; i < righe_.size(); ++i)
            sorgente += "    u\"" + righe_[i] + "\"\n";
        return sorgente;
    }

    // Meaningful once all texts have been added: a single bad one makes it false for good.
    bool Valido() const { return valido_; }

private:
    qsizetype Aggiungi(const QString &testo)
    {
        const qsizetype inizio = unita_;
        for (qsizetype i = 0; i < testo.size(); ++i) {
            // The length is checked between characters, so an escape is never split over two
            // lines; a line may run a little past 80.
            if (righe_.isEmpty() || righe_.back().size() >= 80)
                righe_.append(QByteArray());
            QByteArray &riga = righe_.back();
            const char16_t c = testo[i].unicode();
            if (c == u'"' || c == u'\\') {
                riga += '\\';
                riga += char(c);
            } else if (c >= 0x20 && c < 0x7F && c != u'?') {
                // '?' escaped too: no trigraph can form.
                riga += char(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < testo.size() &&
                       testo[i + 1].isLowSurrogate()) {
                // The pair becomes one escape but compiles back to two units. Hence the extra step
                // of i and of unita_ here, besides those at the end of the loop: D83D DE00 is
                // written \U0001f600 and counts 2.
                const char32_t punto = QChar::surrogateToUcs4(c, testo[i + 1].unicode());
                riga += "\\U" + QByteArray::number(uint(punto), 16).rightJustified(8, '0');
                ++i;
                ++unita_;
            } else if (QChar::isSurrogate(c)) {
                valido_ = false; // a half pair cannot stand in a literal
            } else {
                riga += "\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0');
            }
            ++unita_;
        }
        return inizio;
    }

    QHash<QString, qsizetype> posti_;
    QList<QByteArray> righe_;
    // The units added so far, which is also the offset of the next new text.
    qsizetype unita_ = 0;
    bool valido_ = true;
};

// The day as its Julian day number, 2451545 for 1 January 2000. An open day is written as the name
// Aperto, which the output does not define: the source that includes it must.
QByteArray Giorno(const QDate &giorno)
{
    return giorno.isValid() ? QByteArray::number(giorno.toJulianDay())
                            : QByteArrayLiteral("Aperto");
}

} // namespace

bool ScriviImmagineCatalogo(const QString &catalogo, const QString &uscita, QString &errore)
{
    QByteArray righe;
    Testi testi;
    QDate dataDati;
    try {
        const std::unique_ptr<Database> db = Database::OpenDatabase(catalogo);
        ElencoComuni::Scorri(*db, [&](Comune &&comune) {
            // One after the other, so that the texts lie in the order read.
            const QByteArray nome = testi.Posto(comune.nome);
            const QByteArray provincia = testi.Posto(comune.provincia);
            const QByteArray codice = testi.Posto(comune.codice);
            const QByteArray altro = testi.Posto(comune.altroNome);
            righe += "    {" + nome + ", " + provincia + ", " + codice + ", " + Giorno(comune.dal) +
                     ", " + Giorno(comune.al) + ", " + altro + ", " +
                     (comune.secondaLingua ? "true" : "false") + "},\n";
        });
        dataDati = ElencoComuni::LeggiDataDati(*db);
    } catch (const ErroreCatalogo &e) {
        errore = catalogo + QStringLiteral(": ") + e.Testo();
        return false;
    }
    // C++ has no array of no elements, and a program has nothing to gain from
    // an empty catalogue compiled in.
    if (righe.isEmpty()) {
        errore = catalogo + QStringLiteral(": the catalogue holds no place");
        return false;
    }
    if (!testi.Valido()) {
        errore = catalogo + QStringLiteral(": a text is not valid UTF-16");
        return false;
    }

    // The fingerprint covers the bytes of the catalogue file, so it ties the image to the exact
    // file the rows were read from. The database object has already been released at the end of
    // the try block.
    QFile file(catalogo);
    QCryptographicHash impronta(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !impronta.addData(&file) || !file.atEnd()) {
        errore = catalogo + QStringLiteral(": ") + file.errorString();
        return false;
    }

    QSaveFile sorgente(uscita);
    if (!sorgente.open(QIODevice::WriteOnly)) {
        errore = uscita + QStringLiteral(": ") + sorgente.errorString();
        return false;
    }
    // The results of these writes are not looked at one by one: QSaveFile remembers a failure, and
    // commit() then returns false and leaves any earlier output in place.
    sorgente.write("// Written by costruisci_comuni from the catalogue: not to be edited.\n\n");
    sorgente.write("constexpr char ImprontaImmagine[] = \"" + impronta.result().toHex() +
                   "\";\n\n");
    sorgente.write("constexpr qint64 DataDatiImmagine = " + Giorno(dataDati) + ";\n\n");
    sorgente.write("constexpr char16_t TestiImmagine[] =\n" + testi.Letterale() + ";\n\n");
    sorgente.write("constexpr RigaImmagine RigheImmagine[] = {\n" + righe + "};\n");
    if (!sorgente.commit()) {
        errore = uscita + QStringLiteral(": ") + sorgente.errorString();
        return false;
    }
    return true;
}

} // namespace sorvelo
