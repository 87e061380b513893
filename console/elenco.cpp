#include "elenco.h"

#include "calcolopersona.h"
#include "elencocomuni.h"
#include "lavoroablocchi.h"
#include "lettorecsv.h"
#include "motore.h"
#include "sceltaluogo.h"
#include "scrittorecsv.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace sorvelo {

namespace {

enum Colonna { Cognome, Nome, DataNascita, Sesso, Luogo, Provincia, CodiceFiscale, Colonne };

constexpr std::array<const char *, Colonne> NomiColonne = {
    "cognome", "nome", "data_nascita", "sesso", "luogo", "provincia", "codice_fiscale"};
constexpr int Obbligatorie = Provincia; // the columns before provincia

QString testo(std::string_view valore)
{
    return QString::fromUtf8(valore.data(), qsizetype(valore.size()));
}

std::string_view vista(const QByteArray &testo)
{
    return {testo.constData(), size_t(testo.size())};
}

// The rows of a list that the full computation would compute, computed from
// their bytes: the common date forms, the sex as one letter, a place found
// through a cache keyed by the bytes of place and province. It declines every
// row that would get a reason, or that it cannot read quickly; those go to
// CalcolatorePersone, which gives them their reason or their code.
class CalcoloRapido
{
public:
    CalcoloRapido(const ElencoComuni &elenco, const QDate &oggi)
        : elenco_(elenco)
        , oggi_(oggi)
    {
        // Room for as many places as the catalogue holds, asked for at once:
        // grown step by step, the tables would touch about twice the memory
        // they keep. Room not used is never touched.
        const auto luoghi = size_t(elenco.Quanti());
        voci_.reserve(luoghi);
        candidati_.reserve(luoghi + luoghi / 4);
        chiavi_.reserve(luoghi * 24);
    }

    bool Calcola(std::string_view cognome, std::string_view nome, std::string_view dataNascita,
                 std::string_view sesso, std::string_view luogo, std::string_view provincia,
                 char (&codice)[16])
    {
        using namespace motore;
        if (Rifila(cognome).empty() || Rifila(nome).empty())
            return false;
        const std::optional<Giorno> data = DataInCifre(dataNascita, oggi_);
        if (!data)
            return false;
        const QDate nascita = QDate::fromJulianDay(Giuliano(*data));
        if (nascita > oggi_)
            return false;
        const motore::Sesso s = LeggiSesso(Rifila(sesso));
        if (s == motore::Sesso::NonValido)
            return false;

        // The place chosen as ScegliLuogo chooses it; the rows it would give
        // a reason decline here. A place that cannot be used has no
        // candidates.
        const Luogo &voce = trova(luogo, provincia);
        const Candidato *primo = candidati_.data() + voce.inizio;
        const qsizetype scelto = scelta::Scegli(
            voce.quanti, [&](qsizetype i) { return primo[i].periodo.Contiene(nascita); },
            [&](qsizetype i, qsizetype j) { return primo[i].provincia == primo[j].provincia; });
        if (scelto < 0)
            return false;
        ScriviCodice(cognome, nome, *data, s == motore::Sesso::Femminile, primo[scelto].codice,
                     codice);
        return true;
    }

private:
    // The tables below are kept small on purpose: a list names its places in
    // no order, so each row looks one up at random, and the look-up is as
    // fast as the tables stay in the core's own cache.
    struct Candidato
    {
        PeriodoValidita periodo;
        char codice[4];
        qint32 provincia; // position in province_
    };
    // The places a text of place and province may mean: its candidates are
    // candidati_[inizio] to candidati_[inizio + quanti].
    struct Luogo
    {
        quint32 impronta = 0;
        quint32 chiave = 0; // place, a zero byte, province: at chiavi_[chiave]
        quint32 inizio = 0;
        quint16 lunghezza = 0;
        quint16 quanti = 0;
    };

    static quint64 impronta(std::string_view luogo, std::string_view provincia)
    {
        // Eight bytes at a time, each word mixed in by a multiplication; the
        // province after the place, with its length, so that "AB" + "C" and
        // "A" + "BC" differ.
        quint64 h = 0x9E3779B97F4A7C15ull ^ (luogo.size() << 32 | provincia.size());
        const auto mescola = [&h](std::string_view testo) {
            const char *p = testo.data();
            size_t n = testo.size();
            for (; n >= 8; p += 8, n -= 8) {
                quint64 parola;
                std::memcpy(&parola, p, 8);
                h = (h ^ parola) * 0xFF51AFD7ED558CCDull;
                h ^= h >> 32;
            }
            // The last bytes read in whole pieces, which may overlap: the
            // lengths are mixed in already, and the key is compared anyway.
            quint64 parola = 0;
            if (n >= 4) {
                quint32 primi, ultimi;
                std::memcpy(&primi, p, 4);
                std::memcpy(&ultimi, p + n - 4, 4);
                parola = quint64(primi) << 32 | ultimi;
            } else if (n > 0) {
                const auto byte = [p](size_t k) {
                    return quint64(static_cast<unsigned char>(p[k]));
                };
                parola = byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1);
            } else {
                return;
            }
            h = (h ^ parola) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        };
        mescola(luogo);
        mescola(provincia);
        return h;
    }

    // Whether the bytes at a are those of b, compared eight at a time in
    // place: keys are short, and calling memcmp costs more than comparing.
    static bool uguali(const char *a, std::string_view b)
    {
        const char *p = b.data();
        size_t n = b.size();
        for (; n >= 8; a += 8, p += 8, n -= 8) {
            quint64 x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, p, 8);
            if (x != y)
                return false;
        }
        for (; n > 0; ++a, ++p, --n)
            if (*a != *p)
                return false;
        return true;
    }

    // An open-addressing table of the places seen, so that the usual row finds
    // its place with one hash of its bytes and no string built.
    const Luogo &trova(std::string_view luogo, std::string_view provincia)
    {
        static const Luogo Inusabile;
        // A text too long to keep is never one of the catalogue's places: the
        // full computation judges it.
        if (luogo.size() + 1 + provincia.size() > std::numeric_limits<quint16>::max())
            return Inusabile;
        const quint64 h = impronta(luogo, provincia);
        const size_t maschera = posti_.size() - 1;
        size_t i = h & maschera;
        for (; posti_[i] != 0; i = (i + 1) & maschera) {
            const Luogo &voce = voci_[posti_[i] - 1];
            if (voce.impronta != quint32(h))
                continue;
            const char *chiave = chiavi_.data() + voce.chiave;
            if (voce.lunghezza == luogo.size() + 1 + provincia.size() && uguali(chiave, luogo) &&
                chiave[luogo.size()] == '\0' && uguali(chiave + luogo.size() + 1, provincia))
                return voce;
        }
        if (voci_.size() >= 100000) {
            // Enough for the places of any list; beyond it the memory stays flat.
            voci_.clear();
            candidati_.clear();
            chiavi_.clear();
            std::fill(posti_.begin(), posti_.end(), 0);
            return trova(luogo, provincia);
        }
        if ((voci_.size() + 1) * 2 > posti_.size()) {
            std::vector<quint32> vecchi(posti_.size() * 2);
            vecchi.swap(posti_);
            for (const quint32 p : vecchi) {
                if (p == 0)
                    continue;
                size_t j = voci_[p - 1].impronta & (posti_.size() - 1);
                while (posti_[j] != 0)
                    j = (j + 1) & (posti_.size() - 1);
                posti_[j] = p;
            }
            return trova(luogo, provincia);
        }

        // The candidates as CandidatiLuogo finds them, of the province as
        // ScegliLuogo takes it.
        Luogo voce;
        voce.impronta = quint32(h);
        voce.chiave = quint32(chiavi_.size());
        chiavi_.append(luogo);
        chiavi_ += '\0';
        chiavi_.append(provincia);
        voce.lunghezza = quint16(chiavi_.size() - voce.chiave);
        voce.inizio = quint32(candidati_.size());
        const QString nome = testo(luogo);
        bool usabile = !nome.trimmed().isEmpty();
        const QString sigla = testo(provincia).trimmed();
        if (usabile) {
            for (const Comune &c : CandidatiLuogo(elenco_, nome)) {
                if (!sigla.isEmpty() && !elenco_.InProvincia(c, sigla, oggi_))
                    continue;
                Candidato candidato{c.Validita(), {}, 0};
                // Provinces are numbered in the order first met.
                auto provincia = province_.constFind(c.provincia);
                if (provincia == province_.constEnd())
                    provincia = province_.insert(c.provincia, qint32(province_.size()));
                candidato.provincia = *provincia;
                bool ascii = c.codice.size() == 4;
                for (qsizetype k = 0; ascii && k < 4; ++k) {
                    ascii = c.codice[k].unicode() < 0x80;
                    candidato.codice[k] = static_cast<char>(c.codice[k].unicode());
                }
                usabile = usabile && ascii;
                candidati_.push_back(candidato);
            }
        }
        // More candidates than the count holds, or one that cannot be used:
        // none kept, and the full computation judges the row.
        if (!usabile || candidati_.size() - voce.inizio > std::numeric_limits<quint16>::max())
            candidati_.resize(voce.inizio);
        voce.quanti = quint16(candidati_.size() - voce.inizio);
        posti_[i] = quint32(voci_.size() + 1);
        voci_.push_back(voce);
        return voci_.back();
    }

    const ElencoComuni &elenco_;
    QDate oggi_;
    std::vector<Luogo> voci_;
    std::vector<Candidato> candidati_;
    std::string chiavi_;
    QHash<QString, qint32> province_;
    // Positions in voci_ plus one; 0 for a free place.
    std::vector<quint32> posti_ = std::vector<quint32>(1 << 14);
};

// A run of records read from the input and, once computed, the lines written
// for them. Blocks are read in order by one thread, split into values and
// computed by either of two, and written in order: the reading thread only
// finds where records end and copies their bytes.
struct Blocco
{
    struct Riga
    {
        size_t grezza = 0; // in testo: the record, then its line end
        size_t lunghezza = 0;
        size_t fineRiga = 0; // the length of the line end
        bool virgoletteAperte = false;
        qint64 riga = 0;
    };

    // Copies a record that the reader handed over, not yet split.
    void Aggiungi(const RigaCsv &riga)
    {
        righe.push_back({testo.size(), riga.grezza.size(), riga.fineRiga.size(),
                         riga.virgoletteAperte, riga.riga});
        testo.append(riga.grezza);
        testo.append(riga.fineRiga);
    }

    // The record of r as the reader handed it over, split into its values
    // (those copied go to copie).
    void Leggi(const Riga &r, char separatore, RigaCsv &riga, std::string &copie) const
    {
        riga.grezza = std::string_view(testo).substr(r.grezza, r.lunghezza);
        riga.fineRiga = std::string_view(testo).substr(r.grezza + r.lunghezza, r.fineRiga);
        riga.virgoletteAperte = r.virgoletteAperte;
        riga.riga = r.riga;
        DividiCsv(riga.grezza, separatore, riga, copie);
    }

    bool Vuoto() const { return righe.empty() && testo.empty(); }

    void Svuota()
    {
        soloRighe = false;
        testo.clear();
        righe.clear();
        uscita.clear();
        conti = {};
    }

    std::string testo;
    // testo holds whole lines without quotes and righe is empty: the reading
    // thread hands them over so, to be walked by the computing one.
    bool soloRighe = false;
    std::vector<Riga> righe;
    std::string uscita;
    RiepilogoElenco conti;
};

// One of the two threads that compute blocks: its own caches, so that the
// two share only the catalogue, which they only read.
class Corsia
{
public:
    struct Forma
    {
        std::array<qsizetype, Colonne> posizione;
        char separatore;
        std::string fineRigaPredefinita;
    };

    Corsia(const ElencoComuni &elenco, const QDate &oggi, const Forma &forma)
        : elenco_(elenco)
        , oggi_(oggi)
        , forma_(forma)
        , calcolatore_(elenco, oggi)
        , rapido_(elenco, oggi)
    {
    }

    void Calcola(Blocco &blocco)
    {
        if (blocco.soloRighe) {
            RigheIntere righe(blocco.testo);
            while (righe.Prossima(riga_)) {
                DividiCsv(riga_.grezza, forma_.separatore, riga_, copie_);
                riga(blocco);
            }
            return;
        }
        for (const Blocco::Riga &r : blocco.righe) {
            blocco.Leggi(r, forma_.separatore, riga_, copie_);
            riga(blocco);
        }
    }

private:
    std::string_view campo(Colonna c) const
    {
        const qsizetype p = forma_.posizione[c];
        return p >= 0 && p < qsizetype(riga_.campi.size()) ? riga_.campi[size_t(p)]
                                                           : std::string_view();
    }

    QString valore(Colonna c) const { return testo(campo(c)); }

    void riga(Blocco &blocco)
    {
        const bool esistente = forma_.posizione[CodiceFiscale] >= 0;
        const char separatore = forma_.separatore;
        std::string &uscita = blocco.uscita;
        ++blocco.conti.lette;
        uscita.append(riga_.grezza);
        char codice[16];
        if (!esistente && !riga_.virgoletteAperte &&
            rapido_.Calcola(campo(Cognome), campo(Nome), campo(DataNascita), campo(Sesso),
                            campo(Luogo), campo(Provincia), codice)) {
            ++blocco.conti.calcolate;
            uscita += separatore;
            uscita.append(codice, 16);
            uscita += separatore;
        } else {
            const CampiPersona campi{valore(Cognome), valore(Nome),  valore(DataNascita),
                                     valore(Sesso),   valore(Luogo), valore(Provincia)};
            EsitoPersona persona = calcolatore_.Calcola(campi);
            QString esito;
            if (riga_.virgoletteAperte)
                esito = QStringLiteral("virgolette non chiuse dalla riga %1").arg(riga_.riga);
            else if (!persona.calcolato())
                esito = persona.motivo;
            else if (esistente)
                esito = ConfrontaCodice(valore(CodiceFiscale), persona.codice, elenco_, oggi_);

            const bool buona = esito.isEmpty() || esito == u"corrisponde";
            ++(buona ? blocco.conti.calcolate : blocco.conti.conMotivo);
            if (!esistente) {
                uscita += separatore;
                AggiungiValore(uscita, separatore, vista(persona.codice.toLatin1()));
            }
            uscita += separatore;
            AggiungiValore(uscita, separatore, vista(esito.toUtf8()));
        }
        uscita.append(riga_.fineRiga.empty() ? std::string_view(forma_.fineRigaPredefinita)
                                             : riga_.fineRiga);
    }

    const ElencoComuni &elenco_;
    QDate oggi_;
    const Forma &forma_;
    CalcolatorePersone calcolatore_;
    CalcoloRapido rapido_;
    RigaCsv riga_;
    std::string copie_;
};

} // namespace

Elenco::Elenco(const ElencoComuni &elenco, const QDate &oggi)
    : elenco_(elenco)
    , oggi_(oggi)
{
}

bool Elenco::Esegui(QIODevice &ingresso, QIODevice &uscita, RiepilogoElenco &riepilogo,
                    QString &errore)
{
    LettoreCsv lettore(ingresso);
    RigaCsv riga;
    if (!lettore.Leggi(riga)) {
        errore = lettore.Errore().isEmpty()
                     ? QStringLiteral("il file è vuoto, senza intestazione")
                     : QStringLiteral("lettura non riuscita: %1").arg(lettore.Errore());
        return false;
    }

    Corsia::Forma forma;
    forma.posizione.fill(-1);
    for (qsizetype i = 0; i < qsizetype(riga.campi.size()); ++i) {
        const QString nome = testo(riga.campi[size_t(i)]).trimmed().toLower();
        for (int c = 0; c < Colonne; ++c)
            if (forma.posizione[size_t(c)] < 0 && nome == QLatin1String(NomiColonne[size_t(c)]))
                forma.posizione[size_t(c)] = i;
    }
    QStringList mancanti;
    for (int c = 0; c < Obbligatorie; ++c)
        if (forma.posizione[size_t(c)] < 0)
            mancanti << QString::fromLatin1(NomiColonne[size_t(c)]);
    if (!mancanti.isEmpty()) {
        errore = (mancanti.size() == 1 ? QStringLiteral("manca la colonna %1")
                                       : QStringLiteral("mancano le colonne %1"))
                     .arg(mancanti.join(QStringLiteral(", ")));
        return false;
    }
    forma.separatore = lettore.Separatore();
    forma.fineRigaPredefinita = riga.fineRiga.empty() ? "\n" : riga.fineRiga;

    ScrittoreCsv scrittore(uscita, lettore.Separatore());
    if (lettore.Bom())
        scrittore.Grezzo("\xEF\xBB\xBF");
    scrittore.Grezzo(riga.grezza);
    if (forma.posizione[CodiceFiscale] < 0)
        scrittore.Campo("codice_fiscale");
    scrittore.Campo("esito");
    scrittore.Grezzo(forma.fineRigaPredefinita);

    const size_t perBlocco = size_t(std::max(righePerBlocco, 1));
    size_t maggiore = 0; // the most bytes a block has held
    LavoroABlocchi<Blocco>(
        [&](Blocco &blocco) {
            // Room for what a block usually holds, and for the lines written
            // for it, asked for at once: grown step by step, a block would
            // touch about twice the memory it keeps, and on some machines
            // every fresh page is costly. Room not used is never touched.
            RiservaBlocco(blocco.testo, maggiore);
            bool altro = true;
            // Lines without quotes, the usual case, go over whole.
            if (lettore.LeggiRighe(blocco.testo, qsizetype(perBlocco)) > 0) {
                blocco.soloRighe = true;
            } else {
                while (blocco.righe.size() < perBlocco && lettore.LeggiRecord(riga))
                    blocco.Aggiungi(riga);
                altro = blocco.righe.size() == perBlocco;
            }
            maggiore = std::max(maggiore, blocco.testo.size());
            RiservaBlocco(blocco.uscita, 2 * blocco.testo.size());
            return altro;
        },
        [&] { return Corsia(elenco_, oggi_, forma); },
        [&](const Blocco &blocco) {
            scrittore.Grezzo(blocco.uscita);
            const qint64 prima = riepilogo.lette;
            riepilogo.lette += blocco.conti.lette;
            riepilogo.calcolate += blocco.conti.calcolate;
            riepilogo.conMotivo += blocco.conti.conMotivo;
            if (avanzamento && prima / 4096 != riepilogo.lette / 4096)
                avanzamento(riepilogo.lette);
            return scrittore.Errore().isEmpty();
        });

    if (!lettore.Errore().isEmpty()) {
        errore = QStringLiteral("lettura non riuscita: %1").arg(lettore.Errore());
        return false;
    }
    if (!scrittore.Svuota()) {
        errore = QStringLiteral("scrittura non riuscita: %1").arg(scrittore.Errore());
        return false;
    }
    return true;
}

} // namespace sorvelo
