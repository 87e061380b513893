/*
 * Decides whether a 16-character code holds by a chain of tests, each failure leaving through
 * rifiuto with the fields read so far. Two copies run side by side: scritto, upper-cased only,
 * carries the check letter test, while normale, with digits put back for omocodia letters,
 * supplies month, day, place and year. The periods obtained from luoghi then settle the century.
 * Nothing is kept between calls.
 */
#include "verificacodice.h"

#include "tabellecodice.h"

#include <cstring>

namespace sorvelo {

ValiditaLuoghi::~ValiditaLuoghi() = default;

namespace {

// The positions (from 0) that hold digits, and the letters that stand for the
// digits 0 to 9 in a re-issued code.
constexpr int PosizioniCifre[] = {6, 7, 9, 10, 12, 13, 14};
constexpr char LettereOmocodia[] = "LMNPQRSTUV";

bool lettera(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

bool cifra(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The digit an omocodia letter stands for, or -1.
int cifraOmocodia(char16_t c)
{
    // Characters outside A to Z must go first: the cast to char could turn U+014C into 'L', and
    // strchr would match a NUL with the end of the string.
    if (!lettera(c))
        return -1;
    const char *trovata = std::strchr(LettereOmocodia, static_cast<char>(c));
    return trovata ? static_cast<int>(trovata - LettereOmocodia) : -1;
}

bool posizioneCifra(int i)
{
    for (const int p : PosizioniCifre)
        if (p == i)
            return true;
    return false;
}

int dueCifre(const QString &testo, int da)
{
    return (testo[da].unicode() - u'0') * 10 + (testo[da + 1].unicode() - u'0');
}

EsitoVerifica rifiuto(EsitoVerifica esito, const QString &motivo)
{
    esito.valido = false;
    esito.motivo = motivo;
    return esito;
}

} // namespace

EsitoVerifica VerificaCodFis(QStringView codice, const ValiditaLuoghi &luoghi, const QDate &oggi)
{
    EsitoVerifica esito;

    const QStringView ripulito = codice.trimmed();
    if (ripulito.size() != 16)
        return rifiuto(
            esito, QStringLiteral("lunghezza di %1 caratteri invece di 16").arg(ripulito.size()));

    QString scritto(16, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i) {
        char16_t c = ripulito[i].unicode();
        // Only a to z are raised; a Unicode upper-casing would also turn the dotless i into a
        // valid I.
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        scritto[i] = QChar(c);
    }

    QString normale = scritto;
    for (int i = 0; i < 16; ++i) {
        const char16_t c = scritto[i].unicode();
        bool buono;
        if (posizioneCifra(i)) {
            const int omocodia = cifraOmocodia(c);
            buono = cifra(c) || omocodia >= 0;
            if (omocodia >= 0) {
                normale[i] = QLatin1Char(static_cast<char>('0' + omocodia));
                esito.omocodico = true;
            }
        } else {
            buono = lettera(c);
        }
        if (!buono)
            return rifiuto(esito,
                           QStringLiteral("carattere non valido in posizione %1").arg(i + 1));
    }

    const QChar controllo = CarattereControllo(scritto);
    if (scritto[15] != controllo)
        return rifiuto(esito,
                       QStringLiteral("carattere di controllo errato (atteso %1)").arg(controllo));
    // Digits put back can call for another check letter, so the normal form gets its own.
    normale[15] = CarattereControllo(normale);
    esito.normalizzato = normale;

    const char *lettereMese = std::strchr(MesiLettere, static_cast<char>(normale[8].unicode()));
    if (!lettereMese)
        return rifiuto(esito, QStringLiteral("mese non valido"));
    const int mese = static_cast<int>(lettereMese - MesiLettere) + 1;

    const int anno2 = dueCifre(normale, 6);
    int giorno = dueCifre(normale, 9);
    const bool femmina = giorno > 40;
    if (femmina)
        giorno -= 40;
    // The century is still unknown, so only the two year digits bound the day; isValid below drops
    // years such as 1900 for 29 February. A day of 45 has become 5 by now, while 40 stays 40 and
    // fails.
    if (giorno < 1 || giorno > GiorniMassimiMese(mese, anno2))
        return rifiuto(esito, QStringLiteral("giorno non valido"));
    esito.sesso = QLatin1Char(femmina ? 'F' : 'M');

    esito.codiceCatastale = normale.mid(11, 4);
    const QList<PeriodoValidita> periodi = luoghi.Periodi(esito.codiceCatastale);
    if (periodi.isEmpty())
        return rifiuto(esito, QStringLiteral("luogo sconosciuto"));

    // From the latest year ending in these digits, a century at a time, as long
    // as the date lies within two centuries before today.
    const QDate limite = oggi.addYears(-200);
    // Adding 100 keeps the remainder from going negative: with today in 2026, digits 30 give 2026
    // - 96 = 1930, and digits 26 give 2026 itself.
    for (int anno = oggi.year() - (oggi.year() % 100 - anno2 + 100) % 100;; anno -= 100) {
        if (anno < limite.year())
            break;
        const QDate data(anno, mese, giorno);
        // Skipped rather than refused, since a date still to come this year may fit a century
        // earlier.
        if (!data.isValid() || data > oggi || data < limite)
            continue;
        for (const PeriodoValidita &periodo : periodi) {
            if (periodo.Contiene(data)) {
                esito.dataNascita = data;
                esito.valido = true;
                return esito;
            }
        }
    }
    return rifiuto(esito, QStringLiteral("luogo non valido alla data di nascita"));
}

} // namespace sorvelo
