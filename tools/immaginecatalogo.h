#pragma once

#include <QString>

namespace sorvelo {

// Writes, as C++ source, the places of a catalogue exactly as
// ElencoComuni::Scorri reads them, with the MD5 digest of the file's bytes.
// The console program compiles in the image of the catalogue built with it
// and, finding that very file beside itself, reads the places from the image
// instead of opening the file through the SQLite driver.
//
// The source defines, in the enclosing namespace, TestiImmagine (the texts,
// UTF-16, side by side; a text used by several places once), RigheImmagine
// (RigaImmagine records, in the order read) and ImprontaImmagine (the digest
// in hex). Returns false with a message on failure.
bool ScriviImmagineCatalogo(const QString &catalogo, const QString &uscita, QString &errore);

} // namespace sorvelo
