/*
 * Computes a person's code from texts and explains how an existing code differs from a computed
 * one. Calcola checks the fields in a fixed order and stops at the first bad one, leaving its
 * reason in motivo; only a person who passes them all reaches CalcoloCodFis. ConfrontaCodice first
 * has the existing code verified, then compares its normalized form piece by piece with the
 * computed code.
 */
#include "calcolopersona.h"

#include "codicefiscale.h"
#include "motore.h"
#include "riconoscimentodata.h"

#include <QStringList>

namespace sorvelo {

namespace {

// Enough for the places of any list; beyond it the memory stays flat.
constexpr qsizetype LuoghiRicordati = 100000;

// Whether the text has a letter the code can be written with: one with none
// ("123", "--") would give XXX, the code of nobody.
bool HaLettere(const QString &testo)
{
    // Only the count that LettereDi returns matters; the letters it writes are discarded. Going
    // through toUcs4 keeps a character outside the basic plane whole instead of testing its two
    // surrogates.
    char lettere[2];
    for (const char32_t c : testo.toUcs4())
        if (motore::LettereDi(c, lettere) > 0)
            return true;
    return false;
}

} // namespace

CalcolatorePersone::CalcolatorePersone(const ElencoComuni &elenco, const QDate &oggi)
    : elenco_(elenco)
    , oggi_(oggi)
    , locale_(QLocale::Italian, QLocale::Italy)
{
}

EsitoPersona CalcolatorePersone::Calcola(const CampiPersona &campi)
{
    using motore::Rifila;
    using motore::Vista;
    EsitoPersona esito;
    // Blank fields are refused before HaLettere is asked, which would refuse them too, so that
    // they are reported as empty and not as lacking letters.
    if (Rifila(Vista(campi.cognome)).empty()) {
        esito.motivo = QStringLiteral("cognome vuoto");
        return esito;
    }
    if (Rifila(Vista(campi.nome)).empty()) {
        esito.motivo = QStringLiteral("nome vuoto");
        return esito;
    }
    if (!HaLettere(campi.cognome)) {
        esito.motivo = QStringLiteral("cognome senza lettere: %1").arg(Citato(campi.cognome));
        return esito;
    }
    if (!HaLettere(campi.nome)) {
        esito.motivo = QStringLiteral("nome senza lettere: %1").arg(Citato(campi.nome));
        return esito;
    }
    // Read without the bound of today, so that a birth after today gets a
    // reason of its own below; a two-digit year is read as of today.
    const std::optional<DataRiconosciuta> letta = LeggiData(campi.dataNascita, oggi_, locale_);
    if (!letta) {
        esito.motivo =
            Rifila(Vista(campi.dataNascita)).empty()
                ? QStringLiteral("data_nascita vuota")
                : QStringLiteral("data_nascita non valida: %1").arg(Citato(campi.dataNascita));
        return esito;
    }
    const QDate data = letta->data;
    esito.nascita = data;
    esito.annoDueCifre = letta->annoDueCifre;
    if (data > oggi_) {
        esito.motivo =
            QStringLiteral("data_nascita successiva a oggi: %1").arg(Citato(campi.dataNascita));
        return esito;
    }
    const motore::Sesso sesso = motore::LeggiSesso(Rifila(Vista(campi.sesso)));
    if (sesso == motore::Sesso::NonValido) {
        esito.motivo = QStringLiteral("sesso non valido: %1 (M o F)").arg(Citato(campi.sesso));
        return esito;
    }

    // The key is the place text exactly as written, so "Roma" and "ROMA" are two entries.
    // Candidates depend on the list and the text alone; province and date differ from person to
    // person and are applied afterwards by ScegliLuogo.
    auto trovati = candidati_.constFind(campi.luogo);
    if (trovati == candidati_.constEnd()) {
        if (candidati_.size() >= LuoghiRicordati)
            candidati_.clear();
        // The iterator is set anew from insert, because the clear above, or the insertion itself,
        // invalidates the one found before.
        trovati = candidati_.insert(campi.luogo, CandidatiLuogo(elenco_, campi.luogo));
    }
    const LuogoScelto luogo =
        ScegliLuogo(elenco_, *trovati, campi.luogo, campi.provincia, data, oggi_);
    if (!luogo.comune) {
        esito.motivo = luogo.motivo;
        return esito;
    }

    esito.luogo = luogo.comune;
    // The sex is passed on as a plain F or M, whatever spelling LeggiSesso accepted.
    esito.codice =
        CalcoloCodFis(campi.cognome, campi.nome, data,
                      sesso == motore::Sesso::Femminile ? QStringLiteral("F") : QStringLiteral("M"),
                      luogo.comune->codice);
    return esito;
}

QString ConfrontaCodice(const QString &esistente, const QString &calcolato,
                        const ValiditaLuoghi &luoghi, const QDate &oggi)
{
    if (motore::Rifila(motore::Vista(esistente)).empty())
        return QStringLiteral("codice_fiscale vuoto (calcolato %1)").arg(calcolato);
    const EsitoVerifica verifica = VerificaCodFis(esistente, luoghi, oggi);
    if (!verifica.valido)
        return QStringLiteral("codice_fiscale non valido: %1 (calcolato %2)")
            .arg(verifica.motivo, calcolato);
    // The comparison uses the normalized code, so that an omocode, which has letters in place of
    // some digits, can equal the computed one.
    const QString &normale = verifica.normalizzato;
    if (normale == calcolato)
        return QStringLiteral("corrisponde");

    QStringList diversi;
    if (normale.mid(0, 3) != calcolato.mid(0, 3))
        diversi << QStringLiteral("cognome");
    if (normale.mid(3, 3) != calcolato.mid(3, 3))
        diversi << QStringLiteral("nome");
    // Characters 9 and 10 hold the day of birth, with 40 added for a woman: 5 is a man and 45 a
    // woman born on the 5th.
    const int giorno = normale.mid(9, 2).toInt();
    const int giornoCalcolato = calcolato.mid(9, 2).toInt();
    // The remainder by 40 takes the sex out of the day: 45 and 5 both give 5, so that pair differs
    // only in "sesso" below. The largest value, 71, gives 31. Characters 6 to 8 are the year and
    // the month's letter.
    if (normale.mid(6, 3) != calcolato.mid(6, 3) || giorno % 40 != giornoCalcolato % 40)
        diversi << QStringLiteral("data_nascita");
    if ((giorno > 40) != (giornoCalcolato > 40))
        diversi << QStringLiteral("sesso");
    if (normale.mid(11, 4) != calcolato.mid(11, 4))
        diversi << QStringLiteral("luogo");
    return QStringLiteral("codice_fiscale diverso da quello calcolato %1 (%2)")
        .arg(calcolato, diversi.join(QStringLiteral(", ")));
}

} // namespace sorvelo
