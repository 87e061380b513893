#pragma once

#include "costruttorecatalogo.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace sorvelo::test {

// A dozen municipalities chosen to show faults: two "Castro" (walked by
// rowid), names that begin others ("Ro", "Roma", "Romagnano Sesia"; "Castro",
// "Castrocielo"), accents and an apostrophe, and clear first and last rows.
// Inserted out of order, so the rowid order is not the name order.
inline const QList<RigaComune> &RigheProva()
{
    static const QList<RigaComune> righe{
        {"Roma", "RM", "H501"},
        {"Castro", "BG", "C337"},
        {"Zungri", "VV", "M204"},
        {QString::fromUtf8("Agliè"), "TO", "A074"},
        {"Castro dei Volsci", "FR", "C338"},
        {"Castro", "LE", "M261"},
        {"Ro", "FE", "H360"},
        {"Abano Terme", "PD", "A001"},
        {QString::fromUtf8("Rosà"), "VI", "H556"},
        {"Acquaviva d'Isernia", "IS", "A051"},
        {"Romagnano Sesia", "NO", "H502"},
        {"Castrocielo", "FR", "C340"},
    };
    return righe;
}

// The same rows in catalogue order: name without ASCII case, then rowid.
inline QStringList NomiInOrdine()
{
    return {"Abano Terme",
            "Acquaviva d'Isernia",
            QString::fromUtf8("Agliè"),
            "Castro",
            "Castro",
            "Castro dei Volsci",
            "Castrocielo",
            "Ro",
            "Roma",
            "Romagnano Sesia",
            QString::fromUtf8("Rosà"),
            "Zungri"};
}

inline bool ScriviCatalogoProva(const QString &percorso,
                                const QList<RigaComune> &righe = RigheProva())
{
    QString errore;
    return CostruttoreCatalogo::Scrivi(percorso, righe, errore);
}

// Runs statements on a file of its own connection (creating the file), for
// catalogues that the builder would never write.
inline bool EseguiSql(const QString &percorso, const QStringList &istruzioni)
{
    const QString nome = QStringLiteral("prova-sql");
    bool riuscito = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        riuscito = db.open();
        QSqlQuery query(db);
        for (const QString &istruzione : istruzioni) {
            if (riuscito && !query.exec(istruzione)) {
                qWarning() << istruzione << query.lastError().text();
                riuscito = false;
            }
        }
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return riuscito;
}

} // namespace sorvelo::test
