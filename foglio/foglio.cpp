/*
 * Takes a workbook from a device or a path to a sheet held in memory, and answers questions about
 * its cells. Leggi bounds the bytes, opens them as a zip, tells the kind by the entries and hands
 * the archive to LeggiXlsx or LeggiOds; their result reaches d_ after the whole reading has
 * succeeded. The accessors look into d_ and give empty or zero answers while it is null, so they
 * may be called before a reading or after a failed one. TestiRiga serves whole rows with views in
 * place of copies, which ties its output to the life of this Foglio.
 */
#include "foglio.h"

#include "archiviozip.h"
#include "contenutofoglio.h"
#include "letturacartella.h"
#include "righelette.h"
#include "spaziods.h"
#include "testocella.h"

#include <QFile>

namespace sorvelo {

namespace {

constexpr qint64 MassimoFile = qint64(512) << 20;

// The kind of workbook the archive holds, told by its entries: an .ods
// names its kind in the mimetype entry, an .xlsx has a [Content_Types].xml
// and its workbook part. False, with the reason, for any other archive.
bool Riconosci(ZipInLettura &zip, TipoCartella &tipo, QString &errore)
{
    const qint64 mimetype = zip.Trova(QStringLiteral("mimetype"));
    if (mimetype >= 0) {
        QByteArray contenuto;
        if (!zip.Leggi(mimetype, contenuto, errore))
            return false;
        contenuto = contenuto.trimmed();
        if (contenuto == SpaziOds::TipoMime ||
            contenuto == SpaziOds::TipoMime + QByteArrayLiteral("-template")) {
            tipo = TipoCartella::Ods;
            return true;
        }
        // Another OpenDocument kind is refused here because it has a content.xml and a manifest
        // too and would pass for an .ods in the last test.
        if (contenuto.startsWith("application/vnd.oasis.opendocument.")) {
            errore = QStringLiteral("è un documento OpenDocument ma non un foglio di calcolo (%1)")
                         .arg(QString::fromLatin1(contenuto.left(80)));
            return false;
        }
    }
    if (zip.Trova(QStringLiteral("[Content_Types].xml")) >= 0) {
        tipo = TipoCartella::Xlsx;
        return true;
    }
    // An .ods saved without its mimetype entry still has its content.
    if (zip.Trova(QStringLiteral("content.xml")) >= 0 &&
        zip.Trova(QStringLiteral("META-INF/manifest.xml")) >= 0) {
        tipo = TipoCartella::Ods;
        return true;
    }
    errore = QStringLiteral("è un archivio zip ma non un file .xlsx né .ods");
    return false;
}

} // namespace

// These are defined here, where ContenutoFoglio is complete: the header only declares it, and
// unique_ptr needs the full type to destroy it.
Foglio::Foglio() = default;
Foglio::~Foglio() = default;
Foglio::Foglio(Foglio &&) noexcept = default;
Foglio &Foglio::operator=(Foglio &&) noexcept = default;

bool Foglio::Leggi(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        d_.reset();
        errore_ = QStringLiteral("non si apre %1: %2").arg(percorso, file.errorString());
        return false;
    }
    return Leggi(file);
}

bool Foglio::Leggi(QIODevice &file)
{
    // The earlier sheet goes before anything is read, so a failure at any later step leaves the
    // Foglio empty and two sheets are not held at once.
    d_.reset();
    errore_.clear();
    if (!file.isSequential() && file.size() - file.pos() > MassimoFile) {
        errore_ =
            QStringLiteral("il file è più grande di %1 MiB, il limite di un foglio di calcolo")
                .arg(MassimoFile >> 20);
        return false;
    }
    // Read by its size, or a piece at a time: asked for the whole bound at
    // once, a device may make room for all of it.
    QByteArray dati;
    if (!file.isSequential()) {
        dati = file.read(file.size() - file.pos());
    } else {
        // The loop may run one piece past the bound: a stream of exactly 512 MiB is asked once
        // more, which tells its end from one that goes on and is refused below.
        while (dati.size() <= MassimoFile) {
            const QByteArray pezzo = file.read(1 << 20);
            // An empty read is the end only when waiting brings nothing more either; -1 waits
            // without a time limit.
            if (pezzo.isEmpty() && !file.waitForReadyRead(-1))
                break;
            dati += pezzo;
        }
    }
    if (dati.size() > MassimoFile) {
        errore_ =
            QStringLiteral("il file è più grande di %1 MiB, il limite di un foglio di calcolo")
                .arg(MassimoFile >> 20);
        return false;
    }
    ZipInLettura zip;
    if (!zip.Apri(dati, errore_))
        return false;
    auto contenuto = std::make_unique<ContenutoFoglio>();
    TipoCartella tipo = TipoCartella::Xlsx;
    if (!Riconosci(zip, tipo, errore_))
        return false;
    OpzioniLettura opzioni;
    opzioni.lavoratori = Lavoratori(lavoratori);
    // The floor keeps a zero or negative setting from making any sheet, however small, count as
    // large enough for several threads.
    opzioni.bytePerLavoratore = qMax<qint64>(bytePerLavoratore, 4096);
    const bool letto = tipo == TipoCartella::Xlsx ? LeggiXlsx(zip, opzioni, *contenuto, errore_)
                                                  : LeggiOds(zip, opzioni, *contenuto, errore_);
    if (!letto)
        return false;
    d_ = std::move(contenuto);
    return true;
}

TipoCartella Foglio::Tipo() const
{
    return d_ ? d_->tipo : TipoCartella::Xlsx;
}

QString Foglio::Nome() const
{
    return d_ ? d_->nome : QString();
}

int Foglio::AltriFogli() const
{
    return d_ ? d_->altriFogli : 0;
}

qsizetype Foglio::Righe() const
{
    return d_ ? d_->Righe() : 0;
}

int Foglio::Colonne() const
{
    return d_ ? d_->colonne : 0;
}

int Foglio::ColonneRiga(qsizetype riga) const
{
    if (!d_ || riga < 0 || riga >= d_->Righe())
        return 0;
    return d_->ColonneRiga(riga);
}

TipoCella Foglio::Tipo(qsizetype riga, int colonna) const
{
    const Cella *cella = d_ ? d_->In(riga, colonna) : nullptr;
    return cella ? cella->tipo : TipoCella::Vuota;
}

double Foglio::Valore(qsizetype riga, int colonna) const
{
    const Cella *cella = d_ ? d_->In(riga, colonna) : nullptr;
    if (!cella)
        return 0;
    // For text and errors dato packs an offset and a length, which would be nonsense read as a
    // double; they give 0.
    switch (cella->tipo) {
    case TipoCella::Numero:
    case TipoCella::Data:
    case TipoCella::DataOra:
    case TipoCella::Ora:
    case TipoCella::Booleano:
        return cella->Numero();
    default:
        return 0;
    }
}

QString Foglio::Testo(qsizetype riga, int colonna) const
{
    const Cella *cella = d_ ? d_->In(riga, colonna) : nullptr;
    if (!cella)
        return QString();
    std::string testo;
    AggiungiTestoCella(*d_, *cella, testo);
    return QString::fromUtf8(testo.data(), qsizetype(testo.size()));
}

QString Foglio::Formato(qsizetype riga, int colonna) const
{
    const Cella *cella = d_ ? d_->In(riga, colonna) : nullptr;
    if (!cella || cella->tipo == TipoCella::Vuota)
        return QString();
    const FormatoNumero &f = d_->formati[cella->formato];
    // Index 0 has incorporato -1 and an empty codice, so the general format comes out empty
    // without a case of its own.
    if (f.incorporato >= 0)
        return u'#' + QString::number(f.incorporato);
    return f.codice;
}

void Foglio::TestiRiga(qsizetype riga, RigaFoglio &uscita) const
{
    uscita.testi.clear();
    uscita.appoggio.clear();
    if (!d_ || riga < 0 || riga >= d_->Righe())
        return;
    const int colonne = d_->ColonneRiga(riga);
    const Cella *celle = &d_->celle[d_->inizioRiga[size_t(riga)]];
    // The texts made here go into appoggio first, their places kept, so
    // that no view points into a buffer that grows afterwards.
    std::vector<std::pair<size_t, size_t>> fatti(size_t(colonne), {0, 0});
    for (int c = 0; c < colonne; ++c) {
        const Cella &cella = celle[c];
        if (cella.tipo == TipoCella::Vuota || cella.tipo == TipoCella::Testo ||
            cella.tipo == TipoCella::Errore)
            continue;
        // For the cells 118, a text and 3.5, appoggio becomes "1183.5" and the places are {0, 3},
        // {0, 0} and {3, 3}.
        const size_t inizio = uscita.appoggio.size();
        AggiungiTestoCella(*d_, cella, uscita.appoggio);
        fatti[size_t(c)] = {inizio, uscita.appoggio.size() - inizio};
    }
    // After the clear above, resize makes empty views, which is what the empty cells keep.
    uscita.testi.resize(size_t(colonne));
    const std::string_view appoggio(uscita.appoggio);
    for (int c = 0; c < colonne; ++c) {
        const Cella &cella = celle[c];
        if (cella.tipo == TipoCella::Testo || cella.tipo == TipoCella::Errore)
            uscita.testi[size_t(c)] = d_->TestoDi(cella);
        else if (cella.tipo != TipoCella::Vuota)
            uscita.testi[size_t(c)] =
                appoggio.substr(fatti[size_t(c)].first, fatti[size_t(c)].second);
    }
}

QStringList Foglio::TestiRigaQt(qsizetype riga) const
{
    RigaFoglio testi;
    TestiRiga(riga, testi);
    QStringList uscita;
    uscita.reserve(qsizetype(testi.testi.size()));
    // fromUtf8 copies the bytes, so the strings outlive the local RigaFoglio that the views depend
    // on.
    for (const std::string_view t : testi.testi)
        uscita.append(QString::fromUtf8(t.data(), qsizetype(t.size())));
    return uscita;
}

} // namespace sorvelo
