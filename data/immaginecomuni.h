#pragma once

#include "comune.h"

#include <QByteArray>
#include <QDate>

#include <functional>

namespace sorvelo {

// The places of the Comuni.mdb built with this program, compiled in: the
// same places, in the same order, that ElencoComuni::Scorri reads from that
// file. Where the catalogue to read is that very file (its digest is
// ImprontaImmagineComuni), these take the place of opening it: no SQLite
// driver, no query, and no memory of their own, as their texts stay where
// the program's image holds them.
void ScorriImmagineComuni(const std::function<void(Comune &&)> &ricevi);

// The MD5 digest of the file the image was taken from.
QByteArray ImprontaImmagineComuni();
// The data date that file records; invalid where it records none.
QDate DataDatiImmagineComuni();

// Makes the catalogue take these places for that very file
// (ElencoComuni::ImpostaImmagine): the programs call it once, at their start.
void UsaImmagineComuni();

} // namespace sorvelo
