#pragma once

// The rows of a sheet as its readers gather them, in one stretch of the XML
// or in the whole of it, and how the stretches are read by several threads
// and joined into the sheet (not part of the library's interface).

#include "contenutofoglio.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QXmlStreamReader;

namespace sorvelo {

// The cells a sheet may hold, counted as they are made (empty cells between
// full ones too, and the copies of a repeated row) by every thread, and the
// characters of text a sheet may make beyond its XML's own (the runs of
// spaces an .ods writes as a count): a file whose few bytes ask for a huge
// sheet is refused before memory runs out.
class Bilancio
{
public:
    explicit Bilancio(qint64 byteXml)
        : massimoCelle_((qint64(1) << 21) + byteXml / 4)
        , massimoTesto_((qint64(1) << 24) + byteXml)
    {
    }
    bool Prendi(qint64 celle)
    {
        return celle_.fetch_add(celle, std::memory_order_relaxed) + celle <= massimoCelle_;
    }
    bool PrendiTesto(qint64 caratteri)
    {
        return testo_.fetch_add(caratteri, std::memory_order_relaxed) + caratteri <= massimoTesto_;
    }
    qint64 Massimo() const { return massimoCelle_; }
    QString Troppe() const
    {
        return QStringLiteral("il foglio chiede più di %1 celle, troppe per un file "
                              "di questa dimensione")
            .arg(massimoCelle_);
    }

private:
    std::atomic<qint64> celle_{0};
    std::atomic<qint64> testo_{0};
    qint64 massimoCelle_;
    qint64 massimoTesto_;
};

// Rows read by one thread. Their cells' formats index formati, the block's
// own; the texts of the cells listed in celleTestoProprio are in testi,
// those of the others (an .xlsx's shared strings) already in the sheet's.
struct BloccoRighe
{
    struct Riga
    {
        qint64 indice = -1;     // from 0, or -1 for the row after the one before
        qint64 ripetizioni = 1; // the same row this many times
        quint32 prima = 0;      // its first cell in celle
        quint32 celle = 0;      // up to its last cell that is not empty
    };
    std::vector<Riga> righe;
    std::vector<Cella> celle;
    std::string testi;
    std::vector<quint32> celleTestoProprio;
    std::vector<FormatoNumero> formati;
    QString errore; // the sheet goes beyond the bounds, or holds a wrong value

    // Appends a text to testi; where it is, as for Cella::DiTesto.
    std::pair<quint32, quint32> AggiungiTesto(QStringView testo);
    // The block's index of a format, added when it is new.
    quint16 Formato(const FormatoNumero &formato);

private:
    QStringEncoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// The place of a sheet's rows in its XML, as the first pass found it.
struct TrattoRighe
{
    qint64 inizio = -1;      // the byte of the first row's '<'
    QString nomePrimo;       // the qualified names, prefix and all: of the element there
    QString nomeRiga;        // of a row
    QString nomeContenitore; // and of the element that holds the rows
    QList<std::pair<QString, QString>> spazi; // namespaces (prefix, URI) in force there
};

// The byte of a UTF-8 text where the character at carattere (as
// QXmlStreamReader::characterOffset counts them) begins.
qint64 ByteDiCarattere(const QByteArray &xml, qint64 carattere);
// The '<' of the element named nome near the byte vicino, where the first
// pass stopped; -1 when it is not there.
qint64 InizioRiga(const QByteArray &xml, qint64 vicino, const QString &nome);

// Reads the rows of xml from tratto.inizio to the end of their element in
// stretches, each in a thread of its own (at most lavoratori, each at least
// minimo bytes), each stretch through leggiRighe, called with a reader
// standing on the start of an element that holds the stretch's rows, to
// read up to its end. Gives the blocks in order, and in fine and dopo where
// the rows' element's end tag begins and ends. False when the XML cannot be
// taken apart so (comments or sections in it, a row split across
// stretches), or when a stretch could not be read: the caller then reads
// the whole in one thread, which also finds the first fault.
bool LeggiInParallelo(const QByteArray &xml, const TrattoRighe &tratto, int lavoratori,
                      qint64 minimo,
                      const std::function<bool(QXmlStreamReader &, BloccoRighe &)> &leggiRighe,
                      std::vector<BloccoRighe> &blocchi, qint64 &fine, qint64 &dopo);

// The threads to read or write with: lavoratori, or when 0 as many as the
// machine has cores, at most 8.
int Lavoratori(int lavoratori);
// Runs lavoro(0), ..., lavoro(quanti - 1), each in a thread of its own but
// the first, which runs in this one; returns when all are done.
void InParallelo(int quanti, const std::function<void(int)> &lavoro);

// Joins the blocks in order into the sheet's rows (which it must not have
// yet), its texts and formats. False, with the reason, when the rows go
// past the sheet's last, come out of order, or make too many cells.
bool UnisciBlocchi(std::vector<BloccoRighe> &blocchi, ContenutoFoglio &foglio, Bilancio &bilancio,
                   QString &errore);

// The name of a cell, as a sheet's user knows it: A1, XFD1048576.
QString NomeCella(qint64 riga, qint64 colonna);
QString NomeColonna(qint64 colonna);

} // namespace sorvelo
