#include "codicefiscale.h"

#include "tabellecodice.h"

namespace sorvelo {

namespace {

enum class Classe { Vocale, Consonante, Altro };

// Classifies one character after upper-casing a to z; nothing but A to Z is a
// letter here, so upper-casing other characters could not change the result.
Classe classifica(QChar c, char &lettera)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        lettera = static_cast<char>(u - u'a' + 'A');
    else if (u >= u'A' && u <= u'Z')
        lettera = static_cast<char>(u);
    else
        return Classe::Altro;
    switch (lettera) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
        return Classe::Vocale;
    default:
        return Classe::Consonante;
    }
}

// The letters of a surname or name that its code is made of: the first
// consonants (up to four are kept, all are counted) and the first three vowels.
struct Lettere
{
    char consonanti[4];
    qsizetype nConsonanti = 0;
    char vocali[3];
    int nVocali = 0;
};

// Scans the text from its first character; with fermaATre the scan stops as
// soon as three consonants have been found.
Lettere raccogli(const QString &testo, bool fermaATre)
{
    Lettere l;
    for (const QChar c : testo) {
        char lettera;
        switch (classifica(c, lettera)) {
        case Classe::Vocale:
            if (l.nVocali < 3)
                l.vocali[l.nVocali++] = lettera;
            break;
        case Classe::Consonante:
            if (l.nConsonanti < 4)
                l.consonanti[l.nConsonanti] = lettera;
            ++l.nConsonanti;
            break;
        case Classe::Altro:
            break;
        }
        if (fermaATre && l.nConsonanti == 3)
            break;
    }
    return l;
}

// Three letters: the consonants found, then the vowels in their order, then
// "X" for what is still missing.
void aggiungiTre(QString &codice, const Lettere &l)
{
    int scritti = 0;
    for (int i = 0; i < l.nConsonanti && scritti < 3; ++i, ++scritti)
        codice += QLatin1Char(l.consonanti[i]);
    for (int i = 0; i < l.nVocali && scritti < 3; ++i, ++scritti)
        codice += QLatin1Char(l.vocali[i]);
    for (; scritti < 3; ++scritti)
        codice += QLatin1Char('X');
}

// Surname: the first three consonants; when there are fewer, the vowels in
// their order, then "X".
void aggiungiCodiceCognome(QString &codice, const QString &cognome)
{
    aggiungiTre(codice, raccogli(cognome, true));
}

// Name: with four or more consonants the 1st, 3rd and 4th; with exactly three,
// those three; with fewer, the consonants, then the vowels, then "X".
void aggiungiCodiceNome(QString &codice, const QString &nome)
{
    const Lettere l = raccogli(nome, false);
    if (l.nConsonanti >= 4) {
        codice += QLatin1Char(l.consonanti[0]);
        codice += QLatin1Char(l.consonanti[2]);
        codice += QLatin1Char(l.consonanti[3]);
        return;
    }
    aggiungiTre(codice, l);
}

void aggiungiDueCifre(QString &codice, int numero)
{
    codice += QLatin1Char(static_cast<char>('0' + numero / 10 % 10));
    codice += QLatin1Char(static_cast<char>('0' + numero % 10));
}

} // namespace

QString CalcoloCodFis(QString Cognome, QString Nome, const QDate &DataNascita, const QString &Sesso,
                      const QString &Provincia)
{
    // Without a calendar date there is no year, month or day to write.
    if (!DataNascita.isValid())
        return {};

    QString codice;
    codice.reserve(12 + Provincia.size());

    aggiungiCodiceCognome(codice, Cognome);
    aggiungiCodiceNome(codice, Nome);

    // The year written with at least four digits, cut to its last two.
    aggiungiDueCifre(codice, qAbs(DataNascita.year()) % 100);
    codice += QLatin1Char(MesiLettere[DataNascita.month() - 1]);
    const bool femmina = Sesso.size() == 1 && (Sesso[0] == u'F' || Sesso[0] == u'f');
    aggiungiDueCifre(codice, DataNascita.day() + (femmina ? 40 : 0));

    codice += Provincia;
    codice += CarattereControllo(codice);
    return codice;
}

} // namespace sorvelo
