/*
 * Turns municipality rows into the SQLite catalogue, and reads and writes the same rows as a plain
 * CSV. Rows come from LeggiCsv or, through DaArchivio, from the archive's periods; Ordina sorts
 * them and Scrivi stores them in the order given, so sorting has to come first. Scrivi has
 * ScriviTabella fill a database in a temporary folder and lets Sostituisci copy it over the
 * destination only if that succeeded. Column names, their order and the length limits come from
 * schemacatalogo.h, which ties the CSV, the table and the checks together. Failures are returned
 * as false with a text in errore.
 */
#include "costruttorecatalogo.h"

#include "chiavenome.h"

#include "schemacatalogo.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QVariantList>

namespace sorvelo {

namespace {

// Built from the table's own column names, so a column renamed in the schema changes the header
// that LeggiCsv demands and ScriviCsv writes.
QByteArray IntestazioneCsv()
{
    QByteArrayList nomi;
    for (std::size_t i = 0; i < schema::ColonneCsv; ++i)
        nomi << QByteArray(schema::Colonne[i].nome.data(), schema::Colonne[i].nome.size());
    return nomi.join(',');
}

constexpr qsizetype NumeroCampi = qsizetype(schema::ColonneCsv);

// The archive's rows are written for the place box the catalogue fills.
static_assert(ArchivioComuni::LunghezzaMassimaNome == schema::LunghezzaMassimaNome);

// A validity day: empty, or a date that exists written yyyy-mm-dd.
bool DataValida(const QString &testo)
{
    return testo.isEmpty() || schema::GiornoIso(testo);
}

// The row's values in the order of the table's columns; an open day is NULL.
QVariantList Valori(const RigaComune &riga)
{
    // A QVariant that has a type but no value is bound as SQL NULL, while an empty string would be
    // stored as a text of length zero.
    const auto testoONullo = [](const QString &testo) {
        return testo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(testo);
    };
    // ScriviTabella binds these by position, so they must follow schema::Colonne exactly. The
    // shorter layout uses the leading values and ignores the rest.
    return {riga.descr,
            riga.prov,
            riga.cod,
            testoONullo(riga.dal),
            testoONullo(riga.al),
            testoONullo(riga.altro),
            riga.seconda ? QVariant(1) : QVariant(QMetaType::fromType<int>())};
}

// Replaces the file at percorso with a copy of nuovo, atomically: QSaveFile
// writes beside it and renames over it (on Windows too, where a plain rename
// refuses a file that exists).
bool Sostituisci(const QString &nuovo, const QString &percorso, QString &errore)
{
    QFile sorgente(nuovo);
    if (!sorgente.open(QIODevice::ReadOnly)) {
        errore = sorgente.errorString();
        return false;
    }
    QSaveFile destinazione(percorso);
    if (!destinazione.open(QIODevice::WriteOnly)) {
        errore = destinazione.errorString();
        return false;
    }
    // Copies in blocks of 1 MiB (1 << 20 bytes), so the catalogue is never held in memory whole.
    while (!sorgente.atEnd()) {
        const QByteArray blocco = sorgente.read(1 << 20);
        // An empty block alone does not tell the end of the file from a failed read; the error
        // state does. Without this check a truncated copy could be committed.
        if (blocco.isEmpty() && sorgente.error() != QFileDevice::NoError) {
            errore = sorgente.errorString();
            destinazione.cancelWriting();
            return false;
        }
        // QSaveFile remembers a failed write, so leaving the loop is enough: commit() below then
        // returns false and the old file stays.
        if (destinazione.write(blocco) != blocco.size())
            break;
    }
    if (!destinazione.commit()) {
        errore = destinazione.errorString();
        return false;
    }
    return true;
}

} // namespace

const QByteArray CostruttoreCatalogo::Intestazione = IntestazioneCsv();

bool CostruttoreCatalogo::LeggiCsv(const QByteArray &contenuto, QList<RigaComune> &righe,
                                   QString &errore)
{
    // Rows are appended as their lines pass, so after a failure righe holds those before the bad
    // line. Callers must look at the result before using them.
    righe.clear();
    QList<QByteArray> linee = contenuto.split('\n');
    // Only one empty piece is dropped: a further blank line at the end is refused below, as a line
    // of one field.
    if (linee.size() > 1 && linee.last().isEmpty())
        linee.removeLast(); // the newline that ends the last line
    for (qsizetype i = 0; i < linee.size(); ++i) {
        QByteArray linea = linee[i];
        // Splitting at LF leaves the CR of a CRLF line in place, where it would spoil the header
        // comparison and the last date.
        if (linea.endsWith('\r'))
            linea.chop(1);
        const QString numero = QStringLiteral("line %1: ").arg(i + 1);
        if (i == 0) {
            // Compared byte for byte, before any decoding: another order of columns, other
            // capitals or a byte order mark in front are all refused.
            if (linea != Intestazione) {
                errore = numero + QStringLiteral("the header must be ") +
                         QString::fromLatin1(Intestazione);
                return false;
            }
            continue;
        }
        // A new stateless decoder for each line, so a character cut off at the end of a line
        // counts as an error there and is not carried into the next.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // The decoding happens when the result becomes a QString, so hasError() says something
        // only after this line.
        const QString testo = utf8(linea);
        if (utf8.hasError()) {
            errore = numero + QStringLiteral("not valid UTF-8");
            return false;
        }
        const QStringList campi = testo.split(u',');
        // As there is no quoting, a comma inside a name shows up here as one field too many.
        if (campi.size() != NumeroCampi) {
            errore =
                numero +
                QStringLiteral("expected %1 fields, found %2").arg(NumeroCampi).arg(campi.size());
            return false;
        }
        if (campi[0].isEmpty()) {
            errore = numero + QStringLiteral("empty name");
            return false;
        }
        // size() counts UTF-16 units, not the bytes of the file: "è" takes two bytes in UTF-8 but
        // counts as one.
        if (campi[0].size() > schema::LunghezzaMassimaNome) {
            errore = numero + QStringLiteral("the name \"%1\" is longer than %2 characters")
                                  .arg(campi[0])
                                  .arg(schema::LunghezzaMassimaNome);
            return false;
        }
        if (campi[2].size() != schema::LunghezzaCodice) {
            errore = numero + QStringLiteral("the cadastral code \"%1\" is not %2 characters")
                                  .arg(campi[2])
                                  .arg(schema::LunghezzaCodice);
            return false;
        }
        for (const qsizetype i : {3, 4}) {
            if (!DataValida(campi[i])) {
                errore = numero + QStringLiteral("\"%1\" is not a yyyy-mm-dd date").arg(campi[i]);
                return false;
            }
        }
        // ISO dates compare as text.
        if (!campi[3].isEmpty() && !campi[4].isEmpty() && campi[4] < campi[3]) {
            errore =
                numero +
                QStringLiteral("valid until %1, before its first day %2").arg(campi[4], campi[3]);
            return false;
        }
        // altro and seconda keep their defaults, as the CSV has no column for them.
        righe.append({campi[0], campi[1], campi[2], campi[3], campi[4]});
    }
    if (linee.isEmpty() || linee.first().isEmpty()) {
        errore = QStringLiteral("line 1: the header must be ") + QString::fromLatin1(Intestazione);
        return false;
    }
    return true;
}

bool CostruttoreCatalogo::ScriviCsv(const QList<RigaComune> &righe, QByteArray &contenuto,
                                    QString &errore)
{
    QByteArray csv = Intestazione + '\n';
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const RigaComune &riga = righe[i];
        // The second name and its mark are not written. The two rows of Bolzano and Bozen would
        // therefore come back as two unrelated places with the same code, so a caller should drop
        // the rows marked seconda first.
        const QStringList valori{riga.descr, riga.prov, riga.cod, riga.dal, riga.al};
        for (const QString &valore : valori) {
            if (valore.contains(u',') || valore.contains(u'"') || valore.contains(u'\r') ||
                valore.contains(u'\n')) {
                errore = QStringLiteral("row %1: \"%2\" cannot be written without quotes")
                             .arg(i + 1)
                             .arg(valore);
                return false;
            }
        }
        csv += valori.join(u',').toUtf8() + '\n';
    }
    // Assigned only once every row has passed, so a refused row leaves the caller's contenuto as
    // it was.
    contenuto = csv;
    return true;
}

QList<RigaComune> CostruttoreCatalogo::DaArchivio(const QList<Comune> &periodi)
{
    // An invalid QDate stands for an open end. It becomes an empty text here and NULL in the
    // table, through Valori.
    const auto giorno = [](const QDate &data) {
        return data.isValid() ? data.toString(Qt::ISODate) : QString();
    };
    QList<RigaComune> righe;
    righe.reserve(periodi.size());
    for (const Comune &periodo : periodi) {
        righe.append({periodo.nome, periodo.provincia, periodo.codice, giorno(periodo.dal),
                      giorno(periodo.al), periodo.altroNome});
        // The second row mirrors the first: Bolzano with altro Bozen is followed by Bozen with
        // altro Bolzano and seconda true. Either name can then be found and leads to the other.
        if (!periodo.altroNome.isEmpty())
            righe.append({periodo.altroNome, periodo.provincia, periodo.codice, giorno(periodo.dal),
                          giorno(periodo.al), periodo.nome, true});
    }
    return righe;
}

namespace {

bool Esegui(QSqlQuery &query, const QString &sql, QString &errore)
{
    if (query.exec(sql))
        return true;
    errore = query.lastError().text();
    return false;
}

// Fills an empty database: table, rows, name index and, if the date is valid, the table of
// information. An error returns at once with no rollback, which is enough because Scrivi discards
// the whole file.
bool ScriviTabella(QSqlDatabase &db, const QList<RigaComune> &righe,
                   CostruttoreCatalogo::Struttura struttura, const QDate &dataDati, QString &errore)
{
    const std::size_t quante = struttura == CostruttoreCatalogo::Struttura::ConValidita
                                   ? schema::Colonne.size()
                                   : schema::ColonneSenzaValidita;
    QStringList colonne;
    QStringList segnaposti;
    for (std::size_t i = 0; i < quante; ++i) {
        colonne << schema::Colonne[i].nome + u' ' + schema::Colonne[i].tipo;
        segnaposti << QStringLiteral("?");
    }
    QSqlQuery query(db);
    if (!Esegui(query,
                QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(schema::Tabella, colonne.join(QStringLiteral(", "))),
                errore))
        return false;
    // One transaction for all the rows: otherwise SQLite would commit each INSERT by itself, with
    // a disk sync every time.
    if (!db.transaction()) {
        errore = db.lastError().text();
        return false;
    }
    if (!query.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                           .arg(schema::Tabella, segnaposti.join(QStringLiteral(", "))))) {
        errore = query.lastError().text();
        return false;
    }
    for (const RigaComune &riga : righe) {
        const QVariantList valori = Valori(riga);
        // Every placeholder is bound again for each row, so the statement prepared once carries
        // nothing over from the row before.
        for (std::size_t i = 0; i < quante; ++i)
            query.bindValue(static_cast<int>(i), valori[static_cast<qsizetype>(i)]);
        if (!query.exec()) {
            errore = query.lastError().text();
            return false;
        }
    }
    // The index is built once the rows are in: faster than keeping it up to
    // date.
    if (!Esegui(query,
                QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                    .arg(schema::IndiceNome, schema::Tabella, schema::ColonnaNome),
                errore))
        return false;
    // Without a valid date the information table is not created at all, so a reader has to cope
    // with its absence.
    if (dataDati.isValid()) {
        if (!Esegui(query,
                    QStringLiteral("CREATE TABLE %1 (CHIAVE TEXT PRIMARY KEY, VALORE TEXT)")
                        .arg(schema::TabellaInformazioni),
                    errore))
            return false;
        if (!query.prepare(
                QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(schema::TabellaInformazioni))) {
            errore = query.lastError().text();
            return false;
        }
        query.addBindValue(QString(schema::ChiaveDataDati));
        query.addBindValue(dataDati.toString(Qt::ISODate));
        if (!query.exec()) {
            errore = query.lastError().text();
            return false;
        }
    }
    if (!db.commit()) {
        errore = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool CostruttoreCatalogo::ScriviDaArchivio(const QString &percorso, const ArchivioComuni &archivio,
                                           QString &errore)
{
    QList<RigaComune> righe = DaArchivio(archivio.Righe());
    // Sorted after DaArchivio has added the second names, so that Bozen stands at its own place in
    // the order and not next to Bolzano.
    Ordina(righe);
    return Scrivi(percorso, righe, errore, Struttura::ConValidita, archivio.DataAggiornamento());
}

void CostruttoreCatalogo::Ordina(QList<RigaComune> &righe)
{
    // Each key is computed once and kept with the row's old index, rather than computed anew in
    // every comparison.
    std::vector<std::pair<QString, qsizetype>> chiavi;
    chiavi.reserve(size_t(righe.size()));
    for (qsizetype i = 0; i < righe.size(); ++i)
        chiavi.emplace_back(ChiaveOrdine(righe[i].descr), i);
    // Only the keys are compared, and a stable sort keeps equal ones as they came: keys b, a, a at
    // indexes 0, 1, 2 give the order 1, 2, 0.
    std::stable_sort(chiavi.begin(), chiavi.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<RigaComune> ordinate;
    ordinate.reserve(righe.size());
    for (const auto &[chiave, i] : chiavi)
        ordinate.append(righe[i]);
    righe = std::move(ordinate);
}

bool CostruttoreCatalogo::Scrivi(const QString &percorso, const QList<RigaComune> &righe,
                                 QString &errore, Struttura struttura, const QDate &dataDati)
{
    // Built in a folder of its own, then put in place in one step, so that
    // a failed build never leaves a catalogue that looks complete and a
    // program reading the old one sees it whole until the new one is.
    const QTemporaryDir cartella;
    if (!cartella.isValid()) {
        errore = cartella.errorString();
        return false;
    }
    const QString provvisorio = cartella.filePath(QStringLiteral("Comuni.mdb"));

    // A connection name of its own keeps this database apart from the default connection and from
    // others open in the program.
    const QString connessione = QStringLiteral("sorvelo-costruttore-") + percorso;
    bool riuscito = false;
    {
        // The inner block destroys db before removeDatabase() is called. Qt requires that no
        // QSqlDatabase or QSqlQuery still uses the connection by then; the query of ScriviTabella
        // is already gone too.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(provvisorio);
        if (!db.open())
            errore = db.lastError().text();
        else
            riuscito = ScriviTabella(db, righe, struttura, dataDati, errore);
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);
    // The copy is made only after a complete build and a closed database. It must happen before
    // the return ends, when cartella deletes the provisional file.
    return riuscito && Sostituisci(provvisorio, percorso, errore);
}

} // namespace sorvelo
