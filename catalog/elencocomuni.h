#pragma once

#include "comune.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace sorvelo {

class Database;

// The whole catalogue in memory, in catalogue order (name without ASCII
// letter case, then the order of the file), for the questions that a seek
// along the name cannot answer: places by cadastral code, and places by a
// name written without its accents or with extra blanks (ChiaveNome). Read
// once, then answered without the file.
class ElencoComuni
{
public:
    ElencoComuni() = default;
    // The places, already in catalogue order.
    explicit ElencoComuni(QList<Comune> comuni);

    // Opens the catalogue file, checks it as the window does, and reads every
    // row. Throws ErroreCatalogo.
    static ElencoComuni Carica(const QString &percorso);
    // Reads the rows of an open catalogue: all of them, or those with one
    // cadastral code. Throws ErroreCatalogo: TabellaMancante, NomeNullo,
    // DataNonValida, or a storage failure.
    static QList<Comune> Leggi(const Database &db, const std::optional<QString> &codice = {});
    // Reads the rows as Leggi does, handing each place to ricevi as it is
    // read, so that a caller that keeps less than every place never holds
    // them all.
    static void Scorri(const Database &db, const std::function<void(Comune &&)> &ricevi,
                       const std::optional<QString> &codice = {});

    const QList<Comune> &Tutti() const { return comuni_; }

    // Every place with that cadastral code, of any period, in catalogue order.
    QList<Comune> PerCodice(QStringView codice) const;
    // The places valid on that day (any day when it is invalid) whose name
    // has the key of nome, in catalogue order.
    QList<Comune> PerNome(QStringView nome, const QDate &data) const;
    // The first place in catalogue order valid on that day whose name's key
    // begins with the key of prefisso; none for an empty key.
    std::optional<Comune> PrimoPerPrefisso(QStringView prefisso, const QDate &data) const;

private:
    QList<Comune> comuni_;
    // (key of the name, position in comuni_), ordered.
    std::vector<std::pair<QString, qsizetype>> chiavi_;
    // Positions in comuni_ ordered by cadastral code, each code's in
    // catalogue order: a few bytes a place, where a hash of lists took many.
    std::vector<qsizetype> perCodice_;
};

} // namespace sorvelo
