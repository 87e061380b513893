/*
 * Loads ISTAT's name lists from CSV and finds in them the mixed-case spelling of a name written in
 * capitals. Incorporati runs Leggi once on the embedded resource and shares the result; Leggi
 * fills a list in file order and a hash by code. Nome and AltroNome then only look in the hash,
 * and return a spelling only if its capitals match the name asked for.
 */
#include "nomiistat.h"

#include "lettorecsv.h"

#include <QFile>

#include <algorithm>

namespace sorvelo {

namespace {

QString Testo(std::string_view valore)
{
    return QString::fromUtf8(valore.data(), qsizetype(valore.size()));
}

bool Codice(QStringView testo)
{
    return testo.size() == 6 &&
           std::all_of(testo.begin(), testo.end(), [](QChar c) { return c.isDigit(); });
}

// The Italian part of a name in two languages, or the whole name.
QStringView Italiano(const QString &nome)
{
    // The view points into nome, which must outlive it.
    const qsizetype barra = nome.indexOf(u'/');
    return barra < 0 ? QStringView(nome) : QStringView(nome).left(barra);
}

} // namespace

const NomiIstat *NomiIstat::Incorporati(QString &errore)
{
    struct Lettura
    {
        NomiIstat nomi;
        QString errore;
    };
    // The static's initialiser runs once, on the first call, so a failure is kept too and later
    // calls report it again without another read. The pointer returned stays good until the
    // program's static objects are destroyed.
    static const Lettura lettura = [] {
        Lettura letta;
        QFile file(QStringLiteral(":/archivio/nomi_istat.csv"));
        if (!file.open(QIODevice::ReadOnly))
            letta.errore = file.errorString();
        else
            letta.nomi.Leggi(file, letta.errore);
        if (!letta.errore.isEmpty())
            letta.errore =
                QStringLiteral("nomi_istat.csv compilato nel programma: ") + letta.errore;
        return letta;
    }();
    errore = lettura.errore;
    return lettura.errore.isEmpty() ? &lettura.nomi : nullptr;
}

bool NomiIstat::Leggi(QIODevice &file, QString &errore)
{
    // Old names go first and new ones gather in locals, moved in only at the end, so a failed read
    // leaves the object empty. A successful read doesn't touch errore: the caller passes it in
    // empty if it tests it afterwards, as Incorporati does.
    voci_.clear();
    perCodice_.clear();
    LettoreCsv lettore(file);
    RigaCsv riga;
    bool intestazione = true;
    QList<Voce> voci;
    QHash<QString, Nomi> perCodice;
    while (lettore.Leggi(riga)) {
        const QString dove = QStringLiteral("riga %1: ").arg(riga.riga);
        if (intestazione) {
            intestazione = false;
            if (riga.grezza != "CODISTAT,ELENCO,NOME") {
                errore = dove + QStringLiteral("l'intestazione deve essere CODISTAT,ELENCO,NOME");
                return false;
            }
            continue;
        }
        if (riga.campi.size() != 3) {
            errore = dove + QStringLiteral("%1 campi invece di 3").arg(riga.campi.size());
            return false;
        }
        // toInt gives 0 for text that is no number, which the check of the list's year then
        // refuses.
        Voce voce{Testo(riga.campi[0]), Testo(riga.campi[1]).toInt(), Testo(riga.campi[2])};
        if (!Codice(voce.codice) || (voce.elenco != 2020 && voce.elenco != 2024) ||
            voce.nome.isEmpty()) {
            errore =
                dove + QStringLiteral("non è un codice ISTAT, un elenco (2020 o 2024) e un nome");
            return false;
        }
        // A new code gets an entry with two empty names. Since empty names were refused above, a
        // name already filled means a duplicate.
        Nomi &nomi = perCodice[voce.codice];
        QString &nome = voce.elenco == 2024 ? nomi.del2024 : nomi.del2020;
        if (!nome.isEmpty()) {
            errore = dove + QStringLiteral("il codice %1 compare due volte nell'elenco del %2")
                                .arg(voce.codice)
                                .arg(voce.elenco);
            return false;
        }
        nome = voce.nome;
        voci.append(std::move(voce));
    }
    // The loop ends alike at the end of the file and on a reader's error. If intestazione is still
    // true, no row came at all.
    if (!lettore.Errore().isEmpty() || intestazione) {
        errore = lettore.Errore().isEmpty()
                     ? QStringLiteral("riga 1: l'intestazione deve essere CODISTAT,ELENCO,NOME")
                     : lettore.Errore();
        return false;
    }
    voci_ = std::move(voci);
    perCodice_ = std::move(perCodice);
    return true;
}

std::optional<QString> NomiIstat::Nome(QStringView codice, QStringView maiuscole) const
{
    const auto trovati = perCodice_.constFind(codice.toString());
    if (trovati == perCodice_.cend())
        return std::nullopt;
    // A code found in one list only has the other name empty, which must be skipped or it would
    // match empty capitals.
    for (const QString *nome : {&trovati->del2024, &trovati->del2020}) {
        const QStringView italiano = Italiano(*nome);
        if (!italiano.isEmpty() && italiano.toString().toUpper() == maiuscole)
            return italiano.toString();
    }
    return std::nullopt;
}

std::optional<QString> NomiIstat::AltroNome(QStringView codice, QStringView maiuscole) const
{
    const auto trovati = perCodice_.constFind(codice.toString());
    if (trovati == perCodice_.cend())
        return std::nullopt;
    const QString &nome = trovati->del2024;
    const qsizetype barra = nome.indexOf(u'/');
    if (barra < 0)
        return std::nullopt;
    // For "Bolzano/Bozen" barra is 7, and the text from 8 on is "Bozen".
    const QString altro = nome.mid(barra + 1);
    // Both upper-cased: the archive writes ß where the upper case has SS.
    if (altro.toUpper() != maiuscole.toString().toUpper())
        return std::nullopt;
    return altro;
}

} // namespace sorvelo
