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
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sorvelo {

namespace {

// The name and the province of the place of each period of the look-up by
// code, in UTF-8 as the lines write them, side by side in the order of that
// look-up: a line that found its period finds them beside it.
class TestiUtf8
{
public:
    explicit TestiUtf8(const ElencoComuni &elenco)
        : periodi_(elenco.PeriodiPerCodice())
    {
        // Room for the usual texts asked for at once.
        testi_.reserve(periodi_.size() * 16);
        voci_.reserve(periodi_.size());
        const Comune *prima = nullptr;
        for (const ElencoComuni::PeriodoLuogo &p : periodi_) {
            const Comune &luogo = elenco[p.posizione];
            // Periods of a code that keep its name and province keep its texts.
            if (prima && prima->NomeCompleto() == luogo.NomeCompleto() &&
                prima->provincia == luogo.provincia) {
                voci_.push_back(voci_.back());
                continue;
            }
            prima = &luogo;
            Voce voce;
            voce.inizio = quint32(testi_.size());
            AggiungiUtf8(luogo.NomeCompleto());
            voce.nome = quint16(testi_.size() - voce.inizio);
            AggiungiUtf8(luogo.provincia);
            voce.provincia = quint16(testi_.size() - voce.inizio - voce.nome);
            voci_.push_back(voce);
        }
    }

    // The name and then the province of the place of a period of the look-up.
    std::pair<std::string_view, std::string_view> Di(const ElencoComuni::PeriodoLuogo &p) const
    {
        const Voce &v = voci_[size_t(&p - periodi_.data())];
        return {{testi_.data() + v.inizio, v.nome},
                {testi_.data() + v.inizio + v.nome, v.provincia}};
    }

private:
    // A text added as UTF-8 without a string of its own: a few thousand of
    // them are made at every start. A lone surrogate becomes U+FFFD.
    void AggiungiUtf8(QStringView testo)
    {
        for (qsizetype i = 0; i < testo.size(); ++i) {
            char32_t c = testo[i].unicode();
            if (c < 0x80) {
                testi_ += char(c);
                continue;
            }
            if (QChar::isSurrogate(c)) {
                const bool coppia = QChar::isHighSurrogate(c) && i + 1 < testo.size() &&
                                    testo[i + 1].isLowSurrogate();
                c = coppia ? QChar::surrogateToUcs4(char16_t(c), testo[++i].unicode())
                           : char32_t(QChar::ReplacementCharacter);
            }
            if (c < 0x800) {
                testi_ += char(0xC0 | c >> 6);
            } else if (c < 0x10000) {
                testi_ += char(0xE0 | c >> 12);
                testi_ += char(0x80 | (c >> 6 & 0x3F));
            } else {
                testi_ += char(0xF0 | c >> 18);
                testi_ += char(0x80 | (c >> 12 & 0x3F));
                testi_ += char(0x80 | (c >> 6 & 0x3F));
            }
            testi_ += char(0x80 | (c & 0x3F));
        }
    }

    // Where a period's texts are in testi_: kept small, as a line reads
    // one at random.
    struct Voce
    {
        quint32 inizio;
        quint16 nome, provincia; // lengths: a name has 40 characters at most
    };

    std::span<const ElencoComuni::PeriodoLuogo> periodi_;
    std::string testi_;
    std::vector<Voce> voci_;
};

enum class Verificato { Nessuno, Valido, NonValido };

// Verifies one code and writes its line. A line of blanks only is no code
// where soloCodici: it gets no line. The place is the first of the code, in
// the catalogue's order, valid on the day of birth.
Verificato Verifica(std::string &uscita, std::string_view riga, const ElencoComuni &elenco,
                    const TestiUtf8 &testi, const motore::Giorno &oggi, bool comeJson,
                    bool soloCodici = false)
{
    using namespace motore;
    CodiceLetto letto = LeggiCodice(riga);
    if (soloCodici && letto.caratteri == 0)
        return Verificato::Nessuno;
    const ElencoComuni::PeriodoLuogo *trovato = nullptr;
    if (letto.Superato(Difetto::Giorno)) {
        const auto periodi = elenco.PeriodiPerCodice(letto.Luogo());
        CercaNascita(letto, oggi, !periodi.empty(), [&](const Giorno &g) {
            const QDate giorno = QDate::fromJulianDay(Giuliano(g));
            for (const ElencoComuni::PeriodoLuogo &p : periodi) {
                if (p.periodo.Contiene(giorno)) {
                    trovato = &p;
                    return true;
                }
            }
            return false;
        });
    }
    if (trovato) {
        const auto [nome, provincia] = testi.Di(*trovato);
        RigaVerifica(uscita, riga, letto, nome, provincia, comeJson);
    } else {
        RigaVerifica(uscita, riga, letto, {}, {}, comeJson);
    }
    return letto.Valido() ? Verificato::Valido : Verificato::NonValido;
}

// The codes of a run: how many, how many valid.
struct Conteggio
{
    qint64 codici = 0;
    qint64 validi = 0;

    void Conta(Verificato v)
    {
        codici += v != Verificato::Nessuno;
        validi += v == Verificato::Valido;
    }
    bool TuttiValidi() const { return validi == codici; }
};

// A run of lines read from the input and the lines written for them.
struct Blocco
{
    std::string righe; // whole lines; the input's last may lack its line end
    std::string uscita;
    Conteggio conteggio;

    bool Vuoto() const { return righe.empty(); }
    void Svuota()
    {
        righe.clear();
        uscita.clear();
        conteggio = {};
    }
};

// One of the two threads that verify blocks.
struct Corsia
{
    const ElencoComuni &elenco;
    const TestiUtf8 &testi;
    motore::Giorno oggi;
    bool comeJson;

    void Calcola(Blocco &blocco) const
    {
        // Kept here and written once: the block's memory is shared with the
        // other thread's, and a write at every line would make the two
        // threads take the same cache line from each other.
        Conteggio conteggio;
        std::string_view resto = blocco.righe;
        while (!resto.empty()) {
            const size_t a = std::min(resto.find('\n'), resto.size());
            std::string_view riga = resto.substr(0, a);
            resto.remove_prefix(std::min(a + 1, resto.size()));
            if (!riga.empty() && riga.back() == '\r')
                riga.remove_suffix(1);
            conteggio.Conta(Verifica(blocco.uscita, riga, elenco, testi, oggi, comeJson, true));
        }
        blocco.conteggio = conteggio;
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
    const TestiUtf8 testi(*elenco);

    Conteggio conteggio;
    // On a terminal, the run ends with how many codes were valid.
    const auto fine = [&] {
        if (ambiente.terminale && Svuota(ambiente.uscita))
            Scrivi(ambiente.errori, QStringLiteral("codici verificati: %1, validi: %2, non "
                                                   "validi: %3\n")
                                        .arg(conteggio.codici)
                                        .arg(conteggio.validi)
                                        .arg(conteggio.codici - conteggio.validi));
        return conteggio.TuttiValidi() ? Riuscito : ConMotivi;
    };
    const QStringList posizionali = argomenti->posizionali;
    if (!posizionali.isEmpty() && !(posizionali.size() == 1 && posizionali[0] == u"-")) {
        std::string uscita;
        for (const QString &codice : posizionali)
            conteggio.Conta(Verifica(uscita, codice.toStdString(), *elenco, testi, oggi, comeJson));
        Scrivi(ambiente.uscita, uscita);
        return fine();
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
            return Corsia{*elenco, testi, oggi, comeJson};
        },
        [&](const Blocco &blocco) {
            conteggio.codici += blocco.conteggio.codici;
            conteggio.validi += blocco.conteggio.validi;
            // A failed write ends the run: its error is reported at the end.
            // Each block goes out as it is done, for a reader at the other
            // end of a pipe.
            return Scrivi(ambiente.uscita, blocco.uscita) && Svuota(ambiente.uscita);
        });
    if (!erroreLettura.isEmpty())
        return Errore(ambiente,
                      QStringLiteral("lettura non riuscita: %1").arg(InItaliano(erroreLettura)));
    return fine();
}

} // namespace sorvelo
