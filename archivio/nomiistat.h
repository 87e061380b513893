#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class QIODevice;

namespace sorvelo {

// ISTAT's spelling of the municipalities' names by ISTAT code, from its lists
// of 2020 and 2024 (data/nomi_istat.csv: CODISTAT,ELENCO,NOME; ELENCO 2020 or
// 2024). A name in two languages is written "Bolzano/Bozen", the Italian
// first.
class NomiIstat
{
public:
    struct Voce
    {
        QString codice; // the ISTAT code, six digits
        int elenco = 0; // the list: 2020 or 2024
        QString nome;   // as the list writes it
    };

    // The lists compiled into the library, read once; none, with the
    // message in errore, when they cannot be read.
    static const NomiIstat *Incorporati(QString &errore);

    // Reads the CSV; false with a message naming the line, and no name, when
    // it is malformed.
    bool Leggi(QIODevice &file, QString &errore);

    // ISTAT's spelling of the name written in capitals, for the place of that
    // ISTAT code: the name of the 2024 list, or else of the 2020 list, whose
    // capitals are maiuscole (of a name in two languages, its Italian part);
    // none where neither list has such a name for the code.
    std::optional<QString> Nome(QStringView codice, QStringView maiuscole) const;

    // ISTAT's spelling of the place's name in its second language, written in
    // capitals: the part after "/" of the name of the 2024 list (the one that
    // writes both), when its capitals are maiuscole.
    std::optional<QString> AltroNome(QStringView codice, QStringView maiuscole) const;

    // Every name of both lists, in the order of the file.
    const QList<Voce> &Voci() const { return voci_; }

private:
    struct Nomi
    {
        QString del2024;
        QString del2020;
    };

    QList<Voce> voci_;
    QHash<QString, Nomi> perCodice_;
};

} // namespace sorvelo
