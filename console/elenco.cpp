#include "elenco.h"

#include "calcolopersona.h"
#include "elencocomuni.h"
#include "foglio.h"
#include "lavoroablocchi.h"
#include "lettorecsv.h"
#include "motore.h"
#include "opzioni.h"
#include "sceltaluogo.h"
#include "scrittorecsv.h"
#include "scrittorefoglio.h"

#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace sorvelo {

namespace {

using enum ColonnaElenco;
constexpr size_t Colonne = NumeroColonneElenco;

// The names the output writes, and messages use.
constexpr std::array<const char *, Colonne> NomiColonne = {
    "cognome", "nome", "data_nascita", "sesso", "luogo", "provincia", "codice_fiscale", "esito"};

// The headings each column is known by, as ChiaveIntestazione writes them:
// the output's own names and those Italian lists use ("Data di nascita",
// "Comune di nascita", "Prov.", "Cod. fiscale", "CF").
const std::array<std::vector<QString>, Colonne> &Intestazioni()
{
    static const std::array<std::vector<QString>, Colonne> intestazioni = {{
        {"cognome"},
        {"nome"},
        {"datanascita", "datadinascita", "datanasc", "datadinasc", "dtnascita", "nascita"},
        {"sesso", "genere"},
        {"luogo", "luogonascita", "luogodinascita", "luogonasc", "comune", "comunenascita",
         "comunedinascita", "comunenasc", "luogoostatodinascita", "comuneostatoestero",
         "comuneostatoesterodinascita"},
        {"provincia", "prov", "pr", "provincianascita", "provinciadinascita", "provnascita",
         "provdinascita", "siglaprovincia"},
        {"codicefiscale", "codfiscale", "codfisc", "codicefisc", "cf", "codice"},
        {"esito"},
    }};
    return intestazioni;
}

// A heading reduced to its letters and digits, in lower case and without
// accents: "Data di nascita", "DATA_NASCITA" and "data-nascita" are alike.
QString ChiaveIntestazione(QStringView intestazione)
{
    QString chiave;
    for (const QChar c : intestazione.toString().normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            chiave += c.toLower();
    return chiave;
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

    // The code of the row, and through annoDueCifre the year of a date
    // written with two digits (0 for four).
    bool Calcola(std::string_view cognome, std::string_view nome, std::string_view dataNascita,
                 std::string_view sesso, std::string_view luogo, std::string_view provincia,
                 char (&codice)[16], int &annoDueCifre)
    {
        using namespace motore;
        // A name without a letter of A to Z (or only letters beyond ASCII)
        // goes to the full computation, which reads every letter.
        if (!LetteraAscii(cognome) || !LetteraAscii(nome))
            return false;
        const auto data = DataInCifre(dataNascita, oggi_);
        if (!data)
            return false;
        annoDueCifre = data->annoDueCifre ? data->anno : 0;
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
    static bool LetteraAscii(std::string_view testo)
    {
        return std::any_of(testo.begin(), testo.end(),
                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    }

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
        const QString nome = TestoCampo(luogo);
        bool usabile = !nome.trimmed().isEmpty();
        const QString sigla = TestoCampo(provincia).trimmed();
        if (usabile) {
            const CandidatiLuogo trovati(elenco_, nome);
            // Found by its words only: one place must be meant, which the
            // full computation judges.
            usabile = !trovati.perParole;
            for (const Comune &c : trovati.luoghi) {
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
        bool troppoLunga = false;
        bool vuota = false;
        qint64 riga = 0;
    };

    // Copies a record that the reader handed over, not yet split.
    void Aggiungi(const RigaCsv &riga)
    {
        righe.push_back({testo.size(), riga.grezza.size(), riga.fineRiga.size(),
                         riga.virgoletteAperte, riga.troppoLunga, riga.vuota, riga.riga});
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
        riga.troppoLunga = r.troppoLunga;
        riga.vuota = r.vuota;
        riga.riga = r.riga;
        if (riga.vuota)
            riga.campi.clear();
        else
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
        motivi.clear();
    }

    std::string testo;
    // testo holds whole lines without quotes and righe is empty: the reading
    // thread hands them over so, to be walked by the computing one.
    bool soloRighe = false;
    std::vector<Riga> righe;
    std::string uscita;
    RiepilogoElenco conti;
    // The rows with a reason, when they are asked for.
    std::vector<RigaConMotivo> motivi;
    // The line the block's first record starts on.
    qint64 primaRiga = 0;
    // How far the input had been read when the block was: its position, or
    // -1 for a stream.
    qint64 byteLetti = -1;
};

} // namespace

// Where a list's columns are, as every row of it is judged by.
struct FormaElenco
{
    ColonneElenco colonne;
    qsizetype campi;     // those of the header
    bool motivi = false; // the rows with a reason are gathered
    bool Esistente() const { return colonne[CodiceFiscale] >= 0; }
    bool ConEsito() const { return colonne[Esito] >= 0; }
};

namespace {

// What a row of persons gets: its code, and its esito.
struct Giudizio
{
    // The usual row: its code in codice, an empty esito, nothing else to
    // write but those two.
    bool rapido = false;
    char codice[16];
    QString calcolato; // the code otherwise, when one was computed
    QString esito;
    bool riempi = false; // an empty codice_fiscale cell gets the code computed
};

// Judges the rows of a list, whatever file they come from: a CSV's or a
// workbook's rows are given as RigaCsv, their values in campi. Its own
// caches, so that two of them in two threads share only the catalogue, which
// they only read.
class Giudice
{
public:
    Giudice(const ElencoComuni &elenco, const QDate &oggi, const FormaElenco &forma)
        : elenco_(elenco)
        , oggi_(oggi)
        , forma_(forma)
        , calcolatore_(elenco, oggi)
        , rapido_(elenco, oggi)
    {
    }

    // The row riga, starting on line numero; allineata when it has as many
    // values as the header (a row that has not cannot be told apart). Counts
    // it in conti, and gathers it in motivi when it has a reason.
    void Giudica(const RigaCsv &riga, qint64 numero, bool allineata, RiepilogoElenco &conti,
                 std::vector<RigaConMotivo> &motivi, Giudizio &g)
    {
        riga_ = &riga;
        ++conti.lette;
        g.rapido = false;
        g.riempi = false;
        g.calcolato.clear();
        g.esito.clear();
        int annoDueCifre = 0;
        if (!forma_.Esistente() && !forma_.ConEsito() && allineata && !riga.virgoletteAperte &&
            rapido_.Calcola(campo(Cognome), campo(Nome), campo(DataNascita), campo(Sesso),
                            campo(Luogo), campo(Provincia), g.codice, annoDueCifre)) {
            g.rapido = true;
            ++conti.calcolate;
            if (annoDueCifre != 0)
                conti.AnnoDueCifre(annoDueCifre);
            return;
        }

        if (riga.troppoLunga) {
            // Only its beginning was read: none of its values is taken, and
            // none is written back cut.
            g.esito = QStringLiteral("riga %1 di oltre %2 MiB, non letta")
                          .arg(riga.riga)
                          .arg(OpzioniCsv().lunghezzaMassima >> 20);
        } else if (!allineata && !riga.virgoletteAperte) {
            // Its values cannot be told apart: none is taken as a person's.
            g.esito = QStringLiteral("%1 campi invece di %2")
                          .arg(qsizetype(riga.campi.size()))
                          .arg(forma_.campi);
        } else {
            const CampiPersona persona{valore(Cognome), valore(Nome),  valore(DataNascita),
                                       valore(Sesso),   valore(Luogo), valore(Provincia)};
            const EsitoPersona esitoPersona = calcolatore_.Calcola(persona);
            if (esitoPersona.annoDueCifre && esitoPersona.nascita.isValid())
                conti.AnnoDueCifre(esitoPersona.nascita.year());
            if (!esitoPersona.calcolato()) {
                g.esito = esitoPersona.motivo;
            } else {
                g.calcolato = esitoPersona.codice;
                const QString esistito = valore(CodiceFiscale);
                g.riempi = forma_.Esistente() && motore::Rifila(motore::Vista(esistito)).empty();
                if (forma_.Esistente() && !g.riempi)
                    g.esito = ConfrontaCodice(esistito, g.calcolato, elenco_, oggi_);
            }
        }
        // Its values may run on in the next rows: computed, and said.
        if (riga.virgoletteAperte)
            g.esito = QStringLiteral("virgolette non chiuse dalla riga %1").arg(riga.riga);
        const bool corrisponde = g.esito == u"corrisponde";
        const bool buona = g.esito.isEmpty() || corrisponde;
        ++(buona ? conti.calcolate : conti.conMotivo);
        if (corrisponde)
            ++conti.corrispondenti;
        if (!buona) {
            ++conti.perTipo[size_t(TipoDiMotivo(g.esito))];
            if (forma_.motivi)
                motivi.push_back({numero, TestiCampi(riga.campi), g.esito});
        }
    }

private:
    std::string_view campo(ColonnaElenco c) const
    {
        const qsizetype p = forma_.colonne[c];
        return p >= 0 && p < qsizetype(riga_->campi.size()) ? riga_->campi[size_t(p)]
                                                            : std::string_view();
    }

    QString valore(ColonnaElenco c) const { return TestoCampo(campo(c)); }

    const ElencoComuni &elenco_;
    QDate oggi_;
    const FormaElenco &forma_;
    CalcolatorePersone calcolatore_;
    CalcoloRapido rapido_;
    const RigaCsv *riga_ = nullptr;
};

// One of the two threads that compute a CSV's blocks: each row judged, and
// the line written for it.
class Corsia
{
public:
    struct Forma : FormaElenco
    {
        char separatore;
        std::string fineRigaPredefinita;
    };

    Corsia(const ElencoComuni &elenco, const QDate &oggi, const Forma &forma)
        : forma_(forma)
        , giudice_(elenco, oggi, forma)
    {
    }

    void Calcola(Blocco &blocco)
    {
        if (blocco.soloRighe) {
            // One line a record, empty ones too.
            RigheIntere righe(blocco.testo, true);
            for (numero_ = blocco.primaRiga; righe.Prossima(riga_); ++numero_) {
                if (!riga_.vuota)
                    DividiCsv(riga_.grezza, forma_.separatore, riga_, copie_);
                riga(blocco);
            }
            return;
        }
        for (const Blocco::Riga &r : blocco.righe) {
            blocco.Leggi(r, forma_.separatore, riga_, copie_);
            numero_ = riga_.riga;
            riga(blocco);
        }
    }

private:
    void riga(Blocco &blocco)
    {
        const qsizetype campi = qsizetype(riga_.campi.size());
        const bool allineata = campi == forma_.campi;
        const char separatore = forma_.separatore;
        std::string &uscita = blocco.uscita;
        const std::string_view fineRiga =
            riga_.fineRiga.empty() ? std::string_view(forma_.fineRigaPredefinita) : riga_.fineRiga;
        // An empty line stays one, so that the rows line up with the
        // spreadsheet's; it is no person.
        if (riga_.vuota) {
            uscita.append(riga_.fineRiga);
            return;
        }
        giudice_.Giudica(riga_, numero_, allineata, blocco.conti, blocco.motivi, giudizio_);

        // The usual row: its bytes as they are, then its code and an empty
        // esito.
        if (giudizio_.rapido) {
            uscita.append(riga_.grezza);
            uscita += separatore;
            uscita.append(giudizio_.codice, 16);
            uscita += separatore;
            uscita.append(fineRiga);
            return;
        }

        const bool esistente = forma_.Esistente();
        const bool conEsito = forma_.ConEsito();
        const bool riempi = giudizio_.riempi;
        const QByteArray codiceUtf8 = giudizio_.calcolato.toLatin1();
        const QByteArray esitoUtf8 = giudizio_.esito.toUtf8();

        // A value left open is written back closed: the output reads again
        // as the same rows.
        if (!conEsito && allineata && !riempi && !riga_.troppoLunga && !riga_.virgoletteAperte) {
            // The row as it is, then what it lacks.
            uscita.append(riga_.grezza);
            if (!esistente) {
                uscita += separatore;
                AggiungiValore(uscita, separatore, vista(codiceUtf8));
            }
            uscita += separatore;
            AggiungiValore(uscita, separatore, vista(esitoUtf8));
            uscita.append(fineRiga);
            return;
        }

        // Written again value by value: the header's columns, a short row
        // filled out with empty ones, the code and the esito in their
        // columns, then the values a long row has beyond the header, so
        // that every row's columns stay those of the header and nothing is
        // lost.
        const qsizetype scritti = riga_.troppoLunga ? 0 : campi;
        for (qsizetype i = 0; i < forma_.campi; ++i) {
            if (i > 0)
                uscita += separatore;
            std::string_view v = i < scritti ? riga_.campi[size_t(i)] : std::string_view();
            if (i == forma_.colonne[Esito])
                v = vista(esitoUtf8);
            else if (riempi && i == forma_.colonne[CodiceFiscale])
                v = vista(codiceUtf8);
            AggiungiValore(uscita, separatore, v);
        }
        if (!esistente) {
            uscita += separatore;
            AggiungiValore(uscita, separatore, vista(codiceUtf8));
        }
        if (!conEsito) {
            uscita += separatore;
            AggiungiValore(uscita, separatore, vista(esitoUtf8));
        }
        for (qsizetype i = forma_.campi; i < scritti; ++i) {
            uscita += separatore;
            AggiungiValore(uscita, separatore, riga_.campi[size_t(i)]);
        }
        uscita.append(fineRiga);
    }

    const Forma &forma_;
    Giudice giudice_;
    Giudizio giudizio_;
    RigaCsv riga_;
    qint64 numero_ = 0; // the line riga_ starts on
    std::string copie_;
};

} // namespace

bool InizioDiCartella(QByteArrayView primi)
{
    return primi.startsWith("PK\x03\x04");
}

qsizetype RigaIntestazione(const Foglio &foglio)
{
    qsizetype riga = 0;
    while (riga < foglio.Righe() && foglio.ColonneRiga(riga) == 0)
        ++riga;
    return riga;
}

QString NomeColonnaElenco(ColonnaElenco colonna)
{
    return QString::fromLatin1(NomiColonne[size_t(colonna)]);
}

ColonneElenco ColonneElenco::Riconosci(const QStringList &intestazione)
{
    ColonneElenco colonne;
    for (qsizetype i = 0; i < intestazione.size(); ++i) {
        const QString chiave = ChiaveIntestazione(intestazione.at(i));
        for (size_t c = 0; c < colonne.posizione.size(); ++c) {
            const std::vector<QString> &nomi = Intestazioni()[c];
            if (colonne.posizione[c] < 0 &&
                std::find(nomi.begin(), nomi.end(), chiave) != nomi.end())
                colonne.posizione[c] = i;
        }
    }
    return colonne;
}

QStringList ColonneElenco::Mancanti() const
{
    QStringList mancanti;
    for (int c = 0; c < ColonneObbligatorie; ++c)
        if (posizione[size_t(c)] < 0)
            mancanti << NomeColonnaElenco(ColonnaElenco(c));
    return mancanti;
}

TipoMotivo TipoDiMotivo(QStringView motivo)
{
    // Each reason about a value begins with its column's name.
    static const std::array<std::pair<QLatin1StringView, TipoMotivo>, 6> inizi = {{
        {QLatin1StringView("cognome"), TipoMotivo::Cognome},
        {QLatin1StringView("nome"), TipoMotivo::Nome},
        {QLatin1StringView("data_nascita"), TipoMotivo::DataNascita},
        {QLatin1StringView("sesso"), TipoMotivo::Sesso},
        {QLatin1StringView("luogo"), TipoMotivo::Luogo},
        {QLatin1StringView("codice_fiscale"), TipoMotivo::CodiceFiscale},
    }};
    for (const auto &[inizio, tipo] : inizi)
        if (motivo.startsWith(inizio) &&
            (motivo.size() == inizio.size() || !motivo.at(inizio.size()).isLetter()))
            return tipo;
    return TipoMotivo::Riga;
}

QString DurataInLettere(double secondi)
{
    const qint64 s = qMax<qint64>(qRound64(secondi), 0);
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg(s % 3600 / 60);
}

QString AvanzamentoInBreve(qint64 righe, qint64 byte, qint64 totale, qint64 millisecondi)
{
    const double secondi = qMax<qint64>(millisecondi, 1) / 1000.0;
    QString testo = QStringLiteral("%1 righe").arg(righe);
    if (totale > 0 && byte > 0) {
        const double parte = qMin(1.0, double(byte) / double(totale));
        testo += QStringLiteral(", %1%, mancano circa %2")
                     .arg(qFloor(parte * 100))
                     .arg(DurataInLettere(secondi * (1 - parte) / parte));
    } else {
        testo += QStringLiteral(", %1 righe/s").arg(qRound64(double(righe) / secondi));
    }
    return testo;
}

QString RigheInBreve(const RiepilogoElenco &riepilogo)
{
    return QStringLiteral("righe lette: %1, calcolate: %2, con un motivo: %3")
        .arg(riepilogo.lette)
        .arg(riepilogo.calcolate)
        .arg(riepilogo.conMotivo);
}

QString AnniDueCifreInBreve(const RiepilogoElenco &riepilogo)
{
    // Years of two digits are read as the latest not after today: said, so
    // that a list of the old is not taken for one of the young unawares.
    if (riepilogo.anniDueCifre == 0)
        return {};
    return QStringLiteral("date di nascita con l'anno di due cifre: %1, lette come il più "
                          "recente non dopo oggi (%2)")
        .arg(riepilogo.anniDueCifre)
        .arg(riepilogo.primoAnno == riepilogo.ultimoAnno ? QString::number(riepilogo.primoAnno)
                                                         : QStringLiteral("dal %1 al %2")
                                                               .arg(riepilogo.primoAnno)
                                                               .arg(riepilogo.ultimoAnno));
}

Elenco::Elenco(const ElencoComuni &elenco, const QDate &oggi)
    : elenco_(elenco)
    , oggi_(oggi)
{
}

bool Elenco::formaDi(const QStringList &intestazione, const QString &letta, FormaElenco &forma,
                     QString &errore) const
{
    forma.campi = intestazione.size();
    const ColonneElenco trovate = colonne ? *colonne : ColonneElenco::Riconosci(intestazione);
    for (const qsizetype p : trovate.posizione)
        if (p >= forma.campi) {
            errore = QStringLiteral("la colonna scelta %1 non è nell'intestazione, che ne ha %2")
                         .arg(p + 1)
                         .arg(forma.campi);
            return false;
        }
    forma.colonne = trovate;
    if (const QStringList mancanti = trovate.Mancanti(); !mancanti.isEmpty()) {
        errore = (mancanti.size() == 1 ? QStringLiteral("manca la colonna %1")
                                       : QStringLiteral("mancano le colonne %1"))
                     .arg(mancanti.join(QStringLiteral(", "))) +
                 QStringLiteral(" (%1)").arg(letta);
        return false;
    }
    forma.motivi = bool(conMotivo);
    return true;
}

bool Elenco::Esegui(QIODevice &ingresso, QIODevice &uscita, RiepilogoElenco &riepilogo,
                    QString &errore)
{
    // As spreadsheets save lists: their encodings and separators, Excel's
    // sep= line, empty lines kept, a stray quote taken on its first line.
    OpzioniCsv opzioni = OpzioniCsv::FoglioDiCalcolo();
    opzioni.righeVuote = true;
    LettoreCsv lettore(ingresso, opzioni);
    RigaCsv riga;
    // Empty lines before the header are written back before it.
    std::string primeRighe;
    bool letta = lettore.Leggi(riga);
    for (; letta && riga.vuota; letta = lettore.Leggi(riga))
        primeRighe.append(riga.fineRiga);
    if (!letta) {
        errore = lettore.Errore().isEmpty()
                     ? QStringLiteral("il file è vuoto, senza intestazione")
                     : QStringLiteral("lettura non riuscita: %1").arg(InItaliano(lettore.Errore()));
        return false;
    }

    Corsia::Forma forma;
    {
        const QChar separatore = QLatin1Char(lettore.Separatore());
        const QString letta =
            QStringLiteral("intestazione letta: \"%1\", separatore \"%2\"")
                .arg(Citato(TestoCampo(riga.grezza)),
                     separatore == u'\t' ? QStringLiteral("tabulazione") : QString(separatore));
        if (!formaDi(TestiCampi(riga.campi), letta, forma, errore))
            return false;
    }
    forma.separatore = lettore.Separatore();
    forma.fineRigaPredefinita = riga.fineRiga.empty() ? "\n" : riga.fineRiga;

    // Written back in the input's encoding, with its mark and its sep= line.
    ScrittoreCsv scrittore(uscita, lettore.Separatore(), lettore.CodificaIngresso());
    scrittore.Grezzo(lettore.RigaSeparatore());
    scrittore.Grezzo(primeRighe);
    scrittore.Grezzo(riga.grezza);
    if (forma.colonne[CodiceFiscale] < 0)
        scrittore.Campo("codice_fiscale");
    if (forma.colonne[Esito] < 0)
        scrittore.Campo("esito");
    scrittore.Grezzo(forma.fineRigaPredefinita);

    fermato_ = false;
    const auto fermare = [this] { return ferma && ferma->load(std::memory_order_relaxed); };
    const size_t perBlocco = size_t(std::max(righePerBlocco, 1));
    size_t maggiore = 0; // the most bytes a block has held
    LavoroABlocchi<Blocco>(
        [&](Blocco &blocco) {
            // Room for what a block usually holds, and for the lines written
            // for it, asked for at once: grown step by step, a block would
            // touch about twice the memory it keeps, and on some machines
            // every fresh page is costly. Room not used is never touched.
            RiservaBlocco(blocco.testo, maggiore);
            if (fermare()) {
                fermato_ = true;
                return false;
            }
            blocco.primaRiga = lettore.Riga();
            bool altro = true;
            // Lines without quotes, the usual case, go over whole.
            if (lettore.LeggiRighe(blocco.testo, qsizetype(perBlocco)) > 0) {
                blocco.soloRighe = true;
            } else {
                // Up to a block, or what a stream has ready.
                while (blocco.righe.size() < perBlocco &&
                       (blocco.righe.empty() || !lettore.Attesa()) && lettore.LeggiRecord(riga))
                    blocco.Aggiungi(riga);
                altro =
                    !blocco.righe.empty() && (blocco.righe.size() == perBlocco || lettore.Attesa());
            }
            maggiore = std::max(maggiore, blocco.testo.size());
            RiservaBlocco(blocco.uscita, 2 * blocco.testo.size());
            blocco.byteLetti = ingresso.isSequential() ? -1 : ingresso.pos();
            return altro;
        },
        [&] { return Corsia(elenco_, oggi_, forma); },
        [&](const Blocco &blocco) {
            if (fermare()) {
                fermato_ = true;
                return false;
            }
            scrittore.Grezzo(blocco.uscita);
            const qint64 prima = riepilogo.lette;
            riepilogo.Aggiungi(blocco.conti);
            for (const RigaConMotivo &r : blocco.motivi)
                conMotivo(r);
            if (avanzamento && prima / 4096 != riepilogo.lette / 4096)
                avanzamento(riepilogo.lette, blocco.byteLetti);
            // The rows of a stream go out as they are done, for a reader at
            // the other end of a pipe.
            if (ingresso.isSequential() && scrittore.Svuota())
                if (auto *file = qobject_cast<QFileDevice *>(&uscita))
                    file->flush();
            return scrittore.Errore().isEmpty();
        });

    if (fermato_) {
        errore = QStringLiteral("elaborazione fermata");
        return false;
    }
    if (!lettore.Errore().isEmpty()) {
        errore = QStringLiteral("lettura non riuscita: %1").arg(InItaliano(lettore.Errore()));
        return false;
    }
    if (!scrittore.Svuota()) {
        errore = QStringLiteral("scrittura non riuscita: %1").arg(InItaliano(scrittore.Errore()));
        return false;
    }
    return true;
}

bool Elenco::Esegui(const Foglio &foglio, QIODevice &uscita, RiepilogoElenco &riepilogo,
                    QString &errore)
{
    fermato_ = false;
    ScrittoreFoglio scrittore(foglio);
    RigaFoglio celle;
    RigaCsv riga;
    const auto leggi = [&](qsizetype r) {
        foglio.TestiRiga(r, celle);
        riga.campi.assign(celle.testi.begin(), celle.testi.end());
        riga.riga = r + 1; // as the spreadsheet numbers its rows
        return std::any_of(riga.campi.begin(), riga.campi.end(),
                           [](std::string_view v) { return !v.empty(); });
    };
    const qsizetype intestazione = RigaIntestazione(foglio);
    if (intestazione == foglio.Righe() || !leggi(intestazione)) {
        errore = QStringLiteral("il foglio %1 è vuoto, senza intestazione").arg(foglio.Nome());
        return false;
    }

    FormaElenco forma;
    const QStringList nomi = TestiCampi(riga.campi);
    if (!formaDi(nomi,
                 QStringLiteral("intestazione letta nel foglio %1, riga %2: \"%3\"")
                     .arg(foglio.Nome())
                     .arg(intestazione + 1)
                     .arg(Citato(nomi.join(QStringLiteral(" | ")))),
                 forma, errore))
        return false;

    // The code and esito in their columns, or in two after the sheet's last.
    int colonnaCodice = int(forma.colonne[CodiceFiscale]);
    int colonnaEsito = int(forma.colonne[Esito]);
    int prossima = std::max(foglio.Colonne(), int(forma.campi));
    if (colonnaCodice < 0) {
        colonnaCodice = prossima++;
        scrittore.Imposta(intestazione, colonnaCodice, "codice_fiscale");
    }
    if (colonnaEsito < 0) {
        colonnaEsito = prossima++;
        scrittore.Imposta(intestazione, colonnaEsito, "esito");
    }

    Giudice giudice(elenco_, oggi_, forma);
    Giudizio giudizio;
    std::vector<RigaConMotivo> motivi;
    RiepilogoElenco conti;
    const qsizetype righe = foglio.Righe();
    for (qsizetype r = intestazione + 1; r < righe; ++r) {
        if ((r & 4095) == 0) {
            if (ferma && ferma->load(std::memory_order_relaxed)) {
                fermato_ = true;
                errore = QStringLiteral("elaborazione fermata");
                return false;
            }
            if (avanzamento)
                avanzamento(conti.lette, r);
        }
        // An empty row is no person: it stays empty.
        if (!leggi(r))
            continue;
        giudice.Giudica(riga, r + 1, true, conti, motivi, giudizio);
        if (giudizio.rapido) {
            scrittore.Imposta(r, colonnaCodice, std::string_view(giudizio.codice, 16));
            continue;
        }
        if (!forma.Esistente() || giudizio.riempi)
            scrittore.Imposta(r, colonnaCodice, giudizio.calcolato);
        scrittore.Imposta(r, colonnaEsito, giudizio.esito);
        if (!giudizio.esito.isEmpty() && giudizio.esito != u"corrisponde")
            scrittore.Evidenzia(r, TipoDiMotivo(giudizio.esito) == TipoMotivo::CodiceFiscale
                                       ? Evidenza::Avviso
                                       : Evidenza::Errore);
        for (const RigaConMotivo &m : motivi)
            conMotivo(m);
        motivi.clear();
    }
    riepilogo.Aggiungi(conti);
    if (!scrittore.Salva(uscita)) {
        errore = QStringLiteral("scrittura non riuscita: %1").arg(scrittore.Errore());
        return false;
    }
    return true;
}

} // namespace sorvelo
