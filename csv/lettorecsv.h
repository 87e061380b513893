#pragma once

#include "codifiche.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace sorvelo {

// One record of a CSV file as LettoreCsv hands it over, in UTF-8 whatever the
// input's encoding when the reader converts it (OpzioniCsv::codifiche). The
// views point into the reader's buffers and stay valid until its next Leggi.
struct RigaCsv
{
    std::string_view grezza;             // the bytes as read, without the line end
    std::string_view fineRiga;           // "\n", "\r\n", or empty at the end of the input
    std::vector<std::string_view> campi; // the values, quotes removed
    // A quoted value opened in this record and not closed within the limits
    // (see OpzioniCsv): the record is its first line alone, split as it is,
    // the open value running to the line's end; the lines after it are read
    // as records of their own. Without OpzioniCsv::apertaSuPrimaRiga a value
    // still open at the end of the input, within the limits, takes the rest
    // of it instead, and the record holds it all.
    bool virgoletteAperte = false;
    // The line is longer than OpzioniCsv::lunghezzaMassima: grezza holds only
    // its first bytes (cut at a character's edge) and campi their values; the
    // rest of the line was read past and not kept.
    bool troppoLunga = false;
    // An empty line, handed over only with OpzioniCsv::righeVuote: grezza and
    // campi are empty, fineRiga is the line's end.
    bool vuota = false;
    qint64 riga = 0; // the line the record starts on, from 1
};

// How LettoreCsv reads. The default reads as the catalogue's archive needs it,
// UTF-8 bytes as they are; a list from a spreadsheet wants FoglioDiCalcolo().
struct OpzioniCsv
{
    // The input's encoding is found and the records handed over in UTF-8:
    //  - a byte-order mark decides: EF BB BF is Utf8Bom, FF FE Utf16Le, FE FF
    //    Utf16Be; it is dropped. UTF-16 is read only with its mark.
    //  - otherwise, before the first record is handed over, the reader reads
    //    ahead up to Anticipo bytes (less when the input ends sooner) and
    //    looks for the first byte that is not ASCII: when it begins a valid
    //    UTF-8 sequence the input is Utf8, otherwise Windows1252. An input
    //    with none there is Utf8: ASCII reads the same in both.
    //  - a byte of an input taken as UTF-8 that is not UTF-8 (a Windows-1252
    //    file whose first accent lies beyond the look-ahead, pieces of two
    //    files joined) is read as its Windows-1252 character: "Cant\xF9" is
    //    "Cantù" wherever it stands. NonValidi() counts those bytes and
    //    RigaNonValida() tells the first one's line; the encoding reported
    //    stays Utf8, and the text is UTF-8 throughout.
    // Without it, the bytes are handed over as they are, a UTF-8 mark at the
    // start dropped.
    bool codifiche = false;
    // The encoding, when it is known beforehand: no detection, and a mark of
    // that encoding at the start dropped (Utf8 and Utf8Bom both read UTF-8,
    // the one reported by whether the mark is there). Implies codifiche.
    std::optional<Codifica> codificaNota;
    // The separator: a tab as well as ';' and ','; the one found most often
    // outside quotes in the first record decides, a tie going to ';', then
    // the tab, then ','. A first line "sep=;", "sep=," or "sep=" and a tab
    // (Excel's way of naming the separator; "SEP=" too) sets it instead: that
    // line is not a record, and RigaSeparatore() keeps it for the output.
    // Without it, the separator is ';' when the first record has one outside
    // quotes, ',' otherwise.
    bool separatori = false;
    // Empty lines are handed over as records flagged vuota, so that an output
    // can keep its rows in step with the input's lines; otherwise they are
    // skipped. The header is then the first record not flagged.
    bool righeVuote = false;
    // A quoted value still open at the end of the input is reported on its
    // first line, as one open past the limits is, and the lines after it are
    // read as records; otherwise that record takes the rest of the input.
    bool apertaSuPrimaRiga = false;
    // The most line breaks a record may hold inside quotes: a record that
    // meets one more with a quote still open is taken as a quote left open.
    int interruzioniMassime = 10;
    // The most bytes a record may have (in UTF-8, before its last line's LF).
    // A first line longer than this is a record too long; a record of more
    // lines that grows longer is taken as a quote left open on its first
    // line. Reading a line too long costs no memory beyond this.
    qsizetype lunghezzaMassima = 1 << 20;

    // The look-ahead of the detection of the encoding.
    static constexpr qsizetype Anticipo = 1 << 20;

    // The reading of a list of persons from a spreadsheet or another program:
    // codifiche, separatori and apertaSuPrimaRiga (righeVuote left to the
    // caller).
    static OpzioniCsv FoglioDiCalcolo()
    {
        OpzioniCsv o;
        o.codifiche = true;
        o.separatori = true;
        o.apertaSuPrimaRiga = true;
        return o;
    }
};

// Reads a CSV file (RFC 4180) record by record: values in double quotes may
// hold separators, quotes written twice and line breaks. Lines end with LF or
// CRLF. Lenient where the RFC says nothing: a quote inside an unquoted value
// is taken as it is, and text after a closing quote is added to the value.
// The encoding, the separator and what is done with empty lines and with
// quotes left open follow OpzioniCsv.
//
// It reads large blocks and scans them with memchr; a value is copied only
// when it holds a doubled quote. Memory stays that of the longest record,
// which the limits bound, and each byte is looked at a bounded number of
// times, whatever the input: the search for a record's end resumes where it
// stopped when more bytes arrive. Input in another encoding than UTF-8 is
// converted a block at a time as it is read.
//
// A list's pipeline (console/elenco.cpp) uses it so: the header with Leggi;
// then LeggiRighe for runs of plain lines, to be walked with RigheIntere and
// split with DividiCsv in another thread, and LeggiRecord where it takes
// none; the output through ScrittoreCsv made with Separatore() and
// CodificaIngresso(), RigaSeparatore() written first when not empty, and each
// record's grezza and fineRiga written as they are.
class LettoreCsv
{
public:
    // blocco: the bytes read at a time, and the buffer's first size.
    explicit LettoreCsv(QIODevice &ingresso, qsizetype blocco = 1 << 18);
    LettoreCsv(QIODevice &ingresso, const OpzioniCsv &opzioni, qsizetype blocco = 1 << 18);

    // The next record; false at the end of the input or when reading failed
    // (Errore() then says why).
    bool Leggi(RigaCsv &riga);
    // The same, without splitting the record into values: riga.campi is left
    // empty, for DividiCsv to fill later, in another thread if need be.
    bool LeggiRecord(RigaCsv &riga);
    // Up to righe whole lines, each with its LF, appended to testo as they
    // are, when they hold no quote and none is longer than the limit: a
    // record is then a line (less a final CR), and the lines can be divided
    // into records elsewhere (RigheIntere; with OpzioniCsv::righeVuote, made
    // so as well). Returns how many lines it took: 0 when the next record is
    // not such a line (it holds a quote, is too long, ends the input without a
    // line end, or is the header).
    qsizetype LeggiRighe(std::string &testo, qsizetype righe);
    // Whether the next record would wait for its input: a stream (a pipe, a
    // terminal) has no more ready and no whole line is held. LeggiRighe
    // itself stops there once it has a line, so that a slow producer's
    // lines are handed over as they come.
    bool Attesa() const;

    // The following are known once the first record has been asked for.
    //
    // Whether a byte-order mark (of UTF-8, or with codifiche of UTF-16)
    // began the input.
    bool Bom() const { return bom_; }
    // The input's encoding; Utf8 or Utf8Bom without codifiche. An output
    // written in it with ScrittoreCsv has the input's form, mark included.
    Codifica CodificaIngresso() const { return codifica_; }
    // The "sep=" line with its line end, in UTF-8; empty when there was none.
    // Known once the header has been read.
    std::string_view RigaSeparatore() const { return rigaSeparatore_; }
    char Separatore() const { return separatore_; }
    // The bytes (in UTF-16 the units) that were not valid in the input's
    // encoding and were read otherwise (in UTF-8 as Windows-1252, in UTF-16 as
    // U+FFFD), and the line of the first of them (0 when none), as far as the
    // input has been read.
    qint64 NonValidi() const { return nonValidi_; }
    qint64 RigaNonValida() const { return rigaNonValida_; }
    QString Errore() const { return errore_; }
    // The line the next record starts on, from 1.
    qint64 Riga() const { return riga_; }

private:
    enum class Esito { Fine, Manca, Aperta, Lunga };
    // Where the search for the end of the record at inizio_ stands, so that
    // it resumes there when more bytes arrive; offsets from inizio_.
    struct Ricerca
    {
        qsizetype pos = 0;
        bool dentro = false; // inside a quoted value
        bool inizioValore = true;
        int interruzioni = 0;   // line breaks met inside quotes
        qsizetype primaLF = -1; // the first of them
    };

    void avvia();
    Codifica rileva();
    qint64 leggiGrezzo();
    // The last read of a stream gave less than it asked: its producer has no
    // more ready for now.
    bool breve_ = false;
    bool riempi();
    void convalida(bool ultimo);
    void converti(qsizetype letti, bool ultimo);
    void spazio(qsizetype n);
    void nonValido(qsizetype dove, qint64 quanti);
    Esito cerca(qsizetype &a);
    bool separa(char c) const;
    void scegliSeparatore(std::string_view record);
    void saltaRiga(qsizetype da, std::string_view &fineRiga);

    QIODevice &ingresso_;
    OpzioniCsv opzioni_;
    qsizetype blocco_;
    std::vector<char> buffer_; // UTF-8
    qsizetype inizio_ = 0;     // first byte not yet handed over
    qsizetype fine_ = 0;       // end of the bytes read and converted
    // Input taken as UTF-8 with codifiche: bytes read after fine_ not yet
    // checked, a sequence the next bytes may complete.
    qsizetype sospesi_ = 0;
    // Input in UTF-16 or Windows-1252: the bytes as read, the first riporto_
    // of them left from the last block.
    std::vector<char> entrata_;
    qsizetype riporto_ = 0;
    bool finito_ = false; // the input has no more bytes
    bool avviato_ = false;
    bool primo_ = true; // the header is still to come
    bool bom_ = false;
    Codifica codifica_ = Codifica::Utf8;
    char separatore_ = ',';
    bool separatoreDato_ = false; // by a "sep=" line
    std::string rigaSeparatore_;
    qint64 riga_ = 1;
    Ricerca ricerca_;
    std::string copie_; // values with doubled quotes, without them
    std::string lunga_; // the start of a line too long
    std::string appoggio_;
    qint64 nonValidi_ = 0;
    qint64 rigaNonValida_ = 0;
    QString errore_;
};

// Walks the whole lines that LeggiRighe handed over, record by record as
// LettoreCsv gives them: a line less its LF and a final CR, empty lines
// skipped, or handed over flagged vuota when righeVuote. Sets grezza and
// fineRiga, and riga to 0 (the line is not known, and only the records
// flagged otherwise, never among these, need it); the values are for
// DividiCsv.
class RigheIntere
{
public:
    explicit RigheIntere(std::string_view testo, bool righeVuote = false)
        : resto_(testo)
        , righeVuote_(righeVuote)
    {
    }

    bool Prossima(RigaCsv &riga);

private:
    std::string_view resto_;
    bool righeVuote_;
};

// Splits a record into riga.campi as LettoreCsv does. Values that hold a
// doubled quote are copied, without it, into copie, which the views then point
// into: they stay valid until copie is next used.
void DividiCsv(std::string_view record, char separatore, RigaCsv &riga, std::string &copie);

// A value as a Qt string, and a record's values so (the records are UTF-8).
inline QString TestoCampo(std::string_view valore)
{
    return QString::fromUtf8(valore.data(), qsizetype(valore.size()));
}
inline QStringList TestiCampi(const std::vector<std::string_view> &valori)
{
    QStringList testi;
    testi.reserve(qsizetype(valori.size()));
    for (const std::string_view v : valori)
        testi.append(TestoCampo(v));
    return testi;
}

} // namespace sorvelo
