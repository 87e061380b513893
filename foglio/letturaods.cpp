// Reading the first sheet of an .ods (OpenDocument): the first table of
// content.xml, its cells' values by office:value-type, and their number
// formats from the data styles of content.xml and styles.xml.

#include "letturacartella.h"
#include "righelette.h"
#include "spaziods.h"
#include "testocella.h"
#include "xmlfoglio.h"

#include <QHash>
#include <QList>
#include <QXmlStreamWriter>

namespace sorvelo {

namespace {

bool E(const QXmlStreamReader &r, const QString &spazio, QStringView nome)
{
    return r.name() == nome && r.namespaceUri() == spazio;
}

// A data style as the file has it: its elements, to be written again.
struct Nodo
{
    // StartElement, EndElement or Characters. An EndElement carries neither name nor namespace,
    // since the writer in FormaDi closes the element it opened last; testo is filled for
    // Characters alone.
    QXmlStreamReader::TokenType tipo = QXmlStreamReader::NoToken;
    QString spazio;
    QString nome;
    QXmlStreamAttributes attributi;
    QString testo;
};

struct StileDati
{
    std::vector<Nodo> nodi;
};

struct StileCella
{
    QString genitore;
    QString dati; // style:data-style-name
};

// A data style ready for the cells: its form (FormatoNumero::codice) and
// what it shows.
struct Forma
{
    // XML text written by FormaDi; empty stands for the general format, and PreparaForme gives
    // such a form place 0.
    QString codice;
    GenereFormato genere = GenereFormato::Generale;
};

// The styles and the first table's columns: read before the rows, and only
// read by the threads that read the rows.
struct StatoOds
{
    // Filled by LeggiStili, first from styles.xml and then from content.xml; insert replaces, so a
    // name met again takes the later definition.
    QHash<QString, StileCella> celle;
    QHash<QString, StileDati> dati;
    QHash<QString, int> formaDiStile; // a cell style's Forma, by the cell style's name
    std::vector<Forma> forme;         // 0 is the general format
    std::vector<int> colonne;         // each column's default cell style's Forma, -1 none
    QString nome;
    int tabelle = 0;
    bool stiliPronti = false;

    // Gives -1 when no style is named, which lets a cell fall back to its row or column, and 0
    // when the name is unknown, which settles on the general format without that fallback.
    int FormaDi(QStringView stile) const
    {
        if (stile.isEmpty())
            return -1;
        const auto f = formaDiStile.constFind(stile.toString());
        return f == formaDiStile.constEnd() ? 0 : *f;
    }
};

// Records the element the reader stands on, with all inside it.
void Registra(QXmlStreamReader &r, std::vector<Nodo> &nodi)
{
    // Counts the open elements from the one the reader stands on, so that element's own end brings
    // it back to 0 and stops the loop there. LeggiStili then goes on with the next sibling.
    int profondita = 0;
    do {
        switch (r.tokenType()) {
        case QXmlStreamReader::StartElement:
            nodi.push_back({QXmlStreamReader::StartElement,
                            r.namespaceUri().toString(),
                            r.name().toString(),
                            r.attributes(),
                            {}});
            ++profondita;
            break;
        case QXmlStreamReader::EndElement:
            nodi.push_back({QXmlStreamReader::EndElement, {}, {}, {}, {}});
            --profondita;
            break;
        case QXmlStreamReader::Characters:
            if (!r.isWhitespace())
                nodi.push_back({QXmlStreamReader::Characters, {}, {}, {}, r.text().toString()});
            break;
        default:
            break;
        }
        if (profondita == 0)
            return;
        r.readNext();
    } while (!r.atEnd());
}

// Reads the styles of office:styles or office:automatic-styles (the reader
// on it): the cell styles and the data styles.
void LeggiStili(QXmlStreamReader &r, StatoOds &stato)
{
    while (r.readNextStartElement()) {
        if (E(r, SpaziOds::Style, u"style")) {
            const QXmlStreamAttributes a = r.attributes();
            if (Attributo(a, SpaziOds::Style, u"family") == u"table-cell")
                stato.celle.insert(Attributo(a, SpaziOds::Style, u"name").toString(),
                                   {Attributo(a, SpaziOds::Style, u"parent-style-name").toString(),
                                    Attributo(a, SpaziOds::Style, u"data-style-name").toString()});
            r.skipCurrentElement();
        } else if (r.namespaceUri() == SpaziOds::Number && r.name().endsWith(u"-style")) {
            const QString nome = Attributo(r.attributes(), SpaziOds::Style, u"name").toString();
            StileDati stile;
            Registra(r, stile.nodi);
            if (!nome.isEmpty())
                stato.dati.insert(nome, std::move(stile));
        } else {
            r.skipCurrentElement();
        }
    }
}

// The form of a data style: the style, and the styles its conditions
// (style:map) apply, written as one document with their names taken away
// and the names of the applied styles replaced by their places ("@1"), so
// that the same format has the same form in any file.
Forma FormaDi(const QString &nome, const StatoOds &stato)
{
    // The list grows while it is walked: place 0 is the style itself, then come the styles its
    // conditions apply, then theirs. A name enters once, which ends a circle of references, and no
    // further style is searched once 16 are gathered.
    QStringList gruppo{nome};
    for (qsizetype i = 0; i < gruppo.size() && gruppo.size() < 16; ++i) {
        const auto stile = stato.dati.constFind(gruppo[i]);
        if (stile == stato.dati.constEnd())
            continue;
        for (const Nodo &n : stile->nodi) {
            const QString applicato =
                Attributo(n.attributi, SpaziOds::Style, u"apply-style-name").toString();
            if (n.tipo == QXmlStreamReader::StartElement && n.nome == u"map" &&
                stato.dati.contains(applicato) && !gruppo.contains(applicato))
                gruppo.append(applicato);
        }
    }
    Forma forma;
    QXmlStreamWriter w(&forma.codice);
    // A single root holds the styles, and the prefixes are declared on it, so the text carries
    // these prefixes whatever ones the file used.
    w.writeStartElement(QStringLiteral("gruppo"));
    w.writeNamespace(SpaziOds::Number, QStringLiteral("number"));
    w.writeNamespace(SpaziOds::Style, QStringLiteral("style"));
    w.writeNamespace(SpaziOds::Fo, QStringLiteral("fo"));
    bool qualcosa = false;
    for (qsizetype i = 0; i < gruppo.size(); ++i) {
        const auto stile = stato.dati.constFind(gruppo[i]);
        if (stile == stato.dati.constEnd())
            continue;
        int profondita = 0;
        int saltati = 0; // inside a condition whose style is not there
        for (const Nodo &n : stile->nodi) {
            if (saltati > 0) {
                // The start of a style:map set saltati to 1; nested starts and ends move it up and
                // down, and the map's own end brings it to 0. None of this touches profondita or
                // the writer, so the output stays balanced.
                saltati += n.tipo == QXmlStreamReader::StartElement ? 1
                           : n.tipo == QXmlStreamReader::EndElement ? -1
                                                                    : 0;
                continue;
            }
            if (n.tipo == QXmlStreamReader::StartElement && n.nome == u"map" &&
                !gruppo.contains(Attributo(n.attributi, SpaziOds::Style, u"apply-style-name"))) {
                saltati = 1;
                continue;
            }
            if (n.tipo == QXmlStreamReader::StartElement) {
                // What the cell shows is decided by the root of the style itself; the styles
                // applied by conditions have i above 0 and do not change genere.
                if (i == 0 && profondita == 0) {
                    qualcosa = true;
                    if (n.nome == u"date-style")
                        forma.genere = GenereFormato::Data;
                    else if (n.nome == u"time-style")
                        forma.genere = GenereFormato::Ora;
                }
                w.writeStartElement(n.spazio, n.nome);
                for (const QXmlStreamAttribute &a : n.attributi) {
                    const bool diStile = a.namespaceUri() == SpaziOds::Style;
                    if (diStile && profondita == 0 && a.name() == u"name")
                        continue;
                    QString valore = a.value().toString();
                    // With gruppo holding N108 and N108P0, a condition that applies N108P0 is
                    // written with @1. The filter above lets through only names that are in
                    // gruppo, so indexOf finds them.
                    if (diStile && n.nome == u"map" && a.name() == u"apply-style-name")
                        valore = u'@' + QString::number(gruppo.indexOf(valore));
                    w.writeAttribute(a.namespaceUri().toString(), a.name().toString(), valore);
                }
                ++profondita;
            } else if (n.tipo == QXmlStreamReader::EndElement) {
                w.writeEndElement();
                --profondita;
            } else {
                w.writeCharacters(n.testo);
            }
        }
    }
    w.writeEndElement();
    // Nothing was written inside the root, as when the name is not among the data styles; an empty
    // form makes PreparaForme use place 0 in place of storing a bare wrapper.
    if (!qualcosa)
        return Forma{};
    return forma;
}

// The data style a cell style gives, by itself or through its parents.
QString DatiDi(const QString &stile, const StatoOds &stato)
{
    QString nome = stile;
    // The nearest data style wins over those of the parents. Sixteen steps bound the climb, so
    // styles that name each other as parents cannot keep it going.
    for (int i = 0; i < 16 && !nome.isEmpty(); ++i) {
        const auto s = stato.celle.constFind(nome);
        if (s == stato.celle.constEnd())
            return QString();
        if (!s->dati.isEmpty())
            return s->dati;
        nome = s->genitore;
    }
    return QString();
}

void PreparaForme(StatoOds &stato)
{
    if (stato.stiliPronti)
        return;
    // Set before the work: later calls return at once, and styles read after the first call get no
    // form. The call therefore has to come after both sets of styles are read.
    stato.stiliPronti = true;
    stato.forme.assign(1, Forma{});
    // Maps a data style's name to its place in forme, so cell styles that share a data style share
    // one Forma and FormaDi runs once for it.
    QHash<QString, int> perDati;
    for (auto s = stato.celle.constBegin(); s != stato.celle.constEnd(); ++s) {
        const QString dati = DatiDi(s.key(), stato);
        int indice = 0;
        if (!dati.isEmpty()) {
            auto trovata = perDati.constFind(dati);
            if (trovata == perDati.constEnd()) {
                const Forma forma = FormaDi(dati, stato);
                int i = 0;
                if (!forma.codice.isEmpty()) {
                    stato.forme.push_back(forma);
                    i = int(stato.forme.size()) - 1;
                }
                trovata = perDati.insert(dati, i);
            }
            indice = *trovata;
        }
        stato.formaDiStile.insert(s.key(), indice);
    }
}

enum class Valore { Nessuno, Numero, Percentuale, Valuta, Data, Ora, Booleano, Testo };

Valore ValoreDi(QStringView tipo)
{
    if (tipo == u"float")
        return Valore::Numero;
    if (tipo == u"percentage")
        return Valore::Percentuale;
    if (tipo == u"currency")
        return Valore::Valuta;
    if (tipo == u"date")
        return Valore::Data;
    if (tipo == u"time")
        return Valore::Ora;
    if (tipo == u"boolean")
        return Valore::Booleano;
    if (tipo == u"string")
        return Valore::Testo;
    // Also the answer for a type not listed above; such a cell still becomes text when its
    // paragraphs hold some.
    return Valore::Nessuno;
}

bool Spazio(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The text of a cell's paragraphs as OpenDocument reads them: runs of white
// space in the XML are one space, none at a paragraph's start or end;
// text:s, text:tab and text:line-break are the spaces, the tab and the line
// break they stand for; paragraphs are joined by line breaks. Notes,
// annotations and drawings are not the cell's text.
class TestoParagrafi
{
public:
    // One object serves one cell: paragrafi_ counts across its paragraphs to place the line
    // breaks, while the references must outlive the object.
    TestoParagrafi(QString &testo, Bilancio &bilancio)
        : testo_(testo)
        , bilancio_(bilancio)
    {
    }

    // The reader on a paragraph's start: reads it to its end.
    bool Paragrafo(QXmlStreamReader &r)
    {
        if (paragrafi_++ > 0)
            testo_.append(u'\n');
        vuoto_ = true;
        sospeso_ = false;
        return dentro(r, 0);
    }

private:
    void aggiungi(QStringView parte)
    {
        // White space is held back until something follows it. From "  a   b " the leading run is
        // dropped because vuoto_ is true, the middle one becomes one space before b, and the last
        // is not written, which gives "a b".
        if (sospeso_)
            testo_.append(u' ');
        sospeso_ = false;
        vuoto_ = false;
        testo_.append(parte);
    }

    // Calls itself for nested elements such as text:span, with the white space state kept in the
    // object, so a space at the end of one span and another at the start of the next still give
    // one space. False means an XML error or a refusal by bilancio_, told apart by r.hasError().
    bool dentro(QXmlStreamReader &r, int profondita)
    {
        while (!r.atEnd()) {
            switch (r.readNext()) {
            case QXmlStreamReader::Characters: {
                const QStringView t = r.text();
                qsizetype i = 0;
                while (i < t.size()) {
                    if (Spazio(t[i].unicode())) {
                        sospeso_ = !vuoto_;
                        while (i < t.size() && Spazio(t[i].unicode()))
                            ++i;
                        continue;
                    }
                    qsizetype fine = i;
                    while (fine < t.size() && !Spazio(t[fine].unicode()))
                        ++fine;
                    aggiungi(t.mid(i, fine - i));
                    i = fine;
                }
                break;
            }
            case QXmlStreamReader::StartElement: {
                if (r.namespaceUri() == SpaziOds::Text) {
                    const QStringView nome = r.name();
                    if (nome == u"s") {
                        const qint64 c = Intero(Attributo(r.attributes(), SpaziOds::Text, u"c"));
                        const qint64 quanti = c < 1 ? 1 : qMin<qint64>(c, 1 << 20);
                        // A few bytes of XML can ask for up to 1048576 spaces, so runs above 64
                        // are charged to bilancio_ before the string is made; shorter ones pass
                        // uncharged.
                        if (quanti > 64 && !bilancio_.PrendiTesto(quanti))
                            return false;
                        aggiungi(QString(qsizetype(quanti), u' '));
                        r.skipCurrentElement();
                        continue;
                    }
                    if (nome == u"tab" || nome == u"line-break") {
                        aggiungi(nome == u"tab" ? u"\t" : u"\n");
                        r.skipCurrentElement();
                        continue;
                    }
                    // Other elements of the text namespace, such as spans and links, belong to the
                    // sentence and are entered, down to 32 levels; deeper ones are skipped with
                    // what they hold.
                    if (nome != u"note" && nome != u"ruby-text" && profondita < 32) {
                        if (!dentro(r, profondita + 1))
                            return false;
                        continue;
                    }
                }
                r.skipCurrentElement();
                break;
            }
            case QXmlStreamReader::EndElement:
                return true;
            default:
                break;
            }
        }
        return !r.hasError();
    }

    QString &testo_;
    Bilancio &bilancio_;
    int paragrafi_ = 0;
    bool vuoto_ = true;
    bool sospeso_ = false;
};

// Reads the rows of the first table, in one stretch of its XML or in the
// whole of it.
class RigheOds
{
public:
    // Keeps just a reference, and the reading methods are const: what changes lies in Stato,
    // BloccoRighe and Bilancio, so one object can serve several stretches, each with a Stato of
    // its own. stato must outlive it.
    explicit RigheOds(const StatoOds &stato)
        : stato_(stato)
    {
    }

    // The reader on the start of the element that holds the rows (or on a
    // row, with una): reads to its end. Row groups and header rows are
    // walked into. False when the XML is wrong or the sheet goes beyond the
    // bounds or holds a wrong value (blocco.errore).
    bool LeggiRighe(QXmlStreamReader &r, BloccoRighe &blocco, Bilancio &bilancio) const
    {
        Stato stato;
        return leggiRighe(r, blocco, bilancio, stato, 0);
    }

    struct Stato
    {
        qint64 riga = 0; // as far as this block knows, for messages
        QString testo;
        QString stileUltimo;
        int formaUltima = 0;
        // A format already asked for and its index in the block. The indices belong to that block,
        // so a Stato goes with a single BloccoRighe.
        struct Chiave
        {
            int forma;
            Valore valore;
            QString valuta;
            quint16 formato;
        };
        std::vector<Chiave> formati;
    };

    // Takes the reader from a row's start to its end and adds one Riga to the block. Repeated
    // cells are written out one by one up to the last that holds something, while a repeated row
    // is kept once with its count.
    bool LeggiRiga(QXmlStreamReader &r, BloccoRighe &blocco, Bilancio &bilancio, Stato &stato) const
    {
        BloccoRighe::Riga riga;
        int stileRiga = -1;
        for (const QXmlStreamAttribute &a : r.attributes()) {
            if (a.namespaceUri() != SpaziOds::Table)
                continue;
            if (a.name() == u"number-rows-repeated")
                riga.ripetizioni = qMax<qint64>(1, Intero(a.value()));
            else if (a.name() == u"default-cell-style-name")
                stileRiga = forma(a.value(), stato);
        }
        riga.prima = quint32(blocco.celle.size());
        qint64 colonna = 0;
        while (r.readNextStartElement()) {
            // Cells covered by a merged one are read like the rest, as they take up columns and
            // those after them would otherwise move left.
            if (r.namespaceUri() != SpaziOds::Table ||
                (r.name() != u"table-cell" && r.name() != u"covered-table-cell")) {
                r.skipCurrentElement();
                continue;
            }
            qint64 ripetute = 1;
            int stileCella = -1;
            Valore valore = Valore::Nessuno;
            bool errore = false;
            QStringView numero, data, ora, booleano, stringa, valuta;
            // Held until the cell is finished: numero, data and the other views point into these
            // attributes and are used after the reader has gone past the element.
            const QXmlStreamAttributes attributi = r.attributes();
            for (const QXmlStreamAttribute &a : attributi) {
                const QStringView spazio = a.namespaceUri();
                const QStringView nome = a.name();
                if (spazio == SpaziOds::Office) {
                    if (nome == u"value-type")
                        valore = ValoreDi(a.value());
                    else if (nome == u"value")
                        numero = a.value();
                    else if (nome == u"date-value")
                        data = a.value();
                    else if (nome == u"time-value")
                        ora = a.value();
                    else if (nome == u"boolean-value")
                        booleano = a.value();
                    else if (nome == u"string-value")
                        stringa = a.value();
                    else if (nome == u"currency")
                        valuta = a.value();
                } else if (spazio == SpaziOds::Table) {
                    if (nome == u"number-columns-repeated")
                        ripetute = qMax<qint64>(1, Intero(a.value()));
                    else if (nome == u"style-name")
                        stileCella = forma(a.value(), stato);
                } else if (spazio == SpaziOds::Calcext && nome == u"value-type") {
                    // Overrules office:value-type below, whichever of the two attributes comes
                    // first, since both are just noted here.
                    errore = a.value() == u"error";
                }
            }
            const auto rifiuta = [&](const QString &perche) {
                blocco.errore =
                    QStringLiteral("la cella %1 ")
                        .arg(NomeCella(stato.riga, qMin<qint64>(colonna, Foglio::MassimoColonne))) +
                    perche;
                return false;
            };

            // The text, where the value is the text.
            bool conTesto = false;
            // Empties the string but keeps its memory for the next cell, which clear would give
            // back.
            stato.testo.resize(0);
            const bool testuale = errore || valore == Valore::Testo || valore == Valore::Nessuno;
            // The string-value attribute is the cell's text and goes before the paragraphs, which
            // then are skipped. An error's code is taken from its paragraphs instead.
            if (testuale && !stringa.isEmpty() && !errore) {
                stato.testo = stringa.toString();
                conTesto = true;
                r.skipCurrentElement();
            } else if (testuale) {
                TestoParagrafi paragrafi(stato.testo, bilancio);
                while (r.readNextStartElement()) {
                    if (r.namespaceUri() == SpaziOds::Text &&
                        (r.name() == u"p" || r.name() == u"h")) {
                        if (!paragrafi.Paragrafo(r)) {
                            // With no XML error the refusal came from the Bilancio, through a
                            // text:s with a large count, and needs its own message; otherwise
                            // CamminaContenuto makes one from the reader.
                            if (!r.hasError())
                                return rifiuta(QStringLiteral("ha più testo di quanto il file "
                                                              "possa tenere"));
                            return false;
                        }
                        conTesto = true;
                    } else {
                        r.skipCurrentElement();
                    }
                }
                if (r.hasError())
                    return false;
            } else {
                // The value comes from the attributes; the paragraphs of such a cell are that
                // value already formatted and are not needed.
                r.skipCurrentElement();
            }

            Cella cella;
            switch (errore ? Valore::Testo : valore) {
            case Valore::Nessuno:
            case Valore::Testo:
                // A cell typed as string is Testo even when its text is empty, so it counts
                // towards the row's length; one without a type needs some text, or else stays
                // Vuota.
                if (valore == Valore::Nessuno && (!conTesto || stato.testo.isEmpty()))
                    break;
                cella.tipo = errore ? TipoCella::Errore : TipoCella::Testo;
                break;
            case Valore::Numero:
            case Valore::Percentuale:
            case Valore::Valuta: {
                double n = 0;
                if (!LeggiNumero(numero, n))
                    return rifiuta(
                        QStringLiteral("non ha un numero valido: \"%1\"").arg(numero.left(40)));
                cella = Cella::DiNumero(TipoCella::Numero, n, 0);
                break;
            }
            case Valore::Data: {
                double s = 0;
                Scomposto parti;
                // The serial number is taken apart before it is stored, so a date for which that
                // fails is refused here. parti.parte then tells a bare date from one with a time:
                // at midnight it is 0 and the cell is Data, as TipoCella has it.
                if (!SerialeDaIso(data, SistemaDate::Ods, s) ||
                    !ScomponiSeriale(s, SistemaDate::Ods, 1000, parti))
                    return rifiuta(
                        QStringLiteral("non ha una data valida: \"%1\"").arg(data.left(40)));
                cella =
                    Cella::DiNumero(parti.parte == 0 ? TipoCella::Data : TipoCella::DataOra, s, 0);
                break;
            }
            case Valore::Ora: {
                double giorni = 0;
                if (!GiorniDaDurata(ora, giorni))
                    return rifiuta(
                        QStringLiteral("non ha un'ora valida: \"%1\"").arg(ora.left(40)));
                cella = Cella::DiNumero(TipoCella::Ora, giorni, 0);
                break;
            }
            case Valore::Booleano: {
                const QStringView b = booleano.trimmed();
                if (b != u"true" && b != u"false" && b != u"1" && b != u"0")
                    return rifiuta(
                        QStringLiteral("non ha un valore booleano: \"%1\"").arg(booleano.left(20)));
                cella = Cella::DiNumero(TipoCella::Booleano, b == u"true" || b == u"1" ? 1 : 0, 0);
                break;
            }
            }
            if (cella.tipo == TipoCella::Vuota) {
                // Empty cells only move the column, so the long run of them that often ends a row
                // stores nothing. The cap at 2^40 bounds the counter however many runs add up.
                colonna = qMin<qint64>(colonna + ripetute, qint64(1) << 40);
                continue;
            }
            // Tested before anything is stored: from column 16380, counting from 0, four
            // repetitions just fit, and five would make 16385 against the 16384 allowed.
            if (colonna + ripetute > Foglio::MassimoColonne)
                return rifiuta(QStringLiteral("è oltre l'ultima colonna di un foglio (XFD)"));

            std::pair<quint32, quint32> testo{0, 0};
            const bool diTesto = cella.tipo == TipoCella::Testo || cella.tipo == TipoCella::Errore;
            if (diTesto)
                testo = blocco.AggiungiTesto(stato.testo);
            // Fills in the empty cells passed so far: with prima 10, two empty cells and then a
            // value, celle grows to 12 and the value goes to place 12, column 2. colonna is not
            // behind the cells stored, so this cannot cut any off.
            blocco.celle.resize(size_t(riga.prima + colonna), Cella{});
            for (qint64 k = 0; k < ripetute; ++k) {
                // A cell without a style of its own takes its row's, or else
                // its column's.
                int f = stileCella >= 0 ? stileCella : stileRiga;
                // The columns may differ under one repeated cell, so the fallback is worked out
                // for each repetition; past the columns described it is the general format.
                if (f < 0) {
                    const qint64 c = colonna + k;
                    f = c < qint64(stato_.colonne.size()) ? stato_.colonne[size_t(c)] : 0;
                }
                Cella copia = cella;
                copia.formato = formato(blocco, stato, qMax(f, 0), valore, valuta);
                if (diTesto) {
                    copia = Cella::DiTesto(cella.tipo, testo.first, testo.second, copia.formato);
                    blocco.celleTestoProprio.push_back(quint32(blocco.celle.size()));
                }
                blocco.celle.push_back(copia);
            }
            colonna += ripetute;
            if (qint64(blocco.celle.size() - riga.prima) > Foglio::MassimoColonne)
                return rifiuta(QStringLiteral("è oltre l'ultima colonna di un foglio (XFD)"));
        }
        if (r.hasError())
            return false;
        // Empty cells at the end were not stored, so the row ends at its last cell with content; a
        // row without any has 0 here and is still recorded, to keep the rows after it in place.
        riga.celle = quint32(blocco.celle.size() - riga.prima);
        if (!bilancio.Prendi(riga.celle)) {
            blocco.errore = bilancio.Troppe();
            return false;
        }
        blocco.righe.push_back(riga);
        // After a row 0 repeated three times the next is row 3, which is what a message has to
        // name.
        stato.riga += riga.ripetizioni;
        return true;
    }

    // The reader on a group of rows: reads it to its end.
    bool LeggiGruppo(QXmlStreamReader &r, BloccoRighe &blocco, Bilancio &bilancio,
                     Stato &stato) const
    {
        // Takes the caller's Stato in place of a new one, so row numbers and known formats carry
        // on across groups and single rows.
        return leggiRighe(r, blocco, bilancio, stato, 1);
    }

private:
    bool leggiRighe(QXmlStreamReader &r, BloccoRighe &blocco, Bilancio &bilancio, Stato &stato,
                    int profondita) const
    {
        while (r.readNextStartElement()) {
            if (r.namespaceUri() == SpaziOds::Table) {
                const QStringView nome = r.name();
                if (nome == u"table-row") {
                    // LeggiRiga leaves the reader on the row's end. Going on to skipCurrentElement
                    // from there would swallow the rest of the container, hence the continue
                    // below.
                    if (!LeggiRiga(r, blocco, bilancio, stato))
                        return false;
                    continue;
                }
                if ((nome == u"table-row-group" || nome == u"table-header-rows" ||
                     nome == u"table-rows") &&
                    profondita < 16) {
                    if (!leggiRighe(r, blocco, bilancio, stato, profondita + 1))
                        return false;
                    continue;
                }
            }
            r.skipCurrentElement();
        }
        return !r.hasError();
    }

    // The Forma of a cell style named in a cell or row (consecutive cells
    // mostly name the same).
    int forma(QStringView nome, Stato &stato) const
    {
        if (nome.isEmpty())
            return -1;
        if (nome != stato.stileUltimo) {
            stato.stileUltimo = nome.toString();
            stato.formaUltima = stato_.FormaDi(nome);
        }
        return stato.formaUltima;
    }

    quint16 formato(BloccoRighe &blocco, Stato &stato, int f, Valore valore,
                    QStringView valuta) const
    {
        // The currency and the kind of value are first reduced to what a format depends on, so a
        // date, a text and a plain number with the same Forma share one entry.
        if (valore != Valore::Valuta)
            valuta = {};
        if (valore != Valore::Percentuale && valore != Valore::Valuta)
            valore = Valore::Numero;
        for (const Stato::Chiave &k : stato.formati)
            if (k.forma == f && k.valore == valore && k.valuta == valuta)
                return k.formato;
        FormatoNumero formato;
        formato.codice = stato_.forme[size_t(f)].codice;
        formato.genere = stato_.forme[size_t(f)].genere;
        if (valore == Valore::Percentuale)
            formato.tipoValore = QStringLiteral("percentage");
        else if (valore == Valore::Valuta)
            formato.tipoValore = QStringLiteral("currency");
        formato.valuta = valuta.toString();
        const quint16 indice = blocco.Formato(formato);
        stato.formati.push_back({f, valore, valuta.toString(), indice});
        return indice;
    }

    const StatoOds &stato_;
};

// The columns of the first table (the reader on a table:table-column, or
// on a group of them): each column's default cell style.
void LeggiColonne(QXmlStreamReader &r, StatoOds &stato, int profondita)
{
    if (r.name() == u"table-column") {
        const QXmlStreamAttributes a = r.attributes();
        const qint64 ripetute =
            qMax<qint64>(1, Intero(Attributo(a, SpaziOds::Table, u"number-columns-repeated")));
        PreparaForme(stato);
        const int f =
            qMax(stato.FormaDi(Attributo(a, SpaziOds::Table, u"default-cell-style-name")), 0);
        // Bounds the list by the sheet's width: with 4 columns held, a repetition of 20000 adds
        // 16380.
        const qint64 quante =
            qMin<qint64>(ripetute, Foglio::MassimoColonne - qint64(stato.colonne.size()));
        if (quante > 0)
            stato.colonne.insert(stato.colonne.end(), size_t(quante), f);
        r.skipCurrentElement();
        return;
    }
    while (r.readNextStartElement()) {
        if (r.namespaceUri() == SpaziOds::Table && profondita < 16 &&
            (r.name() == u"table-column" || r.name() == u"table-columns" ||
             r.name() == u"table-header-columns" || r.name() == u"table-column-group"))
            LeggiColonne(r, stato, profondita + 1);
        else
            r.skipCurrentElement();
    }
}

enum class Passo { Tutto, FinoAlleRighe };

// Walks content.xml: its automatic styles, then the spreadsheet's tables:
// of the first its name, columns and rows, of the others their number. All
// of it, the rows read into blocco; or up to the first row, whose place
// (the reader's character offset) and names go into tratto.
bool CamminaContenuto(QXmlStreamReader &r, Passo passo, StatoOds &stato, BloccoRighe &blocco,
                      Bilancio &bilancio, TrattoRighe &tratto, QString &errore)
{
    const QString parte = QStringLiteral("content.xml");
    const auto fallisce = [&] {
        errore = !blocco.errore.isEmpty() ? blocco.errore : ErroreXml(r, parte);
        return false;
    };
    if (!r.readNextStartElement())
        return fallisce();
    if (!E(r, SpaziOds::Office, u"document-content")) {
        errore = QStringLiteral("content.xml non è il contenuto di un documento OpenDocument");
        return false;
    }
    const QStringView codifica = r.documentEncoding();
    // The place of the rows is given for UTF-8 text alone; with another encoding the walk still
    // ends well at the first row, but tratto is returned as it came.
    const bool utf8 = codifica.isEmpty() || codifica.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
    QList<std::pair<QString, QString>> spazi;
    // Called on each element from the root down to the table: a stretch of rows cut out of the
    // document loses these ancestors, and its prefixes have no meaning without their declarations.
    const auto dichiarati = [&] {
        for (const QXmlStreamNamespaceDeclaration &d : r.namespaceDeclarations())
            spazi.append({d.prefix().toString(), d.namespaceUri().toString()});
    };
    dichiarati();
    const RigheOds righe(stato);
    RigheOds::Stato statoRighe;
    while (r.readNextStartElement()) {
        if (E(r, SpaziOds::Office, u"automatic-styles")) {
            LeggiStili(r, stato);
            continue;
        }
        if (!E(r, SpaziOds::Office, u"body")) {
            r.skipCurrentElement();
            continue;
        }
        dichiarati();
        // The rows and columns look styles up by form, so the forms are made here, after the
        // automatic styles, which stand before the body in the document.
        PreparaForme(stato);
        while (r.readNextStartElement()) {
            if (!E(r, SpaziOds::Office, u"spreadsheet")) {
                r.skipCurrentElement();
                continue;
            }
            dichiarati();
            while (r.readNextStartElement()) {
                if (!E(r, SpaziOds::Table, u"table")) {
                    r.skipCurrentElement();
                    continue;
                }
                if (stato.tabelle++ > 0) {
                    r.skipCurrentElement();
                    continue;
                }
                dichiarati();
                stato.nome = Attributo(r.attributes(), SpaziOds::Table, u"name").toString();
                const QString contenitore = r.qualifiedName().toString();
                // The offset just past the last thing read, which is where the next begins. When
                // the next turns out to be a row, prima still holds the place before its tag.
                qint64 prima = r.characterOffset();
                while (!r.atEnd()) {
                    // readNext and not readNextStartElement, as white space and comments between
                    // elements have to move prima too.
                    const QXmlStreamReader::TokenType t = r.readNext();
                    if (t == QXmlStreamReader::EndElement)
                        break;
                    if (t == QXmlStreamReader::StartElement) {
                        const QStringView nome = r.name();
                        const bool diTabella = r.namespaceUri() == SpaziOds::Table;
                        if (diTabella &&
                            (nome == u"table-column" || nome == u"table-columns" ||
                             nome == u"table-header-columns" || nome == u"table-column-group")) {
                            LeggiColonne(r, stato, 0);
                        } else if (diTabella &&
                                   (nome == u"table-row" || nome == u"table-rows" ||
                                    nome == u"table-header-rows" || nome == u"table-row-group")) {
                            if (passo == Passo::FinoAlleRighe) {
                                if (utf8) {
                                    const QStringView q = r.qualifiedName();
                                    tratto.inizio = prima;
                                    tratto.nomePrimo = q.toString();
                                    // Cuts the local name off to keep the prefix:
                                    // "table:table-header-rows" has 23 characters and its local
                                    // name 17, so "table:" is left and the row's tag is
                                    // "table:table-row". Without a prefix it is "table-row".
                                    tratto.nomeRiga = q.left(q.size() - nome.size()).toString() +
                                                      QStringLiteral("table-row");
                                    tratto.nomeContenitore = contenitore;
                                    tratto.spazi = spazi;
                                }
                                // Stops in the middle of the document: tabelle is 1 here whatever
                                // follows, and errors further on are not seen yet.
                                return true;
                            }
                            const bool fatto =
                                nome == u"table-row"
                                    ? righe.LeggiRiga(r, blocco, bilancio, statoRighe)
                                    : righe.LeggiGruppo(r, blocco, bilancio, statoRighe);
                            if (!fatto)
                                return fallisce();
                        } else {
                            r.skipCurrentElement();
                        }
                    }
                    prima = r.characterOffset();
                }
            }
        }
    }
    if (r.hasError())
        return fallisce();
    if (stato.tabelle == 0) {
        errore = QStringLiteral("il documento non ha fogli");
        return false;
    }
    return true;
}

} // namespace

bool LeggiOds(ZipInLettura &zip, const OpzioniLettura &opzioni, ContenutoFoglio &foglio,
              QString &errore)
{
    foglio.tipo = TipoCartella::Ods;
    foglio.sistema = SistemaDate::Ods;
    StatoOds stato;
    QByteArray xml;
    // The common styles first: the cells' styles may have them as parents.
    const qint64 stili = zip.Trova(QStringLiteral("styles.xml"));
    if (stili >= 0) {
        if (!zip.Leggi(stili, xml, errore))
            return false;
        LetturaXml letturaR(xml);
        QXmlStreamReader &r = letturaR.lettore;
        if (r.readNextStartElement() && E(r, SpaziOds::Office, u"document-styles")) {
            while (r.readNextStartElement()) {
                if (E(r, SpaziOds::Office, u"styles") ||
                    E(r, SpaziOds::Office, u"automatic-styles"))
                    LeggiStili(r, stato);
                else
                    r.skipCurrentElement();
            }
        }
        if (r.hasError()) {
            errore = ErroreXml(r, QStringLiteral("styles.xml"));
            return false;
        }
    }
    const qint64 contenuto = zip.Trova(QStringLiteral("content.xml"));
    if (contenuto < 0) {
        errore = QStringLiteral("manca content.xml: il documento .ods è incompleto");
        return false;
    }
    if (!zip.Leggi(contenuto, xml, errore))
        return false;

    std::vector<BloccoRighe> blocchi;
    // Sized by the unpacked XML and shared by all the stretches, which draw on one allowance.
    auto bilancio = std::make_unique<Bilancio>(xml.size());
    bool fatto = false;
    // stato keeps the styles of styles.xml alone; each walk of content.xml starts from a copy, so
    // what one walk found does not reach another.
    StatoOds primo = stato;
    // At least two shares of work are needed: with the default of 4 MiB, a sheet below 8 MiB is
    // read by this thread alone.
    if (opzioni.lavoratori > 1 && xml.size() >= 2 * opzioni.bytePerLavoratore) {
        // The first pass reads the styles and columns and finds where the
        // rows begin; the rows are read in stretches; what is left without
        // them must then read as a document whose first table has no rows.
        LetturaXml letturaR(xml);
        QXmlStreamReader &r = letturaR.lettore;
        TrattoRighe tratto;
        BloccoRighe nessuno;
        qint64 fine = 0, dopo = 0;
        if (CamminaContenuto(r, Passo::FinoAlleRighe, primo, nessuno, *bilancio, tratto, errore) &&
            tratto.inizio >= 0) {
            tratto.inizio = InizioRiga(xml, ByteDiCarattere(xml, tratto.inizio), tratto.nomePrimo);
            const RigheOds righe(primo);
            if (LeggiInParallelo(
                    xml, tratto, opzioni.lavoratori, opzioni.bytePerLavoratore,
                    [&](QXmlStreamReader &l, BloccoRighe &b) {
                        return righe.LeggiRighe(l, b, *bilancio);
                    },
                    blocchi, fine, dopo)) {
                // The document without its rows: with rows from byte 40 to 90 of 100, the first 40
                // and the last 10 are joined.
                const QByteArray resto = xml.left(tratto.inizio) + xml.mid(fine);
                LetturaXml letturaRR(resto);
                QXmlStreamReader &rr = letturaRR.lettore;
                StatoOds restante = stato;
                TrattoRighe nessunTratto;
                Bilancio perIlResto(resto.size());
                QString ignorato;
                // Checks that the stretches took in all the first table's rows and that the XML
                // around them is well formed. A row left over or an error makes fatto false; the
                // message is dropped, since the reading below goes over the same bytes and words
                // its own.
                fatto = CamminaContenuto(rr, Passo::Tutto, restante, nessuno, perIlResto,
                                         nessunTratto, ignorato) &&
                        nessuno.righe.empty();
                // The first walk stopped at 1; the full count comes from the rest, where a
                // workbook of three sheets gives 3 and so two others.
                primo.tabelle = restante.tabelle;
            }
        }
    }
    // Small sheets come here, and so does one whose reading in stretches failed. It starts again
    // from stato with a fresh allowance, as the first attempt may have used some; with a single
    // block the row named in a message is the sheet's own.
    if (!fatto) {
        blocchi.clear();
        blocchi.resize(1);
        bilancio = std::make_unique<Bilancio>(xml.size());
        primo = stato;
        LetturaXml letturaR(xml);
        QXmlStreamReader &r = letturaR.lettore;
        TrattoRighe nessunTratto;
        if (!CamminaContenuto(r, Passo::Tutto, primo, blocchi[0], *bilancio, nessunTratto, errore))
            return false;
    }
    foglio.nome = primo.nome;
    // Not below 0, because a full walk fails when it counts no table.
    foglio.altriFogli = primo.tabelle - 1;
    return UnisciBlocchi(blocchi, foglio, *bilancio, errore);
}

} // namespace sorvelo
