#include "costruttorecatalogo.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariantList>

namespace sorvelo {

const QByteArray CostruttoreCatalogo::Intestazione =
    QByteArrayLiteral("COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL");

namespace {

constexpr qsizetype NumeroCampi = 5;

// A validity day: empty, or a date that exists written yyyy-mm-dd.
bool DataValida(const QString &testo)
{
    if (testo.isEmpty())
        return true;
    const QDate data = QDate::fromString(testo, QStringLiteral("yyyy-MM-dd"));
    return data.isValid() && data.toString(QStringLiteral("yyyy-MM-dd")) == testo;
}

} // namespace

bool CostruttoreCatalogo::LeggiCsv(const QByteArray &contenuto, QList<RigaComune> &righe,
                                   QString &errore)
{
    righe.clear();
    QList<QByteArray> linee = contenuto.split('\n');
    if (linee.size() > 1 && linee.last().isEmpty())
        linee.removeLast(); // the newline that ends the last line
    for (qsizetype i = 0; i < linee.size(); ++i) {
        QByteArray linea = linee[i];
        if (linea.endsWith('\r'))
            linea.chop(1);
        const QString numero = QStringLiteral("line %1: ").arg(i + 1);
        if (i == 0) {
            if (linea != Intestazione) {
                errore = numero + QStringLiteral("the header must be ") +
                         QString::fromLatin1(Intestazione);
                return false;
            }
            continue;
        }
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString testo = utf8(linea);
        if (utf8.hasError()) {
            errore = numero + QStringLiteral("not valid UTF-8");
            return false;
        }
        const QStringList campi = testo.split(u',');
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
        if (campi[0].size() > LunghezzaMassimaNome) {
            errore = numero + QStringLiteral("the name \"%1\" is longer than %2 characters")
                                  .arg(campi[0])
                                  .arg(LunghezzaMassimaNome);
            return false;
        }
        if (campi[2].size() != 4) {
            errore = numero +
                     QStringLiteral("the cadastral code \"%1\" is not 4 characters").arg(campi[2]);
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
        righe.append({campi[0], campi[1], campi[2], campi[3], campi[4]});
    }
    if (linee.isEmpty() || linee.first().isEmpty()) {
        errore = QStringLiteral("line 1: the header must be ") + QString::fromLatin1(Intestazione);
        return false;
    }
    return true;
}

namespace {

bool Esegui(QSqlQuery &query, const QString &sql, QString &errore)
{
    if (query.exec(sql))
        return true;
    errore = query.lastError().text();
    return false;
}

QVariant TestoONullo(const QString &testo)
{
    return testo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(testo);
}

bool ScriviTabella(QSqlDatabase &db, const QList<RigaComune> &righe,
                   CostruttoreCatalogo::Struttura struttura, QString &errore)
{
    const bool validita = struttura == CostruttoreCatalogo::Struttura::ConValidita;
    QSqlQuery query(db);
    if (!Esegui(query,
                QStringLiteral("CREATE TABLE Comuni (COMU_DESCR TEXT NOT NULL COLLATE NOCASE, "
                               "COMU_PROV TEXT, COMU_COD TEXT%1)")
                    .arg(validita ? QStringLiteral(", COMU_DAL TEXT, COMU_AL TEXT") : QString()),
                errore))
        return false;
    if (!db.transaction()) {
        errore = db.lastError().text();
        return false;
    }
    if (!query.prepare(validita ? QStringLiteral("INSERT INTO Comuni VALUES (?, ?, ?, ?, ?)")
                                : QStringLiteral("INSERT INTO Comuni VALUES (?, ?, ?)"))) {
        errore = query.lastError().text();
        return false;
    }
    for (const RigaComune &riga : righe) {
        query.bindValue(0, riga.descr);
        query.bindValue(1, riga.prov);
        query.bindValue(2, riga.cod);
        if (validita) {
            query.bindValue(3, TestoONullo(riga.dal));
            query.bindValue(4, TestoONullo(riga.al));
        }
        if (!query.exec()) {
            errore = query.lastError().text();
            return false;
        }
    }
    // The index is built once the rows are in: faster than keeping it up to date.
    if (!Esegui(query, QStringLiteral("CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR)"), errore))
        return false;
    if (!db.commit()) {
        errore = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool CostruttoreCatalogo::Scrivi(const QString &percorso, const QList<RigaComune> &righe,
                                 QString &errore, Struttura struttura)
{
    // Built under a temporary name and renamed at the end, so that a failed
    // build never leaves a catalogue that looks complete.
    const QString provvisorio = percorso + QStringLiteral(".nuovo");
    QFile::remove(provvisorio);
    QFile::remove(provvisorio + QStringLiteral("-journal"));

    const QString connessione = QStringLiteral("sorvelo-costruttore-") + percorso;
    bool riuscito = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(provvisorio);
        if (!db.open())
            errore = db.lastError().text();
        else
            riuscito = ScriviTabella(db, righe, struttura, errore);
        db.close();
    }
    QSqlDatabase::removeDatabase(connessione);

    if (riuscito) {
        QFile::remove(percorso);
        riuscito = QFile::rename(provvisorio, percorso);
        if (!riuscito)
            errore = QStringLiteral("cannot rename %1 to %2").arg(provvisorio, percorso);
    }
    if (!riuscito)
        QFile::remove(provvisorio);
    return riuscito;
}

} // namespace sorvelo
