/*
 * Groups the periods of the places by cadastral code in one array, then tests lines of bytes
 * against it. Aggiungi counts the periods of each code, Completa turns the counts into starting
 * offsets and places the periods, and Verifica only reads the result, so it must come after
 * Completa. A false from Verifica covers a refused code as well as a line it does not handle, and
 * may leave esito partly written. The tests mirror those of VerificaCodFis and have to change
 * together with them.
 */
#include "verificaveloce.h"

#include "calcoloveloce.h"
#include "tabellecodice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace sorvelo {

namespace {

constexpr int Codici = 26 * 1000;

// The index of a cadastral code in the table, or -1.
int indiceCodice(char lettera, const char *cifre)
{
    if (lettera < 'A' || lettera > 'Z')
        return -1;
    int numero = 0;
    for (int i = 0; i < 3; ++i) {
        if (cifre[i] < '0' || cifre[i] > '9')
            return -1;
        numero = numero * 10 + (cifre[i] - '0');
    }
    // For example 'B' and "234" give 1 * 1000 + 234 = 1234.
    return (lettera - 'A') * 1000 + numero;
}

// The blanks that trimming drops from an ASCII text.
bool spazio(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool lettera(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The digit an omocodia letter stands for, or -1.
constexpr std::array<signed char, 128> cifreOmocodia()
{
    std::array<signed char, 128> cifre{};
    cifre.fill(-1);
    const char lettere[] = "LMNPQRSTUV";
    for (int i = 0; i < 10; ++i)
        cifre[static_cast<unsigned char>(lettere[i])] = static_cast<signed char>(i);
    return cifre;
}
// 128 entries are enough because Verifica turns away bytes above 0x7F before looking here.
constexpr auto CifreOmocodia = cifreOmocodia();

// The same positions as PosizioniCifre in verificacodice.cpp, counted from 0; the two must agree.
constexpr bool PosizioneCifra[16] = {false, false, false, false, false, false, true, true,
                                     false, true,  true,  false, true,  true,  true, false};

char controllo(const char *codice)
{
    return CarattereControlloByte(codice);
}

} // namespace

VerificaVeloce::VerificaVeloce(const QList<Luogo> &luoghi, const QDate &oggi)
    : VerificaVeloce(oggi)
{
    Riserva(luoghi.size());
    for (const Luogo &luogo : luoghi)
        Aggiungi(luogo.codice, luogo.periodo);
    Completa();
}

// m_inizio has one slot more than there are codes, so that the last code has an end too.
// m_giornoOggi, m_giornoLimite and m_annoLimite are read from m_oggi and m_limite, which must
// therefore stay declared before them.
VerificaVeloce::VerificaVeloce(const QDate &oggi)
    : m_inizio(Codici + 1, 0)
    , m_oggi(oggi)
    , m_limite(oggi.addYears(-200))
    , m_giornoOggi(m_oggi.toJulianDay())
    , m_giornoLimite(m_limite.toJulianDay())
    , m_annoOggi(oggi.year())
    , m_annoLimite(m_limite.year())
{
}

void VerificaVeloce::Riserva(qsizetype luoghi)
{
    m_aggiunti.reserve(size_t(luoghi));
}

void VerificaVeloce::Aggiungi(QStringView c, const PeriodoValidita &periodo)
{
    int indice = -1;
    if (c.size() == 4 && c[0].unicode() <= 0x7F && c[1].unicode() <= 0x7F &&
        c[2].unicode() <= 0x7F && c[3].unicode() <= 0x7F) {
        const char cifre[3] = {char(c[1].unicode()), char(c[2].unicode()), char(c[3].unicode())};
        indice = indiceCodice(char(c[0].unicode()), cifre);
    }
    // Counted now, placed by Completa, keeping the order of the list within a
    // code.
    if (indice >= 0)
        ++m_inizio[size_t(indice) + 1];
    // Ignored codes are kept too, as the position in m_aggiunti becomes the place's number.
    m_aggiunti.emplace_back(indice, periodo);
}

void VerificaVeloce::Completa()
{
    // A running sum turns counts into starts: with two periods for code 0 and one for code 1, the
    // slots 0, 2, 1, 0 become 0, 2, 3, 3. A second call would add them up again.
    for (int i = 0; i < Codici; ++i)
        m_inizio[size_t(i) + 1] += m_inizio[size_t(i)];
    m_periodi.resize(m_inizio[Codici]);
    // A cursor for each code moves on as its periods are placed, while m_inizio keeps the starts.
    std::vector<quint32> prossimo(m_inizio.begin(), m_inizio.end() - 1);
    for (size_t i = 0; i < m_aggiunti.size(); ++i) {
        const auto &[indice, p] = m_aggiunti[i];
        if (indice < 0)
            continue;
        // Extremes for open ends let Verifica use two plain comparisons.
        m_periodi[prossimo[size_t(indice)]++] = {
            p.dal.isValid() ? p.dal.toJulianDay() : std::numeric_limits<qint64>::min(),
            p.al.isValid() ? p.al.toJulianDay() : std::numeric_limits<qint64>::max(), qsizetype(i)};
    }
    m_aggiunti = {};
}

bool VerificaVeloce::Verifica(std::string_view riga, Esito &esito) const
{
    for (const char c : riga)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    size_t da = 0;
    size_t a = riga.size();
    while (da < a && spazio(riga[da]))
        ++da;
    while (a > da && spazio(riga[a - 1]))
        --a;
    if (a - da != 16)
        return false;

    char scritto[16];
    char *normale = esito.normalizzato;
    bool omocodico = false;
    for (int i = 0; i < 16; ++i) {
        char c = riga[da + size_t(i)];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        scritto[i] = c;
        if (PosizioneCifra[i]) {
            if (c >= '0' && c <= '9')
                normale[i] = c;
            else if (CifreOmocodia[static_cast<unsigned char>(c)] >= 0) {
                normale[i] = static_cast<char>('0' + CifreOmocodia[static_cast<unsigned char>(c)]);
                omocodico = true;
            } else
                return false;
        } else {
            if (!lettera(c))
                return false;
            normale[i] = c;
        }
    }
    if (controllo(scritto) != scritto[15])
        return false;
    // Without omocodia letters the normal form is the code as written, its
    // check character too.
    normale[15] = omocodico ? controllo(normale) : scritto[15];

    // normale[8] is already known to be a letter, so strchr cannot match the closing NUL.
    const char *mese = std::strchr(MesiLettere, normale[8]);
    if (!mese)
        return false;
    const int numeroMese = static_cast<int>(mese - MesiLettere) + 1;
    const int anno2 = (normale[6] - '0') * 10 + (normale[7] - '0');
    int giorno = (normale[9] - '0') * 10 + (normale[10] - '0');
    const bool femmina = giorno > 40;
    if (femmina)
        giorno -= 40;
    if (giorno < 1 || giorno > GiorniMassimiMese(numeroMese, anno2))
        return false;
    esito.sesso = femmina ? 'F' : 'M';

    // Never -1: the loop above has left a letter at 11 and digits at 12 to 14.
    const int indice = indiceCodice(normale[11], normale + 12);
    // Pointer arithmetic, since a code without periods may start at the very end of m_periodi,
    // where there is no element to index.
    const Periodo *primo = m_periodi.data() + m_inizio[size_t(indice)];
    const Periodo *ultimo = m_periodi.data() + m_inizio[size_t(indice) + 1];
    if (primo == ultimo)
        return false;

    // From the latest year ending in these digits, a century at a time, as long
    // as the date lies within two centuries before today.
    for (int anno = m_annoOggi - (m_annoOggi % 100 - anno2 + 100) % 100;; anno -= 100) {
        // With today in 2026 and digits 30 the tries are 1930 and 1830; 1730 lies before 1826 and
        // ends the loop.
        if (anno < m_annoLimite)
            break;
        // The day by arithmetic, as QDate would place it, without building one
        // for each try.
        if (giorno > GiorniDelMese(numeroMese, anno))
            continue;
        const qint64 giuliano = GiornoGiuliano(anno, numeroMese, giorno);
        if (giuliano > m_giornoOggi || giuliano < m_giornoLimite)
            continue;
        // In list order, so where periods overlap the earlier place wins.
        for (const Periodo *p = primo; p != ultimo; ++p) {
            if (p->dal <= giuliano && giuliano <= p->al) {
                esito.dataNascita = QDate::fromJulianDay(giuliano);
                esito.anno = anno;
                esito.mese = numeroMese;
                esito.giorno = giorno;
                esito.luogo = p->luogo;
                return true;
            }
        }
    }
    return false;
}

} // namespace sorvelo
