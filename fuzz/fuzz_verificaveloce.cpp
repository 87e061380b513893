// VerificaVeloce against VerificaCodFis on any line, over a catalogue where
// every cadastral code of a letter and three digits has one to three periods
// drawn from its digits, some of them overlapping.
//
// Input: the line, as bytes; after a line break, today's date (ISO).
// When the fast path decides, the reference finds the code valid with the same
// normal form, sex, date and place, the place being the first in the list
// whose period holds the date; and a valid code on an ASCII line is never left
// to the reference.

#include "ingressofuzz.h"
#include "verificacodice.h"
#include "verificaveloce.h"

#include <QHash>

#include <optional>
#include <string_view>

using namespace sorvelo;

namespace {

QList<VerificaVeloce::Luogo> costruisciLuoghi()
{
    QList<VerificaVeloce::Luogo> luoghi;
    for (char lettera = 'A'; lettera <= 'Z'; ++lettera) {
        for (int numero = 0; numero < 1000; ++numero) {
            const QString codice =
                QLatin1Char(lettera) + QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
            if (numero % 11 == 10)
                continue; // unknown to the catalogue
            if (numero % 7 == 0) {
                luoghi.append({codice, {{}, {}}});
                continue;
            }
            luoghi.append({codice,
                           {QDate(1861 + numero % 100, 1, 1),
                            numero % 3 ? QDate(1950 + numero % 80, 6, 30) : QDate()}});
            if (numero % 5 == 0)
                luoghi.append({codice, {QDate(2000 + numero % 30, 3, 1), {}}});
            if (numero % 4 == 0)
                luoghi.append({codice, {QDate(1900 + numero % 90, 1, 1), QDate(2010, 1, 1)}});
        }
    }
    // A few codes that are not codes: the fast path must ignore them.
    luoghi.append({QStringLiteral("a123"), {{}, {}}});
    luoghi.append({QStringLiteral("Z12"), {{}, {}}});
    luoghi.append({QStringLiteral("Ä123"), {{}, {}}});
    return luoghi;
}

const QList<VerificaVeloce::Luogo> &Luoghi()
{
    static const QList<VerificaVeloce::Luogo> luoghi = costruisciLuoghi();
    return luoghi;
}

// The positions in Luoghi() of each code.
const QHash<QString, QList<qsizetype>> &Posizioni()
{
    static const QHash<QString, QList<qsizetype>> posizioni = [] {
        QHash<QString, QList<qsizetype>> p;
        for (qsizetype i = 0; i < Luoghi().size(); ++i)
            p[Luoghi()[i].codice].append(i);
        return p;
    }();
    return posizioni;
}

class LuoghiLista : public ValiditaLuoghi
{
public:
    QList<PeriodoValidita> Periodi(QStringView codice) const override
    {
        QList<PeriodoValidita> periodi;
        for (const qsizetype i : Posizioni().value(codice.toString()))
            periodi.append(Luoghi()[i].periodo);
        return periodi;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    const std::string_view ingresso(reinterpret_cast<const char *>(dati), dimensione);
    const size_t a = ingresso.find('\n');
    const std::string_view riga = ingresso.substr(0, a);
    QDate oggi;
    if (a != std::string_view::npos)
        oggi = QDate::fromString(QString::fromUtf8(ingresso.substr(a + 1)), Qt::ISODate);
    if (!oggi.isValid() || oggi.year() < 1900 || oggi.year() > 2200)
        oggi = QDate(2026, 12, 15);

    static QDate oggiVeloce;
    static std::optional<VerificaVeloce> veloce;
    if (!veloce || oggiVeloce != oggi) {
        veloce.emplace(Luoghi(), oggi);
        oggiVeloce = oggi;
    }

    const QString testo = QString::fromUtf8(riga.data(), qsizetype(riga.size()));
    const EsitoVerifica atteso = VerificaCodFis(testo, LuoghiLista(), oggi);
    VerificaVeloce::Esito esito;
    const bool deciso = veloce->Verifica(riga, esito);
    const QString dettaglio = testo + u' ' + oggi.toString(Qt::ISODate) + QStringLiteral(" -> ") +
                              atteso.motivo + u' ' + atteso.normalizzato;

    bool ascii = true;
    for (const char c : riga)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!deciso) {
        VERIFICA(!(atteso.valido && ascii), dettaglio);
        return 0;
    }
    VERIFICA(atteso.valido, dettaglio);
    VERIFICA(QLatin1String(esito.normalizzato, 16) == atteso.normalizzato, dettaglio);
    VERIFICA(QLatin1Char(esito.sesso) == atteso.sesso, dettaglio);
    VERIFICA(esito.dataNascita == atteso.dataNascita, dettaglio);
    VERIFICA(QDate(esito.anno, esito.mese, esito.giorno) == atteso.dataNascita, dettaglio);
    qsizetype primo = -1;
    for (const qsizetype i : Posizioni().value(atteso.codiceCatastale))
        if (primo < 0 && Luoghi()[i].periodo.Contiene(atteso.dataNascita))
            primo = i;
    VERIFICA(esito.luogo == primo, dettaglio);
    return 0;
}
