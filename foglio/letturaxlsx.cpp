// Reading the first sheet of an .xlsx (Office Open XML, transitional or
// strict): the package's relationships lead to the workbook, whose list of
// sheets names the first and whose relationships lead to its XML, to the
// shared strings and to the styles, where the cells' number formats tell
// dates from numbers.

#include "letturacartella.h"
#include "righelette.h"
#include "testocella.h"
#include "xmlfoglio.h"

#include <QHash>
#include <QList>

namespace sorvelo {

namespace {

// Transitional and strict files differ in this namespace; E takes either, so the readers below
// compare local names only.
const QString SpazioMain =
    QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString SpazioMainStretto = QStringLiteral("http://purl.oclc.org/ooxml/spreadsheetml/main");
// Transitional and strict packages share this one, so LeggiRelazioni has a single namespace to
// compare.
const QString SpazioRelazioni =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// The namespace of the id attribute by which a sheet in the workbook points to its relationship.
// LeggiXlsx looks for it here first, then under the strict spelling.
const QString SpazioR =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString SpazioRStretto =
    QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships");

// An element of SpreadsheetML of that name.
bool E(const QXmlStreamReader &r, QStringView nome)
{
    // The local name is compared, not the qualified one, so the prefix a file chooses ("row" or
    // "x:row") makes no difference.
    if (r.name() != nome)
        return false;
    const QStringView spazio = r.namespaceUri();
    return spazio == SpazioMain || spazio == SpazioMainStretto;
}

struct Relazione
{
    // Matched against the id of a sheet in the workbook's list.
    QString id;
    QString tipo; // the last part of the type: officeDocument, worksheet, styles...
    // Already resolved by Risolvi: a full part name without a leading slash, as the zip is
    // searched for it.
    QString destinazione;
};

// The folder of a part ("xl/" of "xl/workbook.xml"), and where its
// relationships are.
QString Cartella(const QString &parte)
{
    // Without a slash lastIndexOf gives -1, so left(0) makes the folder empty: the root of the
    // package.
    return parte.left(parte.lastIndexOf(u'/') + 1);
}

QString Relazioni(const QString &parte)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty part gives "_rels/.rels", the
    // relationships of the package itself, which is how LeggiXlsx starts.
    return Cartella(parte) + QStringLiteral("_rels/") + parte.mid(parte.lastIndexOf(u'/') + 1) +
           QStringLiteral(".rels");
}

// The part a relationship's target names, from the folder of its source.
QString Risolvi(const QString &cartella, const QString &destinazione)
{
    // The percent sequences stand for UTF-8 bytes, so they are decoded as bytes first and turned
    // into text after.
    QString percorso = QString::fromUtf8(QByteArray::fromPercentEncoding(destinazione.toUtf8()));
    // A leading slash counts from the root of the package; anything else from the source's folder.
    // From "xl/", both "/xl/styles.xml" and "../xl/./styles.xml" end as "xl/styles.xml".
    percorso = percorso.startsWith(u'/') ? percorso.mid(1) : cartella + percorso;
    QStringList parti;
    for (const QString &p : percorso.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"..") {
            // A ".." above the root is dropped, so the result never begins with one.
            if (!parti.isEmpty())
                parti.removeLast();
        } else if (p != u".") {
            parti.append(p);
        }
    }
    return parti.join(u'/');
}

// For parts that must be there: a missing one is an error. Where a part may be absent, the callers
// ask zip.Trova first.
bool LeggiParte(ZipInLettura &zip, const QString &nome, QByteArray &xml, QString &errore)
{
    const qint64 indice = zip.Trova(nome);
    if (indice < 0) {
        errore =
            QStringLiteral("manca la parte %1: la cartella di lavoro .xlsx è incompleta").arg(nome);
        return false;
    }
    return zip.Leggi(indice, xml, errore);
}

// Appends to relazioni the internal relationships of a part, with targets resolved from that
// part's folder. A part without a relationships file is no error: it returns true and adds
// nothing.
bool LeggiRelazioni(ZipInLettura &zip, const QString &parte, QList<Relazione> &relazioni,
                    QString &errore)
{
    const QString nome = Relazioni(parte);
    if (zip.Trova(nome) < 0)
        return true;
    QByteArray xml;
    if (!LeggiParte(zip, nome, xml, errore))
        return false;
    LetturaXml letturaR(xml);
    QXmlStreamReader &r = letturaR.lettore;
    // A root of another name yields no relationships rather than an error; only broken XML fails,
    // below.
    if (r.readNextStartElement() && r.name() == u"Relationships") {
        while (r.readNextStartElement()) {
            if (r.name() == u"Relationship" && r.namespaceUri() == SpazioRelazioni) {
                const QXmlStreamAttributes a = r.attributes();
                // An external target is an address outside the package, which Risolvi would
                // wrongly turn into a part name.
                if (Attributo(a, {}, u"TargetMode") != u"External") {
                    const QStringView tipo = Attributo(a, {}, u"Type");
                    // Only the last segment of the type is kept, because the part before it
                    // differs between transitional and strict files while "worksheet" or "styles"
                    // stay the same.
                    relazioni.append(
                        {Attributo(a, {}, u"Id").toString(),
                         tipo.mid(tipo.lastIndexOf(u'/') + 1).toString(),
                         Risolvi(Cartella(parte), Attributo(a, {}, u"Target").toString())});
                }
            }
            // Goes to the element's end; without it the next readNextStartElement would step into
            // its children instead of on to its sibling.
            r.skipCurrentElement();
        }
    }
    // readNextStartElement returns false both at the end of the parent and on bad XML, so the
    // error has to be asked for after the loop. The other readers here do the same.
    if (r.hasError()) {
        errore = ErroreXml(r, nome);
        return false;
    }
    return true;
}

// What a number format code shows: a date (it has days, months or years,
// perhaps with a time), a time alone, or neither. Only the first section
// counts (that of positive numbers); quoted text, escaped characters and
// brackets (colours, conditions, locales) are passed over, except the
// elapsed hours, minutes and seconds ([h], [mm], [ss]).
GenereFormato GenereDiCodice(QStringView codice)
{
    // An m is months or minutes depending on its company, so it is only noted here and judged at
    // the end, once it is known whether hours or seconds appear too.
    bool data = false, ora = false, mesiOMinuti = false;
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const char16_t c = QChar::toLower(codice[i].unicode());
        if (c == u';')
            break;
        if (c == u'"') {
            // Without a closing quote the rest of the code is text, and the index is put at the
            // end to stop the loop.
            const qsizetype fine = codice.indexOf(u'"', i + 1);
            i = fine < 0 ? codice.size() : fine;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Each of these signs takes the character after it as a literal, a width or a filler,
            // so that one must not count: the d of "\d" is no day.
            ++i;
        } else if (c == u'[') {
            const qsizetype fine = codice.indexOf(u']', i + 1);
            const QStringView dentro = codice.mid(i + 1, fine < 0 ? -1 : fine - i - 1);
            // Elapsed time is one letter repeated, and that letter h, m or s: "[hh]" passes, while
            // "[Red]" and "[$-409]" do not and are skipped whole.
            if (!dentro.isEmpty() &&
                std::all_of(dentro.begin(), dentro.end(),
                            [&](QChar d) {
                                return QChar::toLower(d.unicode()) ==
                                       QChar::toLower(dentro[0].unicode());
                            }) &&
                QStringView(u"hHmMsS").contains(dentro[0]))
                ora = true;
            i = fine < 0 ? codice.size() : fine;
        } else if (c == u'g' && codice.mid(i).startsWith(u"general", Qt::CaseInsensitive)) {
            // Six more characters, the loop's own step making the seventh of "general".
            i += 6;
        } else if (c == u'd' || c == u'y') {
            data = true;
        } else if (c == u'h' || c == u's') {
            ora = true;
        } else if (c == u'm') {
            mesiOMinuti = true;
        } else if (c == u'a' && (codice.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive) ||
                                 codice.mid(i).startsWith(u"a/p", Qt::CaseInsensitive))) {
            ora = true;
            // Lands on the slash. For "am/pm" the loop then meets the m of "pm" and sets
            // mesiOMinuti, which changes nothing because ora is already set.
            i += 2;
        }
    }
    // A day or year outweighs a time, so "dd/mm/yyyy hh:mm" is Data. An m alone means months:
    // "mmm" is Data, but "hh:mm" and "mm:ss" are Ora, since there it stands for minutes.
    if (data || (mesiOMinuti && !ora))
        return GenereFormato::Data;
    return ora ? GenereFormato::Ora : GenereFormato::Generale;
}

// What Excel's built-in formats show.
GenereFormato GenereIncorporato(qint64 id)
{
    // Format 22 shows both a day and a time and counts as a date, in keeping with GenereDiCodice.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 ||
        (id >= 50 && id <= 58))
        return GenereFormato::Data;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return GenereFormato::Ora;
    return GenereFormato::Generale;
}

// Fills formatiXf with one entry for each xf of cellXfs, in file order, because a cell's s
// attribute is an index into that list. Codes and ids are gathered first and joined after the
// whole part is read, so the order of the two sections does not matter.
bool LeggiStili(const QByteArray &xml, std::vector<FormatoNumero> &formatiXf, QString &errore)
{
    // The codes the file itself defines, by id; a repeated id keeps the last one.
    QHash<qint64, QString> codici;
    QList<qint64> idXf;
    LetturaXml letturaR(xml);
    QXmlStreamReader &r = letturaR.lettore;
    if (r.readNextStartElement() && E(r, u"styleSheet")) {
        while (r.readNextStartElement()) {
            if (E(r, u"numFmts")) {
                while (r.readNextStartElement()) {
                    if (E(r, u"numFmt")) {
                        const QXmlStreamAttributes a = r.attributes();
                        codici.insert(Intero(Attributo(a, {}, u"numFmtId")),
                                      Attributo(a, {}, u"formatCode").toString());
                    }
                    r.skipCurrentElement();
                }
            } else if (E(r, u"cellXfs")) {
                while (r.readNextStartElement()) {
                    if (E(r, u"xf"))
                        idXf.append(Intero(Attributo(r.attributes(), {}, u"numFmtId")));
                    r.skipCurrentElement();
                }
            } else {
                r.skipCurrentElement();
            }
        }
    }
    if (r.hasError()) {
        errore = ErroreXml(r, QStringLiteral("styles.xml"));
        return false;
    }
    // A code defined in the file comes before the built-in meaning of its id, so a file that
    // redefines 14 gets its own code. "General" or an empty code leaves the default format.
    for (const qint64 id : idXf) {
        FormatoNumero f;
        const auto codice = codici.constFind(id);
        if (codice != codici.constEnd()) {
            if (codice->compare(u"General", Qt::CaseInsensitive) != 0 && !codice->isEmpty()) {
                f.codice = *codice;
                f.genere = GenereDiCodice(*codice);
            }
        } else if (id > 0 && id < 164) {
            f.incorporato = int(id);
            f.genere = GenereIncorporato(id);
        }
        // Pushed even when it is the default, or the later styles would move to the wrong index.
        formatiXf.push_back(f);
    }
    return true;
}

int CifraEsadecimale(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// "_x000D_" is how .xlsx writes a character XML cannot hold; "_x005F_" an
// underscore that would read as the start of one.
void Decodifica(QString &testo)
{
    // Spares the copy for the many strings without any escape.
    if (!testo.contains(u"_x"))
        return;
    QString uscita;
    uscita.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        // The pattern is seven characters long, with its closing underscore at i + 6; the length
        // is tested before the characters are looked at, so a string that ends early is never read
        // past its end.
        if (testo[i] == u'_' && i + 6 < testo.size() && testo[i + 1] == u'x' &&
            testo[i + 6] == u'_') {
            uint codice = 0;
            bool esadecimale = true;
            // For "_x000D_" the digits 0, 0, 0 and 13 add up to 13, a carriage return. A wrong
            // digit counts as 0 only to keep the sum defined: the sum is then not used and the
            // underscore is copied as it is.
            for (qsizetype k = i + 2; k < i + 6; ++k) {
                const int cifra = CifraEsadecimale(testo[k]);
                esadecimale = esadecimale && cifra >= 0;
                codice = codice * 16 + uint(qMax(cifra, 0));
            }
            if (esadecimale) {
                // One UTF-16 unit, so a character beyond the first plane comes from two escapes in
                // a row. What has been decoded is not looked at again: "_x005F_x000D_" gives an
                // underscore, then goes on from the x, and ends as the plain text "_x000D_".
                uscita.append(QChar(char16_t(codice)));
                i += 6;
                continue;
            }
        }
        uscita.append(testo[i]);
    }
    testo = uscita;
}

// The text of a shared or inline string: its <t>, or the <t> of its runs
// one after the other; the phonetic runs (<rPh>) left out.
void TestoRicco(QXmlStreamReader &r, QString &testo)
{
    // Empties the text but keeps its memory, as the callers pass the same string for one text
    // after another.
    testo.resize(0);
    while (r.readNextStartElement()) {
        if (E(r, u"t")) {
            AggiungiTestoElemento(r, testo);
        } else if (E(r, u"r")) {
            while (r.readNextStartElement()) {
                if (E(r, u"t"))
                    AggiungiTestoElemento(r, testo);
                else
                    r.skipCurrentElement();
            }
        } else {
            r.skipCurrentElement();
        }
    }
    // Done once on the joined text, so the callers receive it already decoded and must not decode
    // it again: a literal "_x000D_" would be lost.
    Decodifica(testo);
}

// Puts all the shared strings in testi and records the start and length of each in condivise.
// Cells refer to them by position, so every si element adds an entry, even an empty one.
bool LeggiCondivise(const QByteArray &xml, BloccoRighe &testi,
                    std::vector<std::pair<quint32, quint32>> &condivise, QString &errore)
{
    LetturaXml letturaR(xml);
    QXmlStreamReader &r = letturaR.lettore;
    QString testo;
    if (r.readNextStartElement() && E(r, u"sst")) {
        while (r.readNextStartElement()) {
            if (E(r, u"si")) {
                TestoRicco(r, testo);
                condivise.push_back(testi.AggiungiTesto(testo));
            } else {
                r.skipCurrentElement();
            }
        }
    }
    if (r.hasError()) {
        errore = ErroreXml(r, QStringLiteral("sharedStrings.xml"));
        return false;
    }
    return true;
}

// The column of a cell reference (B of B12), from 0; -1 without one,
// Foglio::MassimoColonne for one beyond the last column.
qint64 ColonnaDi(QStringView riferimento)
{
    // Letters are digits in base 26 with A as 1, and the result is moved to start from 0: "AA" is
    // 1 * 26 + 1 = 27, so 26; "XFD" is 16384, so 16383. Reading stops at the first character that
    // is not a letter, which leaves the row number out.
    qint64 colonna = 0;
    qsizetype i = 0;
    for (; i < riferimento.size(); ++i) {
        const char16_t c = QChar::toUpper(riferimento[i].unicode());
        if (c < u'A' || c > u'Z')
            break;
        // The cap keeps a long run of letters from overflowing; less one, it becomes the
        // MassimoColonne that leggiRiga refuses.
        colonna = qMin<qint64>(colonna * 26 + (c - u'A' + 1), Foglio::MassimoColonne + 1);
    }
    return i == 0 ? -1 : colonna - 1;
}

enum class TipoT { Numero, Condiviso, Formula, Interno, Booleano, Errore, Data };

// A cell's t attribute. Anything not listed, "n" included, is read as a number, and a value that
// is not one is refused later by LeggiNumero.
TipoT TipoDi(QStringView t)
{
    if (t == u"s")
        return TipoT::Condiviso;
    if (t == u"str")
        return TipoT::Formula;
    if (t == u"inlineStr")
        return TipoT::Interno;
    if (t == u"b")
        return TipoT::Booleano;
    if (t == u"e")
        return TipoT::Errore;
    if (t == u"d")
        return TipoT::Data;
    return TipoT::Numero;
}

// Reads the rows of the sheet, in one stretch of its XML or in the whole of
// it. What it refers to is read before and only read by the threads.
class RigheXlsx
{
public:
    // By style index, as LeggiStili fills it. Empty when the workbook has no styles: then every
    // cell gets the default format.
    std::vector<FormatoNumero> formatiXf;
    // Start and length of each shared string within the text that LeggiXlsx moves to foglio.testi.
    std::vector<std::pair<quint32, quint32>> condivise;
    // Must be set before any row is read, since dates written as text and serial numbers both
    // depend on it.
    SistemaDate sistema = SistemaDate::Xlsx1900;

    // The reader on the start of the element that holds the rows: reads to
    // its end. False when the XML is wrong (the reader's error) or the
    // sheet goes beyond the bounds or holds a wrong value (blocco.errore).
    bool LeggiRighe(QXmlStreamReader &r, BloccoRighe &blocco, Bilancio &bilancio) const
    {
        // All that changes while reading is in here or in blocco, never in the object, so several
        // threads can run this const method on one RigheXlsx.
        Stato stato;
        stato.formatoXf.assign(formatiXf.size(), -1);
        while (r.readNextStartElement()) {
            if (E(r, u"row")) {
                if (!leggiRiga(r, blocco, bilancio, stato))
                    return false;
            } else {
                r.skipCurrentElement();
            }
        }
        // On a wrong value the method has already returned false with blocco.errore set; here
        // false means bad XML and blocco.errore is left alone. CamminaFoglio tells the two apart
        // by that.
        return !r.hasError();
    }

private:
    struct Stato
    {
        std::vector<int> formatoXf; // the block's format of each style, -1 until used
        qint64 prossima = 0;        // the row after the last, as far as this block knows
        // These two are buffers kept from cell to cell, to save an allocation for each.
        QString valore;
        QString testo;
        // The block's formats for dates whose style shows none: [0] without a time, [1] with one;
        // -1 until needed.
        int dataSintetica[2] = {-1, -1};
    };

    // Turns a style index into the index of its format within this block. Each block numbers its
    // formats for itself, so the answer is kept in stato and holds for this block only.
    quint16 formato(BloccoRighe &blocco, Stato &stato, qint64 xf) const
    {
        // Style 0, which is also what a cell without an s attribute has, and any index outside the
        // list get the default format.
        if (xf <= 0 || xf >= qint64(formatiXf.size()))
            return blocco.Formato(FormatoNumero{});
        int &f = stato.formatoXf[size_t(xf)];
        if (f < 0)
            f = blocco.Formato(formatiXf[size_t(xf)]);
        return quint16(f);
    }

    bool leggiRiga(QXmlStreamReader &r, BloccoRighe &blocco, Bilancio &bilancio, Stato &stato) const
    {
        BloccoRighe::Riga riga;
        const qint64 numero = Intero(Attributo(r.attributes(), {}, u"r"));
        if (numero > Foglio::MassimoRighe) {
            blocco.errore = QStringLiteral("la riga %1 è oltre l'ultima di un foglio (%2)")
                                .arg(numero)
                                .arg(Foglio::MassimoRighe);
            return false;
        }
        // Without a valid r the row keeps the index Riga starts with, because a stretch that
        // begins midway cannot know how many rows come before it.
        if (numero >= 1)
            riga.indice = numero - 1;
        // Used only to name the cell in errors. For a row without a number it counts on from the
        // last row of this block.
        const qint64 indice = riga.indice >= 0 ? riga.indice : stato.prossima;
        stato.prossima = indice + 1;
        riga.prima = quint32(blocco.celle.size());
        // The column after the last cell read: the place of a cell without a reference, and the
        // lowest one allowed for a cell that has it.
        qint64 colonna = 0;
        while (r.readNextStartElement()) {
            if (!E(r, u"c")) {
                r.skipCurrentElement();
                continue;
            }
            qint64 c = colonna;
            qint64 xf = 0;
            TipoT tipo = TipoT::Numero;
            for (const QXmlStreamAttribute &a : r.attributes()) {
                // The cell's own attributes have no namespace; one with a prefix may share a name
                // such as "r" or "s" and must not be taken for them.
                if (!a.namespaceUri().isEmpty())
                    continue;
                if (a.name() == u"r") {
                    const qint64 trovata = ColonnaDi(a.value());
                    if (trovata >= 0)
                        c = trovata;
                } else if (a.name() == u"s") {
                    xf = Intero(a.value());
                } else if (a.name() == u"t") {
                    tipo = TipoDi(a.value());
                }
            }
            // Writes the error and returns false, so a refusal can be returned straight from
            // leggiRiga. The column is capped to keep the cell's name within reach of the sheet's
            // bounds.
            const auto rifiuta = [&](const QString &perche) {
                blocco.errore =
                    QStringLiteral("la cella %1 ")
                        .arg(NomeCella(indice, qMin<qint64>(c, Foglio::MassimoColonne))) +
                    perche;
                return false;
            };
            if (c >= Foglio::MassimoColonne)
                return rifiuta(QStringLiteral("è oltre l'ultima colonna di un foglio (XFD)"));
            // Refuses a repeated column too: after B2 colonna is 2, and a second B2 has c = 1. The
            // resize below relies on this, as with a smaller c it would cut off cells already
            // stored.
            if (c < colonna)
                return rifiuta(
                    QStringLiteral("viene prima di una cella che la precede nella riga"));

            // Whether the elements were there at all, which an empty buffer cannot tell: a formula
            // with an empty v is an empty text, one without v is no cell.
            bool valore = false, interno = false;
            stato.valore.resize(0);
            stato.testo.resize(0);
            while (r.readNextStartElement()) {
                if (E(r, u"v")) {
                    AggiungiTestoElemento(r, stato.valore);
                    valore = true;
                } else if (E(r, u"is")) {
                    TestoRicco(r, stato.testo);
                    interno = true;
                } else {
                    r.skipCurrentElement();
                }
            }
            // Checked before the value is used, because broken XML may have left only part of it.
            if (r.hasError())
                return false;
            // Moved on before the switch, since a cell without a value leaves by continue and must
            // still take up its column.
            colonna = c + 1;

            Cella cella;
            // True when the text is in this block's own buffer. Such a cell is listed in
            // celleTestoProprio, because its start counts from there and not from the shared
            // strings.
            bool proprio = false;
            const quint16 f = formato(blocco, stato, xf);
            switch (tipo) {
            case TipoT::Condiviso: {
                if (!valore)
                    continue;
                const qint64 i = Intero(stato.valore);
                if (i < 0 || i >= qint64(condivise.size()))
                    return rifiuta(QStringLiteral("rimanda a un testo condiviso (%1) che non c'è")
                                       .arg(stato.valore.left(20)));
                // The cell points into the shared text, so a string used a thousand times is
                // stored once.
                cella = Cella::DiTesto(TipoCella::Testo, condivise[size_t(i)].first,
                                       condivise[size_t(i)].second, f);
                break;
            }
            case TipoT::Formula:
            case TipoT::Errore: {
                if (!valore)
                    continue;
                // The text of a v element has not gone through TestoRicco, so its escapes are
                // still to be decoded.
                Decodifica(stato.valore);
                const auto [inizio, lunghezza] = blocco.AggiungiTesto(stato.valore);
                cella = Cella::DiTesto(tipo == TipoT::Errore ? TipoCella::Errore : TipoCella::Testo,
                                       inizio, lunghezza, f);
                proprio = true;
                break;
            }
            case TipoT::Interno: {
                if (!interno && !valore)
                    continue;
                // The is element wins when a cell has both.
                QString &testo = interno ? stato.testo : stato.valore;
                const auto [inizio, lunghezza] = blocco.AggiungiTesto(testo);
                cella = Cella::DiTesto(TipoCella::Testo, inizio, lunghezza, f);
                proprio = true;
                break;
            }
            case TipoT::Booleano: {
                if (!valore)
                    continue;
                const QStringView v = QStringView(stato.valore).trimmed();
                if (v != u"0" && v != u"1" && v != u"true" && v != u"false")
                    return rifiuta(QStringLiteral("non ha un valore booleano: \"%1\"")
                                       .arg(stato.valore.left(20)));
                cella = Cella::DiNumero(TipoCella::Booleano, v == u"1" || v == u"true" ? 1 : 0, f);
                break;
            }
            case TipoT::Data: {
                if (!valore)
                    continue;
                double seriale = 0;
                if (!SerialeDaIso(stato.valore, sistema, seriale))
                    return rifiuta(QStringLiteral("non ha una data valida: \"%1\"")
                                       .arg(stato.valore.left(40)));
                Scomposto s;
                // The 1900 system counts a 29 February 1900 that the calendar never had; a date
                // that falls on it is refused, as is one that cannot be broken down.
                if (!ScomponiSeriale(seriale, sistema, 1000, s) || s.ventinoveFebbraio1900)
                    return rifiuta(QStringLiteral("ha una data che un foglio non tiene: \"%1\"")
                                       .arg(stato.valore.left(40)));
                // A date written as a date keeps being one, in a date format.
                const bool conOra = s.parte != 0;
                quint16 fd = f;
                // A style that already shows a date is kept. Any other, a time alone included,
                // would hide the day, so a date format takes its place, with hours when the value
                // has them.
                if (blocco.formati[f].genere != GenereFormato::Data) {
                    int &sintetica = stato.dataSintetica[conOra];
                    if (sintetica < 0)
                        sintetica = blocco.Formato(
                            FormatoNumero{-1,
                                          conOra ? QStringLiteral("dd/mm/yyyy hh:mm:ss")
                                                 : QStringLiteral("dd/mm/yyyy"),
                                          GenereFormato::Data,
                                          {},
                                          {}});
                    fd = quint16(sintetica);
                }
                cella = Cella::DiNumero(conOra ? TipoCella::DataOra : TipoCella::Data, seriale, fd);
                break;
            }
            case TipoT::Numero: {
                // An empty or blank value makes an empty cell, not an error.
                if (!valore || QStringView(stato.valore).trimmed().isEmpty())
                    continue;
                double numero = 0;
                if (!LeggiNumero(stato.valore, numero))
                    return rifiuta(QStringLiteral("non ha un numero valido: \"%1\"")
                                       .arg(stato.valore.left(40)));
                // The format's kind decides along with the value: under a date format 45000 is 15
                // March 2023 in the 1900 system, under a general one just a number.
                cella = Cella::DiNumero(TipoDiSeriale(numero, blocco.formati[f].genere, sistema),
                                        numero, f);
                break;
            }
            }
            // The empty cells before it: columns only grow, so none is dropped.
            blocco.celle.resize(size_t(riga.prima + c), Cella{});
            // Taken before the push, when the size is still the index the cell is about to get.
            if (proprio)
                blocco.celleTestoProprio.push_back(quint32(blocco.celle.size()));
            blocco.celle.push_back(cella);
        }
        if (r.hasError())
            return false;
        // Counts the empty cells filled in between: a row with only B and D holds 4. Those after
        // the last value are not stored.
        riga.celle = quint32(blocco.celle.size() - riga.prima);
        // The filled gaps are charged too, so a sheet of few but far-off cells cannot take more
        // memory than the budget allows. The stretches share one Bilancio, which makes the limit
        // hold for the sheet as a whole.
        if (!bilancio.Prendi(riga.celle)) {
            blocco.errore = bilancio.Troppe();
            return false;
        }
        blocco.righe.push_back(riga);
        return true;
    }
};

enum class Passo { Tutto, FinoAlleRighe };

// Walks a sheet's XML: the worksheet, its sheetData, the rows. All of it,
// the rows read into blocco; or up to the first row, whose place (the
// reader's character offset) and names go into tratto.
bool CamminaFoglio(QXmlStreamReader &r, Passo passo, const RigheXlsx &righe, BloccoRighe &blocco,
                   Bilancio &bilancio, TrattoRighe &tratto, const QString &parte, QString &errore)
{
    // A refused value leaves the reader without an error of its own, so the block's message comes
    // first.
    const auto fallisce = [&] {
        errore = !blocco.errore.isEmpty() ? blocco.errore : ErroreXml(r, parte);
        return false;
    };
    if (!r.readNextStartElement())
        return fallisce();
    if (!E(r, u"worksheet")) {
        errore = QStringLiteral("%1 non è un foglio di lavoro").arg(parte);
        return false;
    }
    const QStringView codifica = r.documentEncoding();
    // The place of the rows is turned from characters into bytes by UTF-8 rules. In another
    // encoding tratto.inizio is left unset, and LeggiXlsx reads the sheet in one go.
    const bool utf8 = codifica.isEmpty() || codifica.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
    // The namespaces declared on the worksheet and on sheetData. A stretch cut out of the middle
    // no longer has those elements around it and needs them to understand its prefixes.
    QList<std::pair<QString, QString>> spazi;
    const auto dichiarati = [&] {
        for (const QXmlStreamNamespaceDeclaration &d : r.namespaceDeclarations())
            spazi.append({d.prefix().toString(), d.namespaceUri().toString()});
    };
    dichiarati();
    while (r.readNextStartElement()) {
        if (!E(r, u"sheetData")) {
            r.skipCurrentElement();
            continue;
        }
        dichiarati();
        if (passo == Passo::Tutto) {
            if (!righe.LeggiRighe(r, blocco, bilancio))
                return fallisce();
            continue;
        }
        const QString contenitore = r.qualifiedName().toString();
        // Once a start tag has been read the offset is already past it, so the place before each
        // token is remembered.
        qint64 prima = r.characterOffset();
        // Token by token, because readNextStartElement would pass over spaces and comments without
        // telling where the row's tag begins.
        while (!r.atEnd()) {
            const QXmlStreamReader::TokenType t = r.readNext();
            // The end of sheetData itself: the elements inside it are skipped whole, so no other
            // end can turn up here.
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t == QXmlStreamReader::StartElement) {
                if (E(r, u"row")) {
                    if (utf8) {
                        tratto.inizio = prima;
                        tratto.nomeRiga = r.qualifiedName().toString();
                        tratto.nomePrimo = tratto.nomeRiga;
                        tratto.nomeContenitore = contenitore;
                        tratto.spazi = spazi;
                    }
                    // Leaves the reader in the middle of the sheet, so it serves for nothing more.
                    return true;
                }
                r.skipCurrentElement();
            }
            prima = r.characterOffset();
        }
    }
    if (r.hasError())
        return fallisce();
    // In the first pass this is also the outcome for a sheet without rows, with tratto.inizio
    // untouched; the caller tests it for that.
    return true;
}

} // namespace

// The order matters: the workbook gives the date system, then styles and shared strings are
// loaded, and only then the rows, which use all three. On false errore says why and foglio may be
// partly filled.
bool LeggiXlsx(ZipInLettura &zip, const OpzioniLettura &opzioni, ContenutoFoglio &foglio,
               QString &errore)
{
    foglio.tipo = TipoCartella::Xlsx;
    QList<Relazione> pacchetto;
    if (!LeggiRelazioni(zip, QString(), pacchetto, errore))
        return false;
    // The usual place, kept when the package names no officeDocument.
    QString cartella = QStringLiteral("xl/workbook.xml");
    for (const Relazione &r : pacchetto)
        if (r.tipo == u"officeDocument")
            cartella = r.destinazione;

    // The workbook: its date system and the list of its sheets.
    QByteArray xml;
    if (!LeggiParte(zip, cartella, xml, errore))
        return false;
    struct Scheda
    {
        QString nome;
        QString id;
    };
    QList<Scheda> schede;
    {
        LetturaXml letturaR(xml);
        QXmlStreamReader &r = letturaR.lettore;
        if (!r.readNextStartElement() || !E(r, u"workbook")) {
            errore = r.hasError() ? ErroreXml(r, cartella)
                                  : QStringLiteral("%1 non è una cartella di lavoro").arg(cartella);
            return false;
        }
        while (r.readNextStartElement()) {
            if (E(r, u"workbookPr")) {
                // Without the attribute foglio.sistema stays as the caller passed it.
                const QStringView d = Attributo(r.attributes(), {}, u"date1904");
                if (d == u"1" || d == u"true")
                    foglio.sistema = SistemaDate::Xlsx1904;
                r.skipCurrentElement();
            } else if (E(r, u"sheets")) {
                while (r.readNextStartElement()) {
                    if (E(r, u"sheet")) {
                        const QXmlStreamAttributes a = r.attributes();
                        QStringView id = Attributo(a, SpazioR, u"id");
                        if (id.isEmpty())
                            id = Attributo(a, SpazioRStretto, u"id");
                        // Copied into strings, because the attributes' views do not outlive the
                        // element.
                        schede.append({Attributo(a, {}, u"name").toString(), id.toString()});
                    }
                    r.skipCurrentElement();
                }
            } else {
                r.skipCurrentElement();
            }
        }
        if (r.hasError()) {
            errore = ErroreXml(r, cartella);
            return false;
        }
    }
    QList<Relazione> relazioni;
    if (!LeggiRelazioni(zip, cartella, relazioni, errore))
        return false;
    // Styles and shared strings may be missing, and their names then stay empty.
    QString parteFoglio, parteStili, parteCondivise;
    for (const Relazione &r : relazioni) {
        if (r.tipo == u"styles")
            parteStili = r.destinazione;
        else if (r.tipo == u"sharedStrings")
            parteCondivise = r.destinazione;
    }
    // The first sheet that is a worksheet (not a chart).
    for (const Scheda &s : schede) {
        // The outer loop follows the workbook's list, so the first sheet is the first of that
        // list, whatever the order of the relationships.
        for (const Relazione &r : relazioni) {
            if (r.id == s.id && r.tipo == u"worksheet") {
                parteFoglio = r.destinazione;
                foglio.nome = s.nome;
                break;
            }
        }
        if (!parteFoglio.isEmpty())
            break;
    }
    if (parteFoglio.isEmpty()) {
        errore = QStringLiteral("la cartella di lavoro non ha fogli di lavoro");
        return false;
    }
    // Counts all the other entries of the list, charts included.
    foglio.altriFogli = int(schede.size()) - 1;

    RigheXlsx righe;
    righe.sistema = foglio.sistema;
    // Named by a relationship but absent from the zip, the part is treated as if it did not exist,
    // where LeggiParte would fail. Without shared strings, a cell that refers to one is refused in
    // leggiRiga.
    if (!parteStili.isEmpty() && zip.Trova(parteStili) >= 0) {
        if (!LeggiParte(zip, parteStili, xml, errore) || !LeggiStili(xml, righe.formatiXf, errore))
            return false;
    }
    // Serves only as a buffer for the shared text; it has no rows.
    BloccoRighe condivise;
    if (!parteCondivise.isEmpty() && zip.Trova(parteCondivise) >= 0) {
        if (!LeggiParte(zip, parteCondivise, xml, errore) ||
            !LeggiCondivise(xml, condivise, righe.condivise, errore))
            return false;
    }
    // Moved whole, so the starts kept in righe.condivise hold in foglio.testi as well. Nothing may
    // be put in front of this text afterwards.
    foglio.testi = std::move(condivise.testi);

    if (!LeggiParte(zip, parteFoglio, xml, errore))
        return false;
    const auto leggi = [&](QXmlStreamReader &r, BloccoRighe &b, Bilancio &bilancio) {
        return righe.LeggiRighe(r, b, bilancio);
    };
    std::vector<BloccoRighe> blocchi;
    auto bilancio = std::make_unique<Bilancio>(xml.size());
    bool fatto = false;
    // Worth it only with at least two stretches of work: with 1,000,000 bytes for each worker,
    // from 2,000,000 up.
    if (opzioni.lavoratori > 1 && xml.size() >= 2 * opzioni.bytePerLavoratore) {
        // The first pass finds where the rows begin; the rows are read in
        // stretches; what is left without them must then read as a sheet
        // without rows.
        LetturaXml letturaR(xml);
        QXmlStreamReader &r = letturaR.lettore;
        TrattoRighe tratto;
        BloccoRighe nessuno;
        qint64 fine = 0, dopo = 0;
        if (CamminaFoglio(r, Passo::FinoAlleRighe, righe, nessuno, *bilancio, tratto, parteFoglio,
                          errore) &&
            tratto.inizio >= 0) {
            // The reader counts characters while the stretches are cut in bytes: an "è" before the
            // rows is one character but two bytes in UTF-8.
            tratto.inizio = InizioRiga(xml, ByteDiCarattere(xml, tratto.inizio), tratto.nomePrimo);
            if (LeggiInParallelo(
                    xml, tratto, opzioni.lavoratori, opzioni.bytePerLavoratore,
                    [&](QXmlStreamReader &l, BloccoRighe &b) { return leggi(l, b, *bilancio); },
                    blocchi, fine, dopo)) {
                // The sheet with the rows cut out, from the first to where the stretches stopped.
                // Reading it checks that what surrounds them is well formed; a row still found
                // there means they did not cover everything, and their result is dropped.
                const QByteArray resto = xml.left(tratto.inizio) + xml.mid(fine);
                LetturaXml letturaRR(resto);
                QXmlStreamReader &rr = letturaRR.lettore;
                TrattoRighe nessunTratto;
                Bilancio perIlResto(resto.size());
                // Not reported: the reading in one go that follows a failure finds the error again
                // and gives its message.
                QString ignorato;
                fatto = CamminaFoglio(rr, Passo::Tutto, righe, nessuno, perIlResto, nessunTratto,
                                      parteFoglio, ignorato) &&
                        nessuno.righe.empty();
            }
        }
    }
    // Reached for small sheets and whenever the parallel attempt fails, whatever the reason.
    // Reading from the start makes the error the first one in the sheet, with rows counted from
    // the top.
    if (!fatto) {
        blocchi.clear();
        blocchi.resize(1);
        // A new budget, since the failed attempt has already drawn on the old one.
        bilancio = std::make_unique<Bilancio>(xml.size());
        LetturaXml letturaR(xml);
        QXmlStreamReader &r = letturaR.lettore;
        TrattoRighe nessunTratto;
        if (!CamminaFoglio(r, Passo::Tutto, righe, blocchi[0], *bilancio, nessunTratto, parteFoglio,
                           errore))
            return false;
    }
    // One block or many end here alike, with the budget of the reading that succeeded.
    return UnisciBlocchi(blocchi, foglio, *bilancio, errore);
}

} // namespace sorvelo
