#include "comandi.h"

#include "indiceluoghi.h"
#include "lavoroablocchi.h"
#include "motore.h"
#include "opzioni.h"
#include "orologio.h"
#include "programmacf.h"
#include "rigaverifica.h"

#include <QIODevice>

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace sorvelo {

namespace {

// The places as the verification of codes needs them, read from the
// catalogue once and kept compactly: for each cadastral code its periods, in
// catalogue order, and for each place its name and province ready to write.
class LuoghiVerifica
{
public:
    // A period of a place, with where its texts are: all that the
    // verification of a line reads, in one place in memory.
    struct Periodo
    {
        qint64 dal; // Julian days, open ends as the extremes
        qint64 al;
        quint32 testo;           // the place's name, then its province, in testi_ from here
        quint16 nome, provincia; // their lengths
    };

    LuoghiVerifica()
    {
        // Room for the places of the usual catalogue asked for at once: grown
        // step by step, the tables would touch about twice the memory they
        // keep. Room not used is never touched; more places grow as usual.
        constexpr size_t Attesi = 12000;
        voci_.reserve(Attesi);
        testi_.reserve(Attesi * 16);
    }

    void Aggiungi(const Comune &c)
    {
        inOrdine_ = inOrdine_ && (voci_.empty() || !PrimaNellIndice(c, ultimo_));
        ultimo_ = c;
        Voce voce;
        voce.indice = Indice(c.codice);
        voce.dal = c.dal.isValid() ? c.dal.toJulianDay() : std::numeric_limits<qint64>::min();
        voce.al = c.al.isValid() ? c.al.toJulianDay() : std::numeric_limits<qint64>::max();
        voce.testo = quint32(testi_.size());
        // A name or province too long to count is cut: no catalogue has one.
        const QByteArray nome = c.nome.toUtf8().left(std::numeric_limits<quint16>::max());
        const QByteArray provincia = c.provincia.toUtf8().left(std::numeric_limits<quint16>::max());
        testi_.append(nome.constData(), size_t(nome.size()));
        testi_.append(provincia.constData(), size_t(provincia.size()));
        voce.nome = quint16(nome.size());
        voce.provincia = quint16(provincia.size());
        voci_.push_back(voce);
    }

    // Once every place is in.
    void Completa()
    {
        ultimo_ = {};
        std::vector<quint32> ordine(voci_.size());
        for (quint32 i = 0; i < ordine.size(); ++i)
            ordine[i] = i;
        if (!inOrdine_) {
            // The catalogue's order, which the look-up by code follows: the
            // first place of a code valid on the day is the one chosen.
            // Rare enough that the names are read back for it.
            std::stable_sort(ordine.begin(), ordine.end(), [this](quint32 a, quint32 b) {
                const auto nome = [this](quint32 i) {
                    const Voce &v = voci_[i];
                    return QString::fromUtf8(testi_.data() + v.testo, v.nome);
                };
                return NomePrimaNellIndice(nome(a), nome(b));
            });
        }
        // Counted, then placed code by code, each code's in that order.
        inizio_.assign(Codici + 1, 0);
        for (const Voce &v : voci_)
            if (v.indice >= 0)
                ++inizio_[size_t(v.indice) + 1];
        for (size_t i = 0; i < Codici; ++i)
            inizio_[i + 1] += inizio_[i];
        periodi_.resize(inizio_[Codici]);
        std::vector<quint32> prossimo(inizio_.begin(), inizio_.end() - 1);
        for (const quint32 i : ordine) {
            const Voce &v = voci_[i];
            if (v.indice >= 0)
                periodi_[prossimo[size_t(v.indice)]++] = {v.dal, v.al, v.testo, v.nome,
                                                          v.provincia};
        }
    }

    // The periods of a code as the verification reads it (a capital letter
    // and three digits).
    std::span<const Periodo> Periodi(std::string_view codice) const
    {
        const int i = Indice(codice);
        if (i < 0)
            return {};
        return {periodi_.data() + inizio_[size_t(i)], periodi_.data() + inizio_[size_t(i) + 1]};
    }

    // The name and the province of the place a period is of.
    std::string_view Nome(const Periodo &p) const { return {testi_.data() + p.testo, p.nome}; }
    std::string_view Provincia(const Periodo &p) const
    {
        return {testi_.data() + p.testo + p.nome, p.provincia};
    }

private:
    static constexpr size_t Codici = 26 * 1000;

    // The position of a cadastral code in the table, or -1 for one that is
    // not a capital letter and three digits: no code could name it.
    static int Indice(std::string_view codice)
    {
        if (codice.size() != 4 || codice[0] < 'A' || codice[0] > 'Z')
            return -1;
        int numero = 0;
        for (int i = 1; i < 4; ++i) {
            if (codice[i] < '0' || codice[i] > '9')
                return -1;
            numero = numero * 10 + (codice[i] - '0');
        }
        return (codice[0] - 'A') * 1000 + numero;
    }
    static int Indice(const QString &codice)
    {
        char ascii[4];
        if (codice.size() != 4)
            return -1;
        for (int i = 0; i < 4; ++i) {
            if (codice[i].unicode() > 0x7F)
                return -1;
            ascii[i] = static_cast<char>(codice[i].unicode());
        }
        return Indice(std::string_view(ascii, 4));
    }

    struct Voce
    {
        int indice; // of its cadastral code, -1 for none
        qint64 dal, al;
        quint32 testo; // name, then province, in testi_ from here
        quint16 nome, provincia;
    };

    std::vector<Voce> voci_;
    std::string testi_;
    Comune ultimo_; // the place added last
    bool inOrdine_ = true;
    // The periods of code i are periodi_[inizio_[i]] to periodi_[inizio_[i + 1]].
    std::vector<quint32> inizio_;
    std::vector<Periodo> periodi_;
};

// Verifies one code and writes its line; true when the code is valid. A
// line of blanks only is no code where soloCodici: it gets no line.
bool Verifica(std::string &uscita, std::string_view riga, const LuoghiVerifica &luoghi,
              const motore::Giorno &oggi, bool comeJson, bool soloCodici = false)
{
    using namespace motore;
    CodiceLetto letto = LeggiCodice(riga);
    if (soloCodici && letto.caratteri == 0)
        return true;
    const LuoghiVerifica::Periodo *trovato = nullptr;
    if (letto.Superato(Difetto::Giorno)) {
        const auto periodi = luoghi.Periodi(letto.Luogo());
        CercaNascita(letto, oggi, !periodi.empty(), [&](const Giorno &g) {
            const qint64 giorno = Giuliano(g);
            for (const auto &p : periodi) {
                if (p.dal <= giorno && giorno <= p.al) {
                    trovato = &p;
                    return true;
                }
            }
            return false;
        });
    }
    if (trovato)
        RigaVerifica(uscita, riga, letto, luoghi.Nome(*trovato), luoghi.Provincia(*trovato),
                     comeJson);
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
    const LuoghiVerifica &luoghi;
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
                Verifica(blocco.uscita, riga, luoghi, oggi, comeJson, true) && blocco.tuttiValidi;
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
    LuoghiVerifica luoghi;
    if (!LeggiCatalogo(
            ambiente, *argomenti, [&luoghi](Comune &&c) { luoghi.Aggiungi(c); }, stato))
        return stato;
    luoghi.Completa();

    bool tuttiValidi = true;
    const QStringList posizionali = argomenti->posizionali;
    if (!posizionali.isEmpty() && !(posizionali.size() == 1 && posizionali[0] == u"-")) {
        std::string uscita;
        for (const QString &codice : posizionali)
            tuttiValidi =
                Verifica(uscita, codice.toStdString(), luoghi, oggi, comeJson) && tuttiValidi;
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
            return Corsia{luoghi, oggi, comeJson};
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
