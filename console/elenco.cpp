#include "elenco.h"

#include "calcolopersona.h"
#include "lettorecsv.h"
#include "scrittorecsv.h"

#include <array>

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

} // namespace

Elenco::Elenco(const IndiceLuoghi &indice, const QDate &oggi)
    : m_indice(indice)
    , m_oggi(oggi)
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

    std::array<qsizetype, Colonne> posizione;
    posizione.fill(-1);
    for (qsizetype i = 0; i < qsizetype(riga.campi.size()); ++i) {
        const QString nome = testo(riga.campi[size_t(i)]).trimmed().toLower();
        for (int c = 0; c < Colonne; ++c)
            if (posizione[size_t(c)] < 0 && nome == QLatin1String(NomiColonne[size_t(c)]))
                posizione[size_t(c)] = i;
    }
    QStringList mancanti;
    for (int c = 0; c < Obbligatorie; ++c)
        if (posizione[size_t(c)] < 0)
            mancanti << QString::fromLatin1(NomiColonne[size_t(c)]);
    if (!mancanti.isEmpty()) {
        errore = (mancanti.size() == 1 ? QStringLiteral("manca la colonna %1")
                                       : QStringLiteral("mancano le colonne %1"))
                     .arg(mancanti.join(QStringLiteral(", ")));
        return false;
    }
    const bool esistente = posizione[CodiceFiscale] >= 0;

    ScrittoreCsv scrittore(uscita, lettore.Separatore());
    const std::string fineRigaPredefinita(riga.fineRiga.empty() ? "\n" : riga.fineRiga);
    if (lettore.Bom())
        scrittore.Grezzo("\xEF\xBB\xBF");
    scrittore.Grezzo(riga.grezza);
    if (!esistente)
        scrittore.Campo("codice_fiscale");
    scrittore.Campo("esito");
    scrittore.Grezzo(fineRigaPredefinita);

    CalcolatorePersone calcolatore(m_indice, m_oggi);
    const auto valore = [&](Colonna c) {
        const qsizetype p = posizione[c];
        return p >= 0 && p < qsizetype(riga.campi.size()) ? testo(riga.campi[size_t(p)])
                                                          : QString();
    };
    while (lettore.Leggi(riga)) {
        ++riepilogo.lette;
        const CampiPersona campi{valore(Cognome), valore(Nome),  valore(DataNascita),
                                 valore(Sesso),   valore(Luogo), valore(Provincia)};
        EsitoPersona persona = calcolatore.Calcola(campi);
        QString esito;
        if (riga.virgoletteAperte)
            esito = QStringLiteral("virgolette non chiuse dalla riga %1").arg(riga.riga);
        else if (!persona.calcolato())
            esito = persona.motivo;
        else if (esistente)
            esito = ConfrontaCodice(valore(CodiceFiscale), persona.codice, m_indice, m_oggi);

        const bool buona = esito.isEmpty() || esito == u"corrisponde";
        ++(buona ? riepilogo.calcolate : riepilogo.conMotivo);

        scrittore.Grezzo(riga.grezza);
        if (!esistente)
            scrittore.Campo(vista(persona.codice.toLatin1()));
        scrittore.Campo(vista(esito.toUtf8()));
        scrittore.Grezzo(riga.fineRiga.empty() ? std::string_view(fineRigaPredefinita)
                                               : riga.fineRiga);
        if (!scrittore.Errore().isEmpty())
            break;
        if (avanzamento && riepilogo.lette % 4096 == 0)
            avanzamento(riepilogo.lette);
    }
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
