#include "costruttorecatalogo.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariantList>

namespace sorvelo {

const QByteArray CostruttoreCatalogo::Intestazione =
    QByteArrayLiteral("COMU_DESCR,COMU_PROV,COMU_COD");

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
        if (campi.size() != 3) {
            errore = numero + QStringLiteral("expected 3 fields, found %1").arg(campi.size());
            return false;
        }
        if (campi[0].isEmpty()) {
            errore = numero + QStringLiteral("empty name");
            return false;
        }
        if (campi[2].size() != 4) {
            errore = numero +
                     QStringLiteral("the cadastral code \"%1\" is not 4 characters").arg(campi[2]);
            return false;
        }
        righe.append({campi[0], campi[1], campi[2]});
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

bool ScriviTabella(QSqlDatabase &db, const QList<RigaComune> &righe, QString &errore)
{
    QSqlQuery query(db);
    if (!Esegui(query,
                QStringLiteral("CREATE TABLE Comuni (COMU_DESCR TEXT NOT NULL COLLATE NOCASE, "
                               "COMU_PROV TEXT, COMU_COD TEXT)"),
                errore))
        return false;
    if (!db.transaction()) {
        errore = db.lastError().text();
        return false;
    }
    if (!query.prepare(QStringLiteral("INSERT INTO Comuni VALUES (?, ?, ?)"))) {
        errore = query.lastError().text();
        return false;
    }
    for (const RigaComune &riga : righe) {
        query.bindValue(0, riga.descr);
        query.bindValue(1, riga.prov);
        query.bindValue(2, riga.cod);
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
                                 QString &errore)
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
            riuscito = ScriviTabella(db, righe, errore);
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
