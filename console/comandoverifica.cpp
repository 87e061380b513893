#include "comandi.h"

#include "elencocomuni.h"
#include "lavoroablocchi.h"
#include "motore.h"
#include "opzioni.h"
#include "orologio.h"
#include "programmacf.h"
#include "rigaverifica.h"

#include <QIODevice>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace sorvelo {

namespace {

// Verifies one code and writes its line; true when the code is valid. A
// line of blanks only is no code where soloCodici: it gets no line. The
// place is the first of the code, in the catalogue's order, valid on the day
// of birth.
bool Verifica(std::string &uscita, std::string_view riga, const ElencoComuni &elenco,
              const motore::Giorno &oggi, bool comeJson, bool soloCodici = false)
{
    using namespace motore;
    CodiceLetto letto = LeggiCodice(riga);
    if (soloCodici && letto.caratteri == 0)
        return true;
    const Comune *trovato = nullptr;
    if (letto.Superato(Difetto::Giorno)) {
        const auto posizioni = elenco.PosizioniPerCodice(letto.Luogo());
        CercaNascita(letto, oggi, !posizioni.empty(), [&](const Giorno &g) {
            const QDate giorno = QDate::fromJulianDay(Giuliano(g));
            for (const qsizetype i : posizioni) {
                if (elenco[i].ValidoIl(giorno)) {
                    trovato = &elenco[i];
                    return true;
                }
            }
            return false;
        });
    }
    if (trovato)
        RigaVerifica(uscita, riga, letto, trovato->nome, trovato->provincia, comeJson);
    else
        RigaVerifica(uscita, riga, letto, {}, {}, comeJson);
    return letto.Valido();
}

// A run of lines read from the input and the lines written for them.
struct Blocco
{
    std::string righe; // whole lines; the input's last may lack its line end
    std::string uscita;
    bool tuttiValidi = true;

    bool Vuoto() const { return righe.empty(); }
    void Svuota()
    {
        righe.clear();
        uscita.clear();
        tuttiValidi = true;
    }
};

// One of the two threads that verify blocks.
struct Corsia
{
    const ElencoComuni &elenco;
    motore::Giorno oggi;
    bool comeJson;

    void Calcola(Blocco &blocco) const
    {
        std::string_view resto = blocco.righe;
        while (!resto.empty()) {
            const size_t a = std::min(resto.find('\n'), resto.size());
            std::string_view riga = resto.substr(0, a);
            resto.remove_prefix(std::min(a + 1, resto.size()));
            if (!riga.empty() && riga.back() == '\r')
                riga.remove_suffix(1);
            blocco.tuttiValidi =
                Verifica(blocco.uscita, riga, elenco, oggi, comeJson, true) && blocco.tuttiValidi;
        }
    }
};

} // namespace

int ComandoVerifica(const QStringList &parametri, AmbienteCf &ambiente)
{
    QString problema;
    const auto argomenti = DividiArgomenti(parametri, {"--catalogo"}, {"--json"}, problema);
    if (!argomenti)
        return Errore(ambiente, problema);
    const bool comeJson = argomenti->interruttori.contains(QStringLiteral("--json"));
    const motore::Giorno oggi = motore::DaData(ambiente.orologio.Oggi());
    int stato = 0;
    const std::optional<ElencoComuni> elenco = CaricaCatalogo(ambiente, *argomenti, stato);
    if (!elenco)
        return stato;

    bool tuttiValidi = true;
    const QStringList posizionali = argomenti->posizionali;
    if (!posizionali.isEmpty() && !(posizionali.size() == 1 && posizionali[0] == u"-")) {
        std::string uscita;
        for (const QString &codice : posizionali)
            tuttiValidi =
                Verifica(uscita, codice.toStdString(), *elenco, oggi, comeJson) && tuttiValidi;
        ambiente.uscita.write(uscita.data(), qint64(uscita.size()));
        return tuttiValidi ? 0 : 1;
    }

    // One code a line, read in blocks of whole lines, which two threads
    // verify. Blocks of this much input: about four times as much output
    // each, and four blocks in memory at a time.
    constexpr qint64 Lettura = 1 << 16;
    std::string seguito; // read after the last line end of a block
    QString erroreLettura;
    LavoroABlocchi<Blocco>(
        [&](Blocco &blocco) {
            // Copied, not swapped: each block keeps the memory it had, so
            // that reading never waits for fresh pages.
            RiservaBlocco(blocco.righe, seguito.size() + size_t(Lettura));
            blocco.righe.assign(seguito);
            for (;;) {
                const size_t prima = blocco.righe.size();
                blocco.righe.resize(prima + size_t(Lettura));
                const qint64 letti = ambiente.ingresso.read(blocco.righe.data() + prima, Lettura);
                blocco.righe.resize(prima + size_t(qMax<qint64>(letti, 0)));
                if (letti < 0)
                    erroreLettura = ambiente.ingresso.errorString();
                if (letti <= 0)
                    return false;
                const size_t fine = blocco.righe.rfind('\n');
                if (fine != std::string::npos) {
                    seguito.assign(blocco.righe, fine + 1);
                    blocco.righe.resize(fine + 1);
                    // Room for its lines asked for at once (grown step by
                    // step, the output would touch twice the memory); room
                    // not used is never touched.
                    RiservaBlocco(blocco.uscita, 6 * blocco.righe.size());
                    return true;
                }
            }
        },
        [&] {
            return Corsia{*elenco, oggi, comeJson};
        },
        [&](const Blocco &blocco) {
            ambiente.uscita.write(blocco.uscita.data(), qint64(blocco.uscita.size()));
            tuttiValidi = blocco.tuttiValidi && tuttiValidi;
            return true;
        });
    if (!erroreLettura.isEmpty())
        return Errore(ambiente, QStringLiteral("lettura non riuscita: %1").arg(erroreLettura));
    return tuttiValidi ? 0 : 1;
}

} // namespace sorvelo
