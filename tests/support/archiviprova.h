#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace sorvelo::test {

// A record of the archive of the municipalities as the Ministry writes it:
// Valfiorita (TN, cadastral code M999), a place made up for the tests,
// established on 1 January 2026, which is also the day of its last change.
inline const QByteArray RecordValfiorita =
    "99999,\"2026-01-01\",\"9999-12-31\",\"022999\",\"M999\",\"VALFIORITA\",\"VALFIORITA\",\"\","
    "\"\",22,\"022\",\"04\",\"TN\",\"A\",\"TN\",\"\",\"2026-01-01\",\"\"\n";

// Writes the archive at origine with Valfiorita after its last record: the
// same archive, one place larger and with a newer data date. With taglio
// greater than zero, only that many bytes of it (a download cut short).
inline bool ScriviArchivioConValfiorita(const QString &origine, const QString &percorso,
                                        qsizetype taglio = 0)
{
    QFile sorgente(origine);
    QFile file(percorso);
    if (!sorgente.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
        return false;
    QByteArray contenuto = sorgente.readAll();
    if (!contenuto.endsWith('\n'))
        contenuto += '\n';
    contenuto += RecordValfiorita;
    if (taglio > 0)
        contenuto.truncate(taglio);
    return file.write(contenuto) == contenuto.size();
}

// The files the tests of the update give sorvelo-cf, written into cartella
// from the archive at origine: nuovo.csv (with Valfiorita), troncato.csv (the
// same cut short inside Valfiorita's record) and persone.csv (no archive at
// all, a list of persons).
inline bool ScriviArchiviProva(const QString &origine, const QString &cartella)
{
    const qsizetype dimensione = QFile(origine).size();
    QFile persone(cartella + QStringLiteral("/persone.csv"));
    return ScriviArchivioConValfiorita(origine, cartella + QStringLiteral("/nuovo.csv")) &&
           ScriviArchivioConValfiorita(origine, cartella + QStringLiteral("/troncato.csv"),
                                       dimensione + 40) &&
           persone.open(QIODevice::WriteOnly) &&
           persone.write("cognome,nome,data_nascita,sesso,luogo\nRossi,Mario,12/03/1985,M,Roma\n") >
               0;
}

} // namespace sorvelo::test
