#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace sorvelo {

class ElencoComuni;

// The cursor COMUNI: a position in the catalogue's order (ElencoComuni),
// walked one place at a time. A seek goes to the first place not before the
// typed text; the places not valid on the reference date are passed over by
// seeks and moves alike. Places of equal names are walked one by one.
//
// Failures throw ErroreCatalogo. Only Seek changes NoMatch. After a failed
// seek the position is undefined: fields cannot be read and moves fail until
// a later seek succeeds.
class Recordset
{
public:
    // Starts on the first place, as a freshly opened table cursor does.
    explicit Recordset(const ElencoComuni &elenco);

    // The day as of which later seeks and moves see the catalogue; an invalid
    // date (the default) shows every place. The current place stays.
    void ImpostaDataRiferimento(const QDate &data) { dataRiferimento_ = data; }

    // Goes to the first place whose name is not before chiave in the
    // catalogue's order (ChiaveRicerca).
    void Seek(const QString &chiave);
    bool NoMatch() const { return noMatch_; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    void MoveNext();
    void MovePrevious();

    // The field of the current place by its column's name (COMU_DESCR,
    // COMU_PROV, COMU_COD, in any letter case) as text.
    QString Campo(const QString &nome) const;
    // The current place's first and last valid day; an invalid date where
    // the day is open or the catalogue has no validity days.
    std::pair<QDate, QDate> Validita() const;

private:
    void Muovi(bool avanti);
    void Richiedi() const;

    const ElencoComuni &elenco_;
    QDate dataRiferimento_;
    qsizetype posizione_ = -1;
    bool rigaCorrente_ = false;
    bool noMatch_ = false;
    bool eof_ = false;
    bool bof_ = false;
};

} // namespace sorvelo
