#pragma once

// The zip container of both kinds of workbook, through libzip (not part of
// the library's interface).

#include <QByteArray>
#include <QString>

#include <vector>

struct zip;
struct zip_source;

namespace sorvelo {

// A zip archive read from bytes in memory, with the bounds a workbook's
// reading keeps: an entry is unpacked only when it is stored or deflated
// (the methods workbooks use), not encrypted, and when its declared size is
// at most MassimoVoce and not far beyond what its packed bytes can hold; all
// the entries unpacked together stay below MassimoVoce too.
class ZipInLettura
{
public:
    static constexpr qint64 MassimoVoce = qint64(1) << 30;
    // How many times its packed size an entry may unpack to, past the first
    // 16 MiB. XML of workbooks packs to a tenth or a fiftieth; a zip bomb's
    // entries unpack to about a thousand times theirs.
    static constexpr qint64 MassimoRapporto = 400;

    ZipInLettura() = default;
    ~ZipInLettura();
    ZipInLettura(const ZipInLettura &) = delete;
    ZipInLettura &operator=(const ZipInLettura &) = delete;

    // False, with a message for the user, when the bytes are not a zip
    // archive or it is damaged.
    bool Apri(const QByteArray &dati, QString &errore);

    // The index of the entry of that name, without regard to case (as the
    // parts of an .xlsx are named); -1 when there is none.
    qint64 Trova(const QString &nome) const;
    QString Nome(qint64 indice) const;
    qint64 Voci() const;

    // Unpacks the entry whole into contenuto. False, with a message naming
    // the entry, when it is beyond the bounds or damaged.
    bool Leggi(qint64 indice, QByteArray &contenuto, QString &errore);

private:
    QByteArray dati_;
    zip *zip_ = nullptr;
    qint64 letti_ = 0;
};

// A zip archive built in memory. Entries are deflated (quickly: workbooks
// are opened far more often than they are written, and their XML packs
// well at any level) unless added as stored, and written in the order they
// were added.
class ZipInScrittura
{
public:
    ZipInScrittura();
    ~ZipInScrittura();

    // The deflate level of the entries added from now on.
    int livello = 1;
    ZipInScrittura(const ZipInScrittura &) = delete;
    ZipInScrittura &operator=(const ZipInScrittura &) = delete;

    // The entry's bytes are the pieces one after another; they must stay
    // unchanged until Chiudi.
    bool Aggiungi(const char *nome, const std::vector<QByteArray> &pezzi, bool comprimi = true);
    bool Aggiungi(const char *nome, const QByteArray &dati, bool comprimi = true)
    {
        return Aggiungi(nome, std::vector<QByteArray>{dati}, comprimi);
    }
    // Writes the archive; its bytes in uscita. False, with errore, when
    // libzip could not.
    bool Chiudi(QByteArray &uscita);
    const QString &Errore() const { return errore_; }

private:
    zip_source *sorgente_ = nullptr;
    zip *zip_ = nullptr;
    std::vector<std::vector<QByteArray>> tenuti_; // the entries' bytes, kept alive
    QString errore_;
};

} // namespace sorvelo
