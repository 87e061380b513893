/*
 * Reads and builds zip archives held whole in memory, through libzip. For reading, Apri comes
 * first, as the other methods use zip_ unchecked; Trova or Voci gives an index and Leggi expands
 * that entry, after checking its declared sizes against limits. For writing, the constructor opens
 * an empty archive, Aggiungi registers each entry, and Chiudi does the compression and hands over
 * the bytes. Both classes keep the data they give libzip in members, because libzip reads it by
 * pointer.
 */
#include "archiviozip.h"

#include <zip.h>

namespace sorvelo {

namespace {

constexpr qint64 Mib = 1 << 20;

QString Mebibyte(qint64 byte)
{
    // One decimal: 1572864 bytes give "1.5".
    return QString::number(double(byte) / double(Mib), 'f', 1);
}

// What libzip said, for a message.
QString Motivo(zip_error_t *errore)
{
    // Only the errors a damaged or unusual file is likely to cause have an Italian text; the
    // others come in libzip's own words.
    switch (zip_error_code_zip(errore)) {
    case ZIP_ER_CRC:
        return QStringLiteral("dati danneggiati (CRC errato)");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("dati compressi danneggiati");
    case ZIP_ER_EOF:
    case ZIP_ER_INCONS:
        return QStringLiteral("archivio incoerente, troncato o danneggiato");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memoria esaurita");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("archivio su più volumi");
    default:
        return QString::fromUtf8(zip_error_strerror(errore));
    }
}

} // namespace

ZipInLettura::~ZipInLettura()
{
    // Discarding closes the archive without writing. It happens before dati_, which the archive
    // reads from, is destroyed.
    if (zip_)
        zip_discard(zip_);
}

bool ZipInLettura::Apri(const QByteArray &dati, QString &errore)
{
    if (dati.isEmpty()) {
        errore = QStringLiteral("il file è vuoto");
        return false;
    }
    // The 0 passed below tells libzip not to free the buffer; it does not copy it either, so dati_
    // must hold the bytes for as long as zip_ is open.
    dati_ = dati;
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t *sorgente =
        zip_source_buffer_create(dati_.constData(), zip_uint64_t(dati_.size()), 0, &e);
    if (sorgente)
        zip_ = zip_open_from_source(sorgente, ZIP_RDONLY, &e);
    if (zip_) {
        zip_error_fini(&e);
        return true;
    }
    // An archive that opened owns its source; when the opening fails, the source is still the
    // caller's to free.
    if (sorgente)
        zip_source_free(sorgente);
    // The first bytes choose the message. A file that begins as a zip but is not recognised as one
    // has lost its end, where a zip keeps its index.
    if (zip_error_code_zip(&e) == ZIP_ER_NOZIP) {
        if (dati.startsWith("PK"))
            errore = QStringLiteral("l'archivio zip è troncato o danneggiato: "
                                    "manca il suo indice finale");
        else if (dati.startsWith("\xD0\xCF\x11\xE0"))
            errore = QStringLiteral("è un file di Excel 97-2003 (.xls) o protetto da password: "
                                    "salvarlo come .xlsx o .ods senza password");
        else
            errore = QStringLiteral("non è un file .xlsx né .ods (non è un archivio zip)");
    } else {
        errore = QStringLiteral("l'archivio zip non si apre: ") + Motivo(&e);
    }
    zip_error_fini(&e);
    return false;
}

qint64 ZipInLettura::Trova(const QString &nome) const
{
    // Upper and lower case count as equal; -1 when no entry has the name.
    return zip_name_locate(zip_, nome.toUtf8().constData(), ZIP_FL_NOCASE);
}

QString ZipInLettura::Nome(qint64 indice) const
{
    // libzip returns null for an index it does not have, which becomes an empty name. It converts
    // names in older encodings to UTF-8 as best it can guess.
    const char *nome = zip_get_name(zip_, zip_uint64_t(indice), ZIP_FL_ENC_GUESS);
    return nome ? QString::fromUtf8(nome) : QString();
}

qint64 ZipInLettura::Voci() const
{
    return zip_get_num_entries(zip_, 0);
}

bool ZipInLettura::Leggi(qint64 indice, QByteArray &contenuto, QString &errore)
{
    const QString nome = Nome(indice);
    // Every refusal passes here, so the message names the entry and contenuto is left empty.
    const auto rifiuta = [&](const QString &perche) {
        errore = QStringLiteral("la voce %1 dell'archivio: %2").arg(nome, perche);
        contenuto.clear();
        return false;
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, zip_uint64_t(indice), 0, &st) != 0)
        return rifiuta(Motivo(zip_get_error(zip_)));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return rifiuta(QStringLiteral("è protetta da password"));
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE &&
        st.comp_method != ZIP_CM_DEFLATE)
        return rifiuta(QStringLiteral("è compressa con un metodo (%1) che i fogli di calcolo "
                                      "non usano")
                           .arg(st.comp_method));
    // libzip marks in valid which fields it filled in; without both sizes the limits below could
    // not be applied.
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        return rifiuta(QStringLiteral("non dichiara la sua dimensione"));
    // Sizes are unsigned 64-bit numbers, and a huge one would turn negative in a qint64. Cut down
    // to four times the limit it still exceeds the limit and is refused below.
    const qint64 dimensione = qint64(qMin<zip_uint64_t>(st.size, zip_uint64_t(MassimoVoce) * 4));
    const qint64 compressa = qint64(qMin<zip_uint64_t>(st.comp_size, zip_uint64_t(MassimoVoce)));
    // The limit is on all the entries read so far together: were it 100 MiB with 70 already read,
    // an entry of 40 would be refused. Reading one entry twice counts it twice.
    if (dimensione > MassimoVoce - letti_)
        return rifiuta(QStringLiteral("si espanderebbe a %1 MiB, oltre il limite di %2 MiB "
                                      "di un foglio di calcolo")
                           .arg(Mebibyte(qint64(st.size)), Mebibyte(MassimoVoce)));
    // Small entries may compress by any ratio; above 16 MiB it is checked before memory is
    // reserved. For example, 64 MiB from 32 KiB is a ratio of 2048. The qMax avoids dividing by
    // zero when the compressed size is 0.
    if (dimensione > 16 * Mib && dimensione / qMax<qint64>(compressa, 1) > MassimoRapporto)
        return rifiuta(QStringLiteral("si espanderebbe a %1 MiB da %2 KiB compressi: "
                                      "nessun foglio di calcolo si comprime tanto")
                           .arg(Mebibyte(dimensione))
                           .arg(compressa / 1024));

    zip_file_t *file = zip_fopen_index(zip_, zip_uint64_t(indice), 0);
    if (!file)
        return rifiuta(Motivo(zip_get_error(zip_)));
    contenuto.resize(dimensione);
    qint64 letti = 0;
    // zip_fread may give fewer bytes than asked, so it is called until the declared size is
    // reached; 0 means that the entry ended early, which the test after the loop refuses.
    while (letti < dimensione) {
        const zip_int64_t n =
            zip_fread(file, contenuto.data() + letti, zip_uint64_t(dimensione - letti));
        if (n < 0) {
            const QString perche = Motivo(zip_file_get_error(file));
            zip_fclose(file);
            return rifiuta(perche);
        }
        if (n == 0)
            break;
        letti += n;
    }
    // Bytes past the declared size are a damaged or forged entry: never read.
    char oltre = 0;
    const bool diPiu = letti == dimensione && zip_fread(file, &oltre, 1) > 0;
    zip_fclose(file);
    if (letti < dimensione || diPiu)
        return rifiuta(QStringLiteral("la sua dimensione non è quella dichiarata"));
    letti_ += letti;
    return true;
}

ZipInScrittura::ZipInScrittura()
{
    zip_error_t e;
    zip_error_init(&e);
    sorgente_ = zip_source_buffer_create(nullptr, 0, 0, &e);
    if (sorgente_) {
        // The archive takes over one reference to the source and drops it when closed. This second
        // one keeps the buffer alive, so that Chiudi can read the finished bytes.
        zip_source_keep(sorgente_);
        zip_ = zip_open_from_source(sorgente_, ZIP_TRUNCATE, &e);
    }
    if (!zip_)
        errore_ = QStringLiteral("archivio zip: ") + Motivo(&e);
    zip_error_fini(&e);
}

ZipInScrittura::~ZipInScrittura()
{
    // Non-null only if Chiudi did not succeed; what was added is then dropped unwritten.
    if (zip_)
        zip_discard(zip_);
    if (sorgente_)
        zip_source_free(sorgente_);
}

bool ZipInScrittura::Aggiungi(const char *nome, const std::vector<QByteArray> &pezzi, bool comprimi)
{
    if (!zip_)
        return false;
    // libzip reads the pieces only at zip_close, long after this call returns, so tenuti_ holds
    // them until then.
    tenuti_.push_back(pezzi);
    std::vector<zip_buffer_fragment_t> frammenti;
    for (const QByteArray &pezzo : tenuti_.back())
        if (!pezzo.isEmpty())
            frammenti.push_back(
                {reinterpret_cast<zip_uint8_t *>(const_cast<char *>(pezzo.constData())),
                 zip_uint64_t(pezzo.size())});
    zip_source_t *sorgente =
        zip_source_buffer_fragment(zip_, frammenti.data(), frammenti.size(), 0);
    if (!sorgente) {
        errore_ = QStringLiteral("archivio zip: ") + Motivo(zip_get_error(zip_));
        return false;
    }
    // Once added, the source belongs to the archive; on failure it must be freed here. Without the
    // overwrite flag, a name already present is a failure.
    const zip_int64_t indice = zip_file_add(zip_, nome, sorgente, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(sorgente);
        errore_ = QStringLiteral("archivio zip: ") + Motivo(zip_get_error(zip_));
        return false;
    }
    // livello is read at each call, so a change to it applies only to entries added later.
    if (zip_set_file_compression(zip_, zip_uint64_t(indice),
                                 comprimi ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 comprimi ? zip_uint32_t(livello) : 0) != 0) {
        errore_ = QStringLiteral("archivio zip: ") + Motivo(zip_get_error(zip_));
        return false;
    }
    return true;
}

bool ZipInScrittura::Chiudi(QByteArray &uscita)
{
    if (!zip_)
        return false;
    // Errors in compressing or writing any entry come out here, not in Aggiungi. On failure zip_
    // stays open, and the destructor discards it.
    if (zip_close(zip_) != 0) {
        errore_ = QStringLiteral("archivio zip: ") + Motivo(zip_get_error(zip_));
        return false;
    }
    // A successful zip_close has freed the archive. Null keeps the destructor from discarding it
    // again and makes later calls to Aggiungi and Chiudi return false.
    zip_ = nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    // The archive was written into the kept source, so its size is asked of that source and the
    // bytes are read back from it.
    if (zip_source_stat(sorgente_, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        zip_source_open(sorgente_) != 0) {
        errore_ = QStringLiteral("archivio zip: ") + Motivo(zip_source_error(sorgente_));
        return false;
    }
    uscita.resize(qsizetype(st.size));
    const zip_int64_t letti = zip_source_read(sorgente_, uscita.data(), st.size);
    zip_source_close(sorgente_);
    // A short read would give a cut-off archive, so uscita is emptied rather than left partly
    // filled.
    if (letti != zip_int64_t(st.size)) {
        errore_ = QStringLiteral("archivio zip: ") + Motivo(zip_source_error(sorgente_));
        uscita.clear();
        return false;
    }
    return true;
}

} // namespace sorvelo
