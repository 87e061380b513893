/*
 * Turns the archive of municipalities, a CSV with one record per period, into the sorted rows of a
 * catalogue. Leggi checks the header, then each record as it comes, and stops at the first fault.
 * The periods kept are sorted by code and day, which Unisci needs to join those that touch; the
 * foreign states are then added and the whole is sorted by name. Results are gathered in locals
 * and reach the members only at the end, so a failed reading leaves no rows, only the reason in
 * errore_.
 */
#include "archiviocomuni.h"

#include "capitalizzazione.h"
#include "lettorecsv.h"
#include "nomiistat.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <tuple>

namespace sorvelo {

namespace {

// The archive's header, in its order.
constexpr std::array<std::string_view, 18> Intestazione{"ID",
                                                        "DATAISTITUZIONE",
                                                        "DATACESSAZIONE",
                                                        "CODISTAT",
                                                        "CODCATASTALE",
                                                        "DENOMINAZIONE_IT",
                                                        "DENOMTRASLITTERATA",
                                                        "ALTRADENOMINAZIONE",
                                                        "ALTRADENOMTRASLITTERATA",
                                                        "ID_PROVINCIA",
                                                        "IDPROVINCIAISTAT",
                                                        "IDREGIONE",
                                                        "IDPREFETTURA",
                                                        "STATO",
                                                        "SIGLAPROVINCIA",
                                                        "FONTE",
                                                        "DATAULTIMOAGG",
                                                        "COD_DENOM"};

// The fields the catalogue takes, by their place in the header.
enum Campo : std::size_t {
    // Zero-based positions in Intestazione, used directly as indexes into a record's fields: a
    // change to the header's order must be made here too.
    DataIstituzione = 1,
    DataCessazione = 2,
    CodIstat = 3,
    CodCatastale = 4,
    DenominazioneIt = 5,
    AltraDenominazione = 7,
    SiglaProvincia = 14,
    DataUltimoAgg = 16,
};

// The archive's last day of a period still open.
QDate FineAperta()
{
    // Kept as a real date while periods are sorted and joined, since it then compares later than
    // the other days; Leggi turns it into a null date afterwards.
    return QDate(9999, 12, 31);
}

// The code the archive gives to the records of places that have none.
constexpr std::string_view SenzaCodice = "ND";

// The names longer than the place box, by code and as the archive writes
// them, in the form the catalogue writes them.
struct FormaBreve
{
    // Both codice and maiuscole must match exactly for nome to be used. Nome returns the short
    // form without measuring it again, so an entry added here must itself fit the place box.
    QStringView codice;
    QStringView maiuscole;
    QStringView nome;
};
constexpr std::array FormeBrevi{
    FormaBreve{u"C592", u"CHALLANT SAINT ANSELME ET CHALLANT SAINT VICTOR",
               u"Challant S. Anselme e Challant S. Victor"},
};

// The foreign states, as the catalogue has always had them.
constexpr QStringView IntestazioneStati = u"COMU_DESCR,COMU_PROV,COMU_COD,COMU_DAL,COMU_AL";

// Decodes UTF-8, putting replacement characters where bytes are malformed; Leggi therefore runs
// Utf8 on a record before it takes text from it.
QString Testo(std::string_view valore)
{
    return QString::fromUtf8(valore.data(), qsizetype(valore.size()));
}

QString TestoIntestazione()
{
    QStringList nomi;
    for (const std::string_view nome : Intestazione)
        nomi << Testo(nome);
    return nomi.join(u',');
}

// True for an empty text as well, so callers settle the length first. The comparison takes ASCII
// digits only, whatever the locale.
bool Cifre(std::string_view testo)
{
    return std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Maiuscola(char c)
{
    return c >= 'A' && c <= 'Z';
}

// A day that exists, written yyyy-mm-dd.
std::optional<QDate> Giorno(std::string_view testo)
{
    // The length comes first: the indexes and the substr calls after it rely on ten characters
    // being there.
    if (testo.size() != 10 || testo[4] != '-' || testo[7] != '-' || !Cifre(testo.substr(0, 4)) ||
        !Cifre(testo.substr(5, 2)) || !Cifre(testo.substr(8, 2)))
        return std::nullopt;
    // Builds the number digit by digit: for "1975" n goes 1, 19, 197, 1975. The digits were
    // checked above, so no other character gets in.
    const auto numero = [&](std::size_t da, std::size_t quanti) {
        int n = 0;
        for (const char c : testo.substr(da, quanti))
            n = n * 10 + (c - '0');
        return n;
    };
    const QDate giorno(numero(0, 4), numero(5, 2), numero(8, 2));
    // The form alone is not enough: "2023-02-30" passes the tests above, and only the calendar
    // refuses it.
    if (!giorno.isValid())
        return std::nullopt;
    return giorno;
}

// Stateless makes a sequence cut off at the end of the text an error, instead of the start of a
// character expected in a next call.
bool Utf8(std::string_view testo)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoding runs when the result is converted to a QString; without this variable hasError
    // would have nothing to report.
    const QString decodificato = utf8(QByteArrayView(testo.data(), qsizetype(testo.size())));
    return !utf8.hasError();
}

// "C592" passes, "c592" and "C59" do not. Nor does "ND", which is why Leggi tests for SenzaCodice
// beforehand.
bool CodiceCatastale(std::string_view testo)
{
    return testo.size() == 4 && Maiuscola(testo[0]) && Cifre(testo.substr(1));
}

bool Provincia(std::string_view testo)
{
    return testo.size() == 2 && Maiuscola(testo[0]) && Maiuscola(testo[1]);
}

// The name as the catalogue writes it, or none when it is too long and has
// no short form.
std::optional<QString> Nome(const NomiIstat &istat, const QString &codice,
                            const QString &codiceIstat, const QString &maiuscole)
{
    // ISTAT's spelling comes first; a missing or empty one falls through to the capitalisation
    // rule.
    QString nome = istat.Nome(codiceIstat, maiuscole).value_or(QString());
    if (nome.isEmpty())
        nome = Capitalizza(maiuscole);
    if (nome.size() <= ArchivioComuni::LunghezzaMassimaNome)
        return nome;
    for (const FormaBreve &breve : FormeBrevi) {
        if (breve.codice == codice && breve.maiuscole == maiuscole)
            return breve.nome.toString();
    }
    // Leggi refuses the whole archive on this, rather than cut a name: a new name that is too long
    // needs an entry in FormeBrevi.
    return std::nullopt;
}

// The place's name in its second language, in ISTAT's spelling where the
// list of 2024 writes it, otherwise by the rule; none where the archive gives
// none, or gives the Italian name again.
QString AltroNome(const NomiIstat &istat, const QString &codiceIstat, const QString &maiuscole,
                  const QString &nome)
{
    // The Italian name is already in the catalogue's spelling, so it is raised to capitals for the
    // comparison: "Roma" matches "ROMA" and yields no second name.
    if (maiuscole.isEmpty() || maiuscole == nome.toUpper())
        return {};
    return istat.AltroNome(codiceIstat, maiuscole).value_or(Capitalizza(maiuscole));
}

// Joins the periods of one code with the same names and province that touch
// or overlap. periodi is in the order of code, then first and last day.
QList<Comune> Unisci(const QList<Comune> &periodi, qsizetype &unite)
{
    QList<Comune> righe;
    righe.reserve(periodi.size());
    qsizetype inizioCodice = 0; // the first row of the code in hand
    for (const Comune &periodo : periodi) {
        if (righe.isEmpty() || righe.last().codice != periodo.codice)
            inizioCodice = righe.size();
        // The latest row of the code with that name and province: another
        // name in between (two names for the same years) does not part them.
        Comune *stessa = nullptr;
        // Goes backwards and stops at the start of the code's rows, so equal names under different
        // codes are never joined.
        for (qsizetype i = righe.size() - 1; i >= inizioCodice; --i) {
            if (righe[i].nome == periodo.nome && righe[i].provincia == periodo.provincia &&
                righe[i].altroNome == periodo.altroNome) {
                stessa = &righe[i];
                break;
            }
        }
        // The day after the last one still counts as touching: a row ending 1927-12-31 takes in a
        // period from 1928-01-01, while one from 1928-01-02 starts a new row.
        if (stessa && periodo.dal <= stessa->al.addDays(1)) {
            // The later end wins, since a period may lie wholly inside the row it joins and must
            // not shorten it. The first day needs no change: the input order puts the earliest
            // first.
            stessa->al = std::max(stessa->al, periodo.al);
            ++unite;
        } else {
            righe.append(periodo);
        }
    }
    return righe;
}

// The foreign states compiled into the library.
bool LeggiStati(QList<Comune> &stati, QString &errore)
{
    QFile file(QStringLiteral(":/archivio/stati_esteri.csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        errore = file.errorString();
        return false;
    }
    LettoreCsv lettore(file);
    RigaCsv riga;
    bool intestazione = false;
    while (lettore.Leggi(riga)) {
        const QString dove = QStringLiteral("riga %1: ").arg(riga.riga);
        if (!intestazione) {
            // The raw line is compared whole, so the columns must have exactly these names in this
            // order; the fields below are taken by position.
            intestazione = Testo(riga.grezza) == IntestazioneStati;
            if (!intestazione) {
                errore = dove + QStringLiteral("l'intestazione deve essere ") +
                         IntestazioneStati.toString();
                return false;
            }
            continue;
        }
        if (riga.campi.size() != 5) {
            errore = dove + QStringLiteral("%1 campi invece di 5").arg(riga.campi.size());
            return false;
        }
        // The columns follow the order of Comune's first members: name, province, code. The two
        // days start out null and are filled below.
        Comune stato{Testo(riga.campi[0]), Testo(riga.campi[1]), Testo(riga.campi[2])};
        // Pairs each day's text with the member it goes to. An empty field leaves that day null,
        // which for the last day is also how Leggi marks a period still open.
        for (const auto &[campo, giorno] :
             {std::pair{riga.campi[3], &stato.dal}, std::pair{riga.campi[4], &stato.al}}) {
            if (campo.empty())
                continue;
            const std::optional<QDate> letto = Giorno(campo);
            if (!letto) {
                errore =
                    dove + QStringLiteral("\"%1\" non è una data aaaa-mm-gg").arg(Testo(campo));
                return false;
            }
            *giorno = *letto;
        }
        stati.append(std::move(stato));
    }
    // Leggi returns false both at the end of the data and on a fault; only the error text tells
    // them apart.
    if (!lettore.Errore().isEmpty()) {
        errore = lettore.Errore();
        return false;
    }
    return true;
}

} // namespace

bool ArchivioComuni::Leggi(QIODevice &file)
{
    // Emptied before anything can fail, so that rows of an earlier reading never stand beside a
    // new error.
    righe_.clear();
    dataAggiornamento_ = QDate();
    conteggi_ = {};
    errore_.clear();

    const NomiIstat *istat = NomiIstat::Incorporati(errore_);
    if (!istat)
        return false;

    Conteggi conteggi;
    QDate aggiornamento;
    QList<Comune> periodi;
    LettoreCsv lettore(file);
    RigaCsv riga;
    bool intestazione = false;
    while (lettore.Leggi(riga)) {
        const auto rifiuta = [&](const QString &perche) {
            errore_ = QStringLiteral("riga %1: ").arg(riga.riga) + perche;
            return false;
        };
        if (!intestazione) {
            // Given both ends of both ranges, equal also compares the lengths: a header with a
            // column missing or added fails too.
            intestazione = std::equal(riga.campi.begin(), riga.campi.end(), Intestazione.begin(),
                                      Intestazione.end());
            if (!intestazione)
                return rifiuta(QStringLiteral("non è un archivio dei comuni: "
                                              "l'intestazione deve essere ") +
                               TestoIntestazione());
            continue;
        }
        // Tested before the number of fields: an unclosed quote takes in the commas and lines
        // after it, so the count would be wrong and its message misleading.
        if (riga.virgoletteAperte)
            return rifiuta(QStringLiteral("il record è troncato: un valore tra virgolette "
                                          "arriva alla fine del file"));
        if (riga.campi.size() != Intestazione.size()) {
            const QString quanti = QStringLiteral("%1 campi invece di %2")
                                       .arg(riga.campi.size())
                                       .arg(Intestazione.size());
            // The last record, without its line end: the file stops inside it.
            if (riga.fineRiga.empty() && riga.campi.size() < Intestazione.size())
                return rifiuta(QStringLiteral("il record è troncato: ") + quanti);
            return rifiuta(quanti);
        }
        if (!Utf8(riga.grezza))
            return rifiuta(QStringLiteral("non è UTF-8 valido"));

        // Indexes without a check of its own; the count of fields tested above is what makes each
        // Campo valid here.
        const auto campo = [&](Campo c) { return riga.campi[c]; };
        std::optional<QDate> giorni[3];
        const std::pair<Campo, const char *> date[3]{
            {DataIstituzione, "il primo giorno"},
            {DataCessazione, "l'ultimo giorno"},
            {DataUltimoAgg, "il giorno dell'ultima modifica"}};
        for (int i = 0; i < 3; ++i) {
            giorni[i] = Giorno(campo(date[i].first));
            if (!giorni[i])
                return rifiuta(
                    QStringLiteral("%1 \"%2\" non è una data aaaa-mm-gg")
                        .arg(QString::fromUtf8(date[i].second), Testo(campo(date[i].first))));
        }
        const QDate dal = *giorni[0];
        const QDate al = *giorni[1];
        // Equal days pass: a period may last a single day.
        if (al < dal)
            return rifiuta(QStringLiteral("il primo giorno %1 viene dopo l'ultimo %2")
                               .arg(dal.toString(Qt::ISODate), al.toString(Qt::ISODate)));
        const std::string_view codice = campo(CodCatastale);
        if (codice != SenzaCodice && !CodiceCatastale(codice))
            return rifiuta(QStringLiteral("il codice catastale \"%1\" non è né una lettera "
                                          "maiuscola e tre cifre né ND")
                               .arg(Testo(codice)));
        const QString maiuscole = Testo(campo(DenominazioneIt));
        if (maiuscole.isEmpty())
            return rifiuta(QStringLiteral("manca il nome"));
        if (!Provincia(campo(SiglaProvincia)))
            return rifiuta(QStringLiteral("la provincia \"%1\" non è di due lettere maiuscole")
                               .arg(Testo(campo(SiglaProvincia))));

        // Counted once the checks above are passed and before records without a code are set
        // aside, so these enter both the total and the latest update day. A null date compares
        // earlier than a valid one, so the first record sets that day.
        ++conteggi.record;
        aggiornamento = std::max(aggiornamento, *giorni[2]);
        if (codice == SenzaCodice) {
            ++conteggi.senzaCodice;
            continue;
        }
        const QString cod = Testo(codice);
        const std::optional<QString> nome = Nome(*istat, cod, Testo(campo(CodIstat)), maiuscole);
        if (!nome)
            return rifiuta(QStringLiteral("il nome \"%1\" supera i %2 caratteri della casella "
                                          "del luogo e non ha una forma breve")
                               .arg(maiuscole)
                               .arg(LunghezzaMassimaNome));
        QString altro =
            AltroNome(*istat, Testo(campo(CodIstat)), Testo(campo(AltraDenominazione)), *nome);
        // A second name longer than the place box is the formal title of a
        // municipality whose name holds both languages already ("Comune di
        // Duino Aurisina-Obcina Devin Nabrežina"): left out, and counted.
        if (altro.size() > LunghezzaMassimaNome) {
            ++conteggi.altriNomiLunghi;
            altro.clear();
        }
        periodi.append({*nome, Testo(campo(SiglaProvincia)), cod, dal, al, altro});
    }
    if (!lettore.Errore().isEmpty()) {
        errore_ = lettore.Errore();
        return false;
    }
    if (!intestazione) {
        errore_ = QStringLiteral("riga 1: non è un archivio dei comuni: il file è vuoto");
        return false;
    }
    // A header alone, or records without a code only: a file cut short, of
    // which a catalogue of the foreign states alone would be made.
    if (periodi.isEmpty() || !aggiornamento.isValid()) {
        errore_ = QStringLiteral("riga %1: l'archivio non ha nessun comune con il suo codice: il "
                                 "file è troncato")
                      .arg(lettore.Riga());
        return false;
    }

    // Unisci relies on this order: rows of a code must be adjacent, and their first days must not
    // go backwards. Records equal in all three keep the archive's order.
    std::stable_sort(periodi.begin(), periodi.end(), [](const Comune &a, const Comune &b) {
        return std::tie(a.codice, a.dal, a.al) < std::tie(b.codice, b.dal, b.al);
    });
    QList<Comune> righe = Unisci(periodi, conteggi.unite);
    // Only after the joining: a null date compares earlier than a valid one, so an open period
    // would sort before the closed ones and no later period could join it.
    for (Comune &riga : righe) {
        if (riga.al == FineAperta())
            riga.al = QDate();
    }

    QList<Comune> stati;
    QString errore;
    if (!LeggiStati(stati, errore)) {
        errore_ = QStringLiteral("stati_esteri.csv compilato nel programma: ") + errore;
        return false;
    }
    conteggi.stati = stati.size();
    // Added after Unisci, so the states' rows stay as their list gives them, with none joined.
    righe.append(stati);

    // The names are compared without regard to case and independently of the locale, so the order
    // is the same on every system. Rows of the same name follow by code, then by first day, a null
    // one first.
    std::stable_sort(righe.begin(), righe.end(), [](const Comune &a, const Comune &b) {
        if (const int nome = QString::compare(a.nome, b.nome, Qt::CaseInsensitive))
            return nome < 0;
        return std::tie(a.codice, a.dal) < std::tie(b.codice, b.dal);
    });
    // The states are included and the joined periods are not: 10 records, 1 without a code, 2
    // joined and 5 states give 10 - 1 - 2 + 5 = 12 rows.
    conteggi.righe = righe.size();

    righe_ = std::move(righe);
    dataAggiornamento_ = aggiornamento;
    conteggi_ = conteggi;
    return true;
}

bool ArchivioComuni::Leggi(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        // The other Leggi, which empties the members itself, is not reached when the file does not
        // open, so it is done here as well.
        righe_.clear();
        dataAggiornamento_ = QDate();
        conteggi_ = {};
        errore_ = percorso + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (Leggi(file))
        return true;
    // Puts the path before the reason already set, as in "comuni.csv: riga 12: manca il nome".
    errore_ = percorso + QStringLiteral(": ") + errore_;
    return false;
}

} // namespace sorvelo
