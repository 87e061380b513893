#pragma once

#include "costruttorecatalogo.h"
#include "schemacatalogo.h"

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

// Places with validity days, as the real catalogue holds them: "Abbadia"
// names valid at different times (Alpina and Sopra Adda ceased in 1928), a
// merger (Alano di Piave's last day is Setteville's first), a foreign state
// open at both ends, two "Castro" of which only one exists before 1975, and
// a last name valid throughout.
inline const QList<RigaComune> &RigheStoriche()
{
    static const QList<RigaComune> righe{
        {"Setteville", "BL", "M437", "2024-01-22", ""},
        {"Abbadia Sopra Adda", "CO", "A002", "1863-02-23", "1928-03-07"},
        {"Castro", "LE", "M261", "1975-05-28", ""},
        {"Abbadia Cerreto", "LO", "A004", "1861-03-17", ""},
        {"Alano di Piave", "BL", "A121", "1867-04-12", "2024-01-22"},
        {"Abbadia Alpina", "TO", "A003", "1864-04-01", "1928-12-06"},
        {"Francia", "EE", "Z110", "", ""},
        {"Castro", "BG", "C337", "1861-03-17", ""},
        {"Abbadia Lariana", "LC", "A005", "1928-03-06", ""},
        {"Zungri", "VV", "M204", "1861-03-17", ""},
    };
    return righe;
}

inline bool ScriviCatalogoProva(
    const QString &percorso, const QList<RigaComune> &righe = RigheProva(),
    CostruttoreCatalogo::Struttura struttura = CostruttoreCatalogo::Struttura::ConValidita)
{
    QString errore;
    return CostruttoreCatalogo::Scrivi(percorso, righe, errore, struttura);
}

// Runs statements on a file of its own connection (creating the file), for
// catalogues that the builder would never write.
// The catalogue's table as the builder creates it, or spoiled: with the
// validity columns or without (the earlier layout), and with another type
// for the name column; dopo follows the closing parenthesis (" WITHOUT ROWID").
inline QString CreaTabella(bool validita, const QString &tipoNome = {}, const QString &dopo = {})
{
    QStringList colonne;
    const std::size_t quante = validita ? schema::ColonneCsv : schema::ColonneSenzaValidita;
    for (std::size_t i = 0; i < quante; ++i) {
        const schema::Colonna &colonna = schema::Colonne[i];
        const QString tipo = i == 0 && !tipoNome.isEmpty() ? tipoNome : QString(colonna.tipo);
        colonne << colonna.nome + u' ' + tipo;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)%3")
        .arg(schema::Tabella, colonne.join(QStringLiteral(", ")), dopo);
}

// An index named as the seek's index, on the given column text (the name by
// default), with anything after it (a WHERE clause).
inline QString CreaIndiceNome(const QString &colonna = schema::ColonnaNome,
                              const QString &dopo = {})
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4")
        .arg(schema::IndiceNome, schema::Tabella, colonna, dopo);
}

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
