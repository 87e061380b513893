#pragma once

#include "comune.h"
#include "verificacodice.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sorvelo {

class Database;

// The catalogue of places in memory, the one every question about places is
// asked of: the type-ahead's seek and walk, places by a name written without
// its accents, by cadastral code, valid on a day, in a province. The places
// are kept in Italian dictionary order (ChiaveOrdine: letters first, accents
// and case only breaking ties), places of equal keys in the order they came.
//
// Built once, then only read, from any thread: the look-ups are made the
// first time they are asked, not before.
class ElencoComuni : public ValiditaLuoghi
{
public:
    ElencoComuni();
    // The places in any order; inOrdine says they come in the catalogue's
    // order already (as the builder writes them), so that they need not be
    // sorted again. dataDati: the day the data was last changed at its
    // source, invalid where unknown.
    explicit ElencoComuni(QList<Comune> comuni, bool inOrdine = false,
                          const QDate &dataDati = QDate());
    ~ElencoComuni() override;
    ElencoComuni(ElencoComuni &&) noexcept;
    ElencoComuni &operator=(ElencoComuni &&) noexcept;

    // The places of a catalogue file: the places compiled into the program
    // where the file is the very one they were taken from (ImpostaImmagine),
    // otherwise the file opened and checked as the window does. Throws
    // ErroreCatalogo.
    static ElencoComuni Carica(const QString &percorso);
    // Those of a file open already.
    static ElencoComuni Leggi(const Database &db);
    // Reads the rows of an open catalogue in the file's order, handing each
    // place to ricevi as it is read. Throws ErroreCatalogo: TabellaMancante,
    // NomeNullo, DataNonValida, or a storage failure.
    static void Scorri(const Database &db, const std::function<void(Comune &&)> &ricevi);
    // The data date the file records; invalid where it records none. Throws
    // ErroreCatalogo for a storage failure or a date that is no date.
    static QDate LeggiDataDati(const Database &db);

    // The places compiled into a program: the MD5 digest of the file they
    // were taken from, the function that hands them over in its order, and
    // its data date. Set once, before the first Carica.
    using ScorriImmagine = void (*)(const std::function<void(Comune &&)> &);
    static void ImpostaImmagine(QByteArray impronta, ScorriImmagine scorri,
                                const QDate &dataDati = QDate());
    // Whether the file is the one whose places are compiled in.
    static bool InImmagine(const QString &percorso);
    // Whether places are compiled in, and their data date.
    static bool ImmagineImpostata();
    static QDate DataDatiImmagine();

    const QList<Comune> &Tutti() const { return comuni_; }
    const QDate &DataDati() const { return dataDati_; }
    qsizetype Quanti() const { return comuni_.size(); }
    const Comune &operator[](qsizetype i) const { return comuni_[i]; }

    // The seek of the type-ahead: the first place, in order, not before the
    // typed text (ChiaveRicerca) and valid on the day (any place when the day
    // is invalid); Quanti() when none is.
    qsizetype Cerca(QStringView digitato, const QDate &giorno) const;
    // The next and the previous place valid on the day; -1 or Quanti() past
    // either end. From -1 the next is the first, from Quanti() the previous
    // is the last.
    qsizetype Successivo(qsizetype da, const QDate &giorno) const;
    qsizetype Precedente(qsizetype da, const QDate &giorno) const;

    // The places valid on that day (any day when it is invalid) whose name
    // has the key of nome (ChiaveNome), in order.
    QList<Comune> PerNome(QStringView nome, const QDate &giorno) const;
    // The first place in order valid on that day whose name's key begins
    // with the key of prefisso; none for an empty key.
    std::optional<Comune> PrimoPerPrefisso(QStringView prefisso, const QDate &giorno) const;

    // The places, of any period, whose name's words hold the words of nome
    // in the same order, others between them allowed: "Reggio Emilia" is
    // Reggio nell'Emilia, "Stati Uniti" the Stati Uniti d'America. Words are
    // those of the key (ChiaveNome) between blanks, apostrophes, hyphens,
    // dots and slashes. For a name that is no place's own: the look-up is
    // made the first time it is asked.
    QList<Comune> PerParole(QStringView nome) const;
    // Up to quanti names of places, of any period, whose keys are a few
    // edits from nome's, the nearest first: for a name no place has, what it
    // may have meant.
    QStringList NomiVicini(QStringView nome, int quanti) const;

    // A period of a place, as the look-up by code keeps them: the days and
    // where the place stands in the catalogue, side by side, so that a code's
    // periods are tried without reading its places.
    struct PeriodoLuogo
    {
        PeriodoValidita periodo;
        qint32 posizione;
    };
    // The periods of the places with that cadastral code, of any period, in
    // order; of the places of two names, those of the Italian one.
    std::span<const PeriodoLuogo> PeriodiPerCodice(std::string_view codice) const;
    std::span<const PeriodoLuogo> PeriodiPerCodice(QStringView codice) const;
    // Those of every code, by code: each code's span above lies within it.
    std::span<const PeriodoLuogo> PeriodiPerCodice() const;
    QList<Comune> PerCodice(QStringView codice) const;
    // The place with that cadastral code valid on that day, if any.
    const Comune *ValidoIl(QStringView codice, const QDate &giorno) const;
    QList<PeriodoValidita> Periodi(QStringView codice) const override;

    // Whether a place is in the province of that sign, in the province it had
    // or in the one its code has on oggi ("Forlì" is FO before 1992 and FC
    // after: a person born there in 1990 is found under either).
    bool InProvincia(const Comune &luogo, QStringView sigla, const QDate &oggi) const;

private:
    struct Ricerche;

    const std::vector<QString> &Chiavi() const;
    void Ordina();
    void IndicizzaCodici();

    QList<Comune> comuni_;
    bool inOrdine_ = false;
    QDate dataDati_;
    // The look-ups, each made the first time it is asked; held through a
    // pointer so that the catalogue can be moved.
    std::unique_ptr<Ricerche> ricerche_;
};

} // namespace sorvelo
