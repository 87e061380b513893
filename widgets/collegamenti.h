#pragma once

#include <QString>

class QWidget;

namespace sorvelo {

class EtichettaCliccabile;

// Asks the desktop to open Destinazione (a web address, a bare "www." host or a
// "mailto:" text) with the user's default program, on behalf of Finestra. The
// text is handed over unchanged; every failure is ignored: no message, no
// retry, the windows stay as they were.
void ApriCollegamento(QWidget *Finestra, const QString &Destinazione);

// The text the mail labels open: "mailto:" + the address + the subject
// "Sorvelo - vers." + the version numbers ("...vers.1.3.2").
QString TestoPosta(const QString &indirizzo);
QString TestoPosta(const QString &indirizzo, quint16 major, quint16 minor, quint16 revision);

// The Clicks of a window's two link labels, the same in both windows: the
// site label opens its caption unchanged, the mail label the mail text built
// from its caption; each reads the caption when clicked and asks on behalf of
// the label's window.
void CollegaSitoEPosta(EtichettaCliccabile *sito, EtichettaCliccabile *posta);

} // namespace sorvelo
