#pragma once

#include "verificacodice.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <string_view>
#include <utility>
#include <vector>

namespace sorvelo {

// The verification of VerificaCodFis for long lists of codes: the line is read
// as bytes and the places are found in a table indexed by the cadastral code,
// so that a code builds no string. It decides only the common case, a line of
// ASCII holding a valid code; every other line is left to VerificaCodFis,
// which also names the failure.
class VerificaVeloce
{
public:
    // One period of a place; a code's place is the first of its cadastral code,
    // in this order, whose period holds the date of birth.
    struct Luogo
    {
        QString codice; // a capital letter and three digits; others are ignored
        PeriodoValidita periodo;
    };

    struct Esito
    {
        char normalizzato[16];
        char sesso; // 'M' or 'F'
        QDate dataNascita;
        int anno, mese, giorno; // of dataNascita
        qsizetype luogo;        // position in the list given to the constructor
    };

    VerificaVeloce(const QList<Luogo> &luoghi, const QDate &oggi);

    // Built a place at a time, for a caller that never holds the whole list:
    // Aggiungi each place in the order of the list, then Completa once,
    // before the first Verifica. The same as the constructor above.
    explicit VerificaVeloce(const QDate &oggi);
    // Room for that many places asked for at once (optional): grown step by
    // step, the places held until Completa would touch about twice their
    // memory.
    void Riserva(qsizetype luoghi);
    void Aggiungi(QStringView codice, const PeriodoValidita &periodo);
    void Completa();

    // True when the line holds a valid code; esito then says what
    // VerificaCodFis says of it. False when the line needs VerificaCodFis.
    bool Verifica(std::string_view riga, Esito &esito) const;

private:
    struct Periodo
    {
        qint64 dal; // Julian days, open ends as the extremes
        qint64 al;
        qsizetype luogo;
    };

    // The periods of code letter * 1000 + digits are m_periodi[m_inizio[i]] to
    // m_periodi[m_inizio[i + 1]].
    std::vector<quint32> m_inizio;
    std::vector<Periodo> m_periodi;
    // While being built: the places added, each with its code's index (-1
    // for a code the table does not hold), in the order of the list.
    std::vector<std::pair<int, PeriodoValidita>> m_aggiunti;
    QDate m_oggi;
    QDate m_limite;
    qint64 m_giornoOggi; // the same two days, as Julian days
    qint64 m_giornoLimite;
    int m_annoOggi;
    int m_annoLimite;
};

} // namespace sorvelo
