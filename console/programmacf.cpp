#include "programmacf.h"

#include "appinfo.h"
#include "calcolopersona.h"
#include "elenco.h"
#include "errorecatalogo.h"
#include "indiceluoghi.h"
#include "lavoroablocchi.h"
#include "orologio.h"
#include "rimozionesusegnale.h"
#include "scrittorecsv.h"
#include "verificacodice.h"
#include "verificaveloce.h"
#include "versione.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

namespace sorvelo {

namespace {

const char Aiuto[] =
    "Uso: sorvelo-cf COMANDO [OPZIONI]\n"
    "\n"
    "Calcola e verifica il codice fiscale, anche per elenchi di persone.\n"
    "\n"
    "Comandi:\n"
    "  calcola --cognome C --nome N --data D --sesso M|F --luogo L [--provincia PP]\n"
    "      Stampa il codice fiscale della persona. D si scrive gg/mm/aaaa o aaaa-mm-gg;\n"
    "      L è il nome del comune o dello stato valido alla data di nascita, o il suo\n"
    "      codice catastale; --provincia sceglie tra comuni con lo stesso nome.\n"
    "  verifica [--json] [CODICE...]\n"
    "      Verifica i codici dati, o quelli dello standard input, uno per riga.\n"
    "      Esce con 0 se sono tutti validi, con 1 altrimenti.\n"
    "  elenco [--output USCITA] [INGRESSO]\n"
    "      Legge un CSV di persone (colonne cognome, nome, data_nascita, sesso,\n"
    "      luogo, e se ci sono provincia e codice_fiscale) e lo riscrive con le\n"
    "      colonne codice_fiscale ed esito. Esce con 0 se ogni riga è calcolata o\n"
    "      corrisponde, con 3 se qualche riga ha un motivo nell'esito.\n"
    "\n"
    "Opzioni:\n"
    "  --catalogo FILE  il catalogo dei comuni da usare invece di Comuni.mdb\n"
    "                   accanto al programma\n"
    "  -h, --help       mostra questo aiuto\n"
    "  --version        mostra la versione\n"
    "\n"
    "\"-\" come INGRESSO o USCITA indica lo standard input o lo standard output.\n"
    "Gli errori vanno sullo standard error ed escono con 1.\n";

void scrivi(QIODevice &dispositivo, const QString &testo)
{
    dispositivo.write(testo.toUtf8());
}

int errore(AmbienteCf &ambiente, const QString &messaggio)
{
    scrivi(ambiente.errori, QStringLiteral("sorvelo-cf: %1\n").arg(messaggio));
    return 1;
}

// The arguments of one command: options with a value, switches and the rest.
struct Argomenti
{
    QHash<QString, QString> valori;
    QStringList interruttori;
    QStringList posizionali;
};

// Splits the arguments by the options the command knows; "--nome=valore" and
// "--nome valore" are both accepted, "--" ends the options.
std::optional<Argomenti> dividi(const QStringList &argomenti, const QStringList &conValore,
                                const QStringList &senzaValore, QString &problema)
{
    Argomenti risultato;
    bool opzioni = true;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString &a = argomenti[i];
        if (!opzioni || a == u"-" || !a.startsWith(u'-')) {
            risultato.posizionali << a;
            continue;
        }
        if (a == u"--") {
            opzioni = false;
            continue;
        }
        QString nome = a;
        std::optional<QString> valore;
        const qsizetype uguale = a.indexOf(u'=');
        if (a.startsWith(u"--") && uguale > 0) {
            nome = a.left(uguale);
            valore = a.mid(uguale + 1);
        }
        if (conValore.contains(nome)) {
            if (!valore) {
                if (i + 1 >= argomenti.size()) {
                    problema = QStringLiteral("manca il valore di %1").arg(nome);
                    return std::nullopt;
                }
                valore = argomenti[++i];
            }
            risultato.valori.insert(nome, *valore);
        } else if (senzaValore.contains(nome) && !valore) {
            risultato.interruttori << nome;
        } else {
            problema = QStringLiteral("opzione sconosciuta: %1").arg(a);
            return std::nullopt;
        }
    }
    return risultato;
}

// Reads the catalogue that the options name, handing each place to ricevi;
// false, with the message written and stato set, when it cannot be read.
bool leggiCatalogo(AmbienteCf &ambiente, const Argomenti &argomenti,
                   const std::function<void(Comune &&)> &ricevi, int &stato)
{
    const QString percorso =
        argomenti.valori.value(QStringLiteral("--catalogo"), ambiente.catalogoPredefinito);
    try {
        ambiente.leggiCatalogo(percorso, ricevi);
        return true;
    } catch (const ErroreCatalogo &e) {
        stato = errore(
            ambiente,
            QStringLiteral("catalogo dei comuni non leggibile (%1): %2").arg(percorso, e.Testo()));
        return false;
    }
}

std::optional<IndiceLuoghi> caricaIndice(AmbienteCf &ambiente, const Argomenti &argomenti,
                                         int &stato)
{
    QList<Comune> comuni;
    if (!leggiCatalogo(
            ambiente, argomenti, [&comuni](Comune &&c) { comuni.append(std::move(c)); }, stato))
        return std::nullopt;
    return IndiceLuoghi(std::move(comuni));
}

// Adds a text to a line of plain output: a tab or a line break inside it
// would break the line apart, so each becomes a blank.
void aggiungiInRiga(std::string &uscita, const QString &valore)
{
    const QByteArray utf8 = valore.toUtf8();
    for (const char c : utf8)
        uscita += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

// The places as the verification of codes needs them, read from the
// catalogue once: the tables of the quick path, filled as the places are
// read, and the places themselves, kept compactly with their texts side by
// side. The index of the whole catalogue, which holds every text as a string
// of its own and takes several times the memory, is made from them only when
// a line needs the full verification: a list of valid codes never does.
class LuoghiVerifica
{
public:
    explicit LuoghiVerifica(const QDate &oggi)
        : m_oggi(oggi)
        , m_veloce(oggi)
    {
        // Room for the places of the usual catalogue asked for at once: grown
        // step by step, the tables would touch about twice the memory they
        // keep. Room not used is never touched; more places grow as usual.
        constexpr size_t Attesi = 12000;
        m_testi.reserve(qsizetype(Attesi) * 20);
        m_voci.reserve(Attesi);
        m_coda.reserve(Attesi * 20);
        m_inizioCoda.reserve(Attesi + 1);
        m_veloce.Riserva(Attesi);
    }

    void Aggiungi(const Comune &c)
    {
        m_inOrdine = m_inOrdine && (m_voci.empty() || !PrimaNellIndice(c, m_ultimo));
        m_ultimo = c;
        m_testi += c.nome;
        m_testi += c.provincia;
        m_testi += c.codice;
        m_voci.push_back({quint32(c.nome.size()), quint32(c.provincia.size()),
                          quint32(c.codice.size()), c.dal, c.al});
        aggiungiVeloce(c);
    }

    // Once every place is in.
    void Completa()
    {
        m_ultimo = {};
        if (!m_inOrdine) {
            // The index puts the places in its order, which the quick path
            // must follow: the first place of a code valid on the day is the
            // one both choose.
            m_veloce = VerificaVeloce(m_oggi);
            m_coda.clear();
            m_inizioCoda.assign(1, 0);
            for (const Comune &c : Indice().Tutti())
                aggiungiVeloce(c);
        }
        m_veloce.Completa();
    }

    const IndiceLuoghi &Indice() const
    {
        std::call_once(m_indiceFatto, [this] {
            QList<Comune> comuni;
            comuni.reserve(qsizetype(m_voci.size()));
            qsizetype da = 0;
            const auto testo = [&](quint32 lunghezza) {
                const QString parte = m_testi.mid(da, lunghezza);
                da += lunghezza;
                return parte;
            };
            for (const Voce &v : m_voci) {
                Comune c;
                c.nome = testo(v.nome);
                c.provincia = testo(v.provincia);
                c.codice = testo(v.codice);
                c.dal = v.dal;
                c.al = v.al;
                comuni.append(std::move(c));
            }
            m_indice.emplace(std::move(comuni));
        });
        return *m_indice;
    }

    const VerificaVeloce &Veloce() const { return m_veloce; }

    // "\tname\tprovince" of the place at that position, ready to write.
    std::string_view Coda(qsizetype luogo) const
    {
        const size_t i = size_t(luogo);
        return {m_coda.data() + m_inizioCoda[i], m_inizioCoda[i + 1] - m_inizioCoda[i]};
    }

private:
    void aggiungiVeloce(const Comune &c)
    {
        m_veloce.Aggiungi(c.codice, {c.dal, c.al});
        for (const QString *valore : {&c.nome, &c.provincia}) {
            m_coda += '\t';
            aggiungiInRiga(m_coda, *valore);
        }
        m_inizioCoda.push_back(m_coda.size());
    }

    // A place's texts are in m_testi after those of the places before it.
    struct Voce
    {
        quint32 nome, provincia, codice; // lengths
        QDate dal, al;
    };

    QDate m_oggi;
    QString m_testi;
    std::vector<Voce> m_voci;
    Comune m_ultimo; // the place added last
    bool m_inOrdine = true;
    VerificaVeloce m_veloce;
    // The places' "\tname\tprovince", all in one string so that writing a
    // line reads little memory: place i is m_coda[m_inizioCoda[i]] to
    // m_coda[m_inizioCoda[i + 1]].
    std::string m_coda;
    std::vector<size_t> m_inizioCoda{0};
    mutable std::once_flag m_indiceFatto;
    mutable std::optional<IndiceLuoghi> m_indice;
};

int calcola(const QStringList &parametri, AmbienteCf &ambiente)
{
    QString problema;
    const auto argomenti =
        dividi(parametri,
               {"--cognome", "--nome", "--data", "--sesso", "--luogo", "--provincia", "--catalogo"},
               {}, problema);
    if (!argomenti)
        return errore(ambiente, problema);
    if (!argomenti->posizionali.isEmpty())
        return errore(ambiente,
                      QStringLiteral("argomento inatteso: %1").arg(argomenti->posizionali.first()));
    for (const char *necessaria : {"--cognome", "--nome", "--data", "--sesso", "--luogo"})
        if (!argomenti->valori.contains(QLatin1String(necessaria)))
            return errore(ambiente, QStringLiteral("manca l'opzione %1").arg(necessaria));

    int stato = 0;
    const std::optional<IndiceLuoghi> indice = caricaIndice(ambiente, *argomenti, stato);
    if (!indice)
        return stato;
    CalcolatorePersone calcolatore(*indice, ambiente.orologio.Oggi());
    const auto &v = argomenti->valori;
    const EsitoPersona esito =
        calcolatore.Calcola({v.value("--cognome"), v.value("--nome"), v.value("--data"),
                             v.value("--sesso"), v.value("--luogo"), v.value("--provincia")});
    if (!esito.calcolato())
        return errore(ambiente, esito.motivo);
    scrivi(ambiente.uscita, esito.codice + u'\n');
    return 0;
}

// A JSON string, escaped as the format wants.
void json(std::string &uscita, const QString &testo)
{
    uscita += '"';
    for (const char c : testo.toStdString()) {
        switch (c) {
        case '"':
            uscita += "\\\"";
            break;
        case '\\':
            uscita += "\\\\";
            break;
        case '\n':
            uscita += "\\n";
            break;
        case '\r':
            uscita += "\\r";
            break;
        case '\t':
            uscita += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char codice[8];
                std::snprintf(codice, sizeof codice, "\\u%04x", c);
                uscita += codice;
            } else {
                uscita += c;
            }
        }
    }
    uscita += '"';
}

void jsonOpzionale(std::string &uscita, const QString &testo)
{
    if (testo.isEmpty())
        uscita += "null";
    else
        json(uscita, testo);
}

// One line of the verification's output for a code.
void rigaVerifica(std::string &uscita, const QString &codice, const EsitoVerifica &esito,
                  const std::optional<Comune> &luogo, bool comeJson)
{
    const QString data = esito.valido ? esito.dataNascita.toString(Qt::ISODate) : QString();
    const QString sesso = esito.valido ? QString(esito.sesso) : QString();
    if (!comeJson) {
        const auto campo = [&](const QString &valore) {
            uscita += '\t';
            aggiungiInRiga(uscita, valore);
        };
        aggiungiInRiga(uscita, codice);
        if (esito.valido) {
            campo(QStringLiteral("valido"));
            campo(esito.normalizzato);
            campo(sesso);
            campo(data);
            campo(esito.codiceCatastale);
            campo(luogo ? luogo->nome : QString());
            campo(luogo ? luogo->provincia : QString());
        } else {
            campo(QStringLiteral("non valido"));
            campo(esito.motivo);
        }
        uscita += '\n';
        return;
    }
    uscita += "{\"codice\":";
    json(uscita, codice);
    uscita += esito.valido ? ",\"valido\":true" : ",\"valido\":false,\"motivo\":";
    if (!esito.valido)
        json(uscita, esito.motivo);
    uscita += ",\"normalizzato\":";
    jsonOpzionale(uscita, esito.valido ? esito.normalizzato : QString());
    uscita += esito.valido && esito.omocodico ? ",\"omocodico\":true" : ",\"omocodico\":false";
    uscita += ",\"sesso\":";
    jsonOpzionale(uscita, sesso);
    uscita += ",\"data_nascita\":";
    jsonOpzionale(uscita, data);
    uscita += ",\"codice_luogo\":";
    jsonOpzionale(uscita, esito.valido ? esito.codiceCatastale : QString());
    uscita += ",\"luogo\":";
    jsonOpzionale(uscita, luogo ? luogo->nome : QString());
    uscita += ",\"provincia\":";
    jsonOpzionale(uscita, luogo ? luogo->provincia : QString());
    uscita += "}\n";
}

int verifica(const QStringList &parametri, AmbienteCf &ambiente)
{
    QString problema;
    const auto argomenti = dividi(parametri, {"--catalogo"}, {"--json"}, problema);
    if (!argomenti)
        return errore(ambiente, problema);
    const bool comeJson = argomenti->interruttori.contains(QStringLiteral("--json"));
    const QDate oggi = ambiente.orologio.Oggi();
    int stato = 0;
    LuoghiVerifica luoghi(oggi);
    if (!leggiCatalogo(
            ambiente, *argomenti, [&luoghi](Comune &&c) { luoghi.Aggiungi(c); }, stato))
        return stato;
    luoghi.Completa();

    // The line of one code, through the full verification; true when valid.
    const auto una = [&](std::string &uscita, const QString &codice) {
        const IndiceLuoghi &indice = luoghi.Indice();
        const EsitoVerifica esito = VerificaCodFis(codice, indice, oggi);
        const std::optional<Comune> luogo =
            esito.valido ? indice.ValidoIl(esito.codiceCatastale, esito.dataNascita) : std::nullopt;
        rigaVerifica(uscita, codice, esito, luogo, comeJson);
        return esito.valido;
    };

    // A valid code on a line of plain text is written from bytes, with the
    // place's name and province prepared once; every other line goes through
    // the full verification above, which gives the same line.
    const VerificaVeloce &veloce = luoghi.Veloce();
    const auto rigaVeloce = [&](std::string &uscita, QByteArrayView riga) {
        VerificaVeloce::Esito esito;
        if (comeJson || !veloce.Verifica({riga.data(), size_t(riga.size())}, esito))
            return false;
        const std::string_view nomeLuogo = luoghi.Coda(esito.luogo);
        // The line as given (blanks in place of tabs), then the fields, put
        // together in one piece and added at once: most lines fit in a small
        // buffer, where copying each piece needs no call.
        const auto scrivi = [&](char *fine) {
            const auto numero = [&fine](int valore, int cifre) {
                for (int i = cifre - 1; i >= 0; --i, valore /= 10)
                    fine[i] = static_cast<char>('0' + valore % 10);
                fine += cifre;
            };
            for (const char c : riga)
                *fine++ = c == '\t' || c == '\r' ? ' ' : c;
            fine = std::copy_n("\tvalido\t", 8, fine);
            fine = std::copy_n(esito.normalizzato, 16, fine);
            *fine++ = '\t';
            *fine++ = esito.sesso;
            *fine++ = '\t';
            numero(esito.anno, 4);
            *fine++ = '-';
            numero(esito.mese, 2);
            *fine++ = '-';
            numero(esito.giorno, 2);
            *fine++ = '\t';
            fine = std::copy_n(esito.normalizzato + 11, 4, fine);
            fine = std::copy(nomeLuogo.begin(), nomeLuogo.end(), fine);
            *fine = '\n';
        };
        const size_t lunghezza = size_t(riga.size()) + 43 + nomeLuogo.size();
        char breve[160];
        if (lunghezza <= sizeof breve) {
            scrivi(breve);
            uscita.append(breve, lunghezza);
        } else {
            const size_t inizio = uscita.size();
            uscita.resize(inizio + lunghezza);
            scrivi(uscita.data() + inizio);
        }
        return true;
    };

    bool tuttiValidi = true;
    const QStringList posizionali = argomenti->posizionali;
    if (!posizionali.isEmpty() && !(posizionali.size() == 1 && posizionali[0] == u"-")) {
        std::string uscita;
        for (const QString &codice : posizionali)
            tuttiValidi = una(uscita, codice) && tuttiValidi;
        ambiente.uscita.write(uscita.data(), qint64(uscita.size()));
        return tuttiValidi ? 0 : 1;
    }

    // One code a line; a line of blanks only is no code. The input is read in
    // blocks of whole lines, which two threads verify.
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
    struct Corsia
    {
        const decltype(una) &piena;         // the full verification
        const decltype(rigaVeloce) &rapida; // the one from bytes

        void Calcola(Blocco &blocco) const
        {
            std::string_view resto = blocco.righe;
            while (!resto.empty()) {
                const size_t a = std::min(resto.find('\n'), resto.size());
                QByteArrayView riga(resto.data(), qsizetype(a));
                resto.remove_prefix(std::min(a + 1, resto.size()));
                if (riga.endsWith('\r'))
                    riga.chop(1);
                // A blank line is no code; the quick path, which writes
                // nothing for a line it declines, is tried first.
                if (!rapida(blocco.uscita, riga) && !riga.trimmed().isEmpty())
                    blocco.tuttiValidi =
                        piena(blocco.uscita, QString::fromUtf8(riga)) && blocco.tuttiValidi;
            }
        }
    };
    // Blocks of this much input: about four times as much output each, and
    // four blocks in memory at a time.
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
            return Corsia{una, rigaVeloce};
        },
        [&](const Blocco &blocco) {
            ambiente.uscita.write(blocco.uscita.data(), qint64(blocco.uscita.size()));
            tuttiValidi = blocco.tuttiValidi && tuttiValidi;
            return true;
        });
    if (!erroreLettura.isEmpty())
        return errore(ambiente, QStringLiteral("lettura non riuscita: %1").arg(erroreLettura));
    return tuttiValidi ? 0 : 1;
}

int elenco(const QStringList &parametri, AmbienteCf &ambiente)
{
    QString problema;
    const auto argomenti = dividi(parametri, {"--output", "--catalogo"}, {}, problema);
    if (!argomenti)
        return errore(ambiente, problema);
    if (argomenti->posizionali.size() > 1)
        return errore(
            ambiente,
            QStringLiteral("un solo file di ingresso, non %1").arg(argomenti->posizionali.size()));
    const QString nomeIngresso = argomenti->posizionali.value(0, QStringLiteral("-"));
    const QString nomeUscita = argomenti->valori.value(QStringLiteral("--output"), "-");

    QFile fileIngresso(nomeIngresso);
    QIODevice *ingresso = &ambiente.ingresso;
    if (nomeIngresso != u"-") {
        if (!fileIngresso.open(QIODevice::ReadOnly))
            return errore(ambiente, QStringLiteral("impossibile leggere %1: %2")
                                        .arg(nomeIngresso, fileIngresso.errorString()));
        ingresso = &fileIngresso;
    }

    int stato = 0;
    const std::optional<IndiceLuoghi> indice = caricaIndice(ambiente, *argomenti, stato);
    if (!indice)
        return stato;

    // A file is written beside its target and renamed into place only when
    // complete, so an interrupted run leaves an earlier file of that name as it
    // was. What exists and is not a file (a terminal, a pipe, a device) is
    // written directly: renaming a file over it would replace it.
    const bool suFile = nomeUscita != u"-";
    const bool diretta = suFile && QFileInfo::exists(nomeUscita) && !QFileInfo(nomeUscita).isFile();
    // Interrupted, the run leaves no temporary file behind either.
    std::optional<RimozioneSuSegnale> rimozione;
    if (suFile && !diretta)
        rimozione.emplace();
    QSaveFile fileUscita(nomeUscita);
    QFile dispositivoUscita(nomeUscita);
    QFileDevice *aperta = diretta ? static_cast<QFileDevice *>(&dispositivoUscita) : &fileUscita;
    QIODevice *uscita = &ambiente.uscita;
    if (suFile) {
        if (!aperta->open(QIODevice::WriteOnly))
            return errore(ambiente, QStringLiteral("impossibile scrivere %1: %2")
                                        .arg(nomeUscita, aperta->errorString()));
        uscita = aperta;
    }
    if (rimozione)
        rimozione->Sorveglia(fileUscita);

    Elenco lavoro(*indice, ambiente.orologio.Oggi());
    QElapsedTimer orologio;
    orologio.start();
    if (ambiente.terminale) {
        lavoro.avanzamento = [&](qint64 righe) {
            const double secondi = qMax<qint64>(orologio.elapsed(), 1) / 1000.0;
            scrivi(ambiente.errori, QStringLiteral("\r%1 righe, %2 righe/s ")
                                        .arg(righe)
                                        .arg(qRound64(double(righe) / secondi)));
        };
    }
    RiepilogoElenco riepilogo;
    QString motivo;
    const bool riuscito = lavoro.Esegui(*ingresso, *uscita, riepilogo, motivo);
    fileIngresso.close();
    if (ambiente.terminale)
        scrivi(ambiente.errori, QStringLiteral("\r\x1b[K"));
    if (!riuscito) {
        if (suFile && !diretta)
            fileUscita.cancelWriting();
        return errore(ambiente, motivo);
    }
    if (rimozione)
        rimozione->Trattieni();
    const bool chiusa = !suFile || (diretta ? dispositivoUscita.flush() : fileUscita.commit());
    if (!chiusa)
        return errore(
            ambiente,
            QStringLiteral("impossibile scrivere %1: %2").arg(nomeUscita, aperta->errorString()));
    scrivi(ambiente.errori, QStringLiteral("righe lette: %1, calcolate: %2, con un motivo: %3\n")
                                .arg(riepilogo.lette)
                                .arg(riepilogo.calcolate)
                                .arg(riepilogo.conMotivo));
    return riepilogo.conMotivo > 0 ? 3 : 0;
}

} // namespace

int EseguiCf(const QStringList &argomenti, AmbienteCf &ambiente)
{
    const QString comando = argomenti.value(0);
    if (comando == u"-h" || comando == u"--help" || comando == u"aiuto") {
        ambiente.uscita.write(Aiuto);
        return 0;
    }
    if (comando == u"--version") {
        scrivi(ambiente.uscita, QStringLiteral("sorvelo-cf (%1) %2\n")
                                    .arg(QString::fromUtf8(AppInfo::Titolo), TestoVersione()));
        return 0;
    }
    const QStringList resto = argomenti.mid(1);
    if (resto.contains(QStringLiteral("--help")) || resto.contains(QStringLiteral("-h"))) {
        ambiente.uscita.write(Aiuto);
        return 0;
    }
    if (comando == u"calcola")
        return calcola(resto, ambiente);
    if (comando == u"verifica")
        return verifica(resto, ambiente);
    if (comando == u"elenco")
        return elenco(resto, ambiente);
    if (comando.isEmpty())
        errore(ambiente, QStringLiteral("manca il comando (calcola, verifica o elenco)"));
    else
        errore(ambiente, QStringLiteral("comando sconosciuto: %1").arg(comando));
    scrivi(ambiente.errori, QStringLiteral("Per l'aiuto: sorvelo-cf --help\n"));
    return 1;
}

} // namespace sorvelo
