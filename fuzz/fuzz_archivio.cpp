// Any file given to "sorvelo-cf catalogo aggiorna" is read without a fault:
// the archive's reader either takes it, giving rows the catalogue can hold
// (a name that fits the place box, a cadastral code, a first day not after
// the last) and a data date, or refuses it whole, naming the line, with no
// row left.
//
// Input: the file's bytes.

#include "archiviocomuni.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

using namespace sorvelo;

namespace {

[[noreturn]] void violata(const char *proprieta, const QByteArray &ingresso)
{
    std::fprintf(stderr, "Property broken: %s\n%s\n", proprieta, ingresso.constData());
    std::abort();
}

bool CodiceCatastale(const QString &codice)
{
    return codice.size() == 4 && codice[0] >= u'A' && codice[0] <= u'Z' &&
           std::all_of(codice.begin() + 1, codice.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t dimensione)
{
    QByteArray ingresso(reinterpret_cast<const char *>(dati), qsizetype(dimensione));
    QBuffer file(&ingresso);
    file.open(QIODevice::ReadOnly);
    ArchivioComuni archivio;
    if (!archivio.Leggi(file)) {
        if (!archivio.Righe().isEmpty() || !archivio.Errore().startsWith(QStringLiteral("riga ")))
            violata("a refused file leaves no row and names the line", ingresso);
        return 0;
    }
    if (!archivio.DataAggiornamento().isValid())
        violata("an archive taken has a data date", ingresso);
    for (const Comune &riga : archivio.Righe()) {
        if (riga.nome.isEmpty() || riga.nome.size() > ArchivioComuni::LunghezzaMassimaNome ||
            riga.altroNome.size() > ArchivioComuni::LunghezzaMassimaNome)
            violata("every name fits the place box", ingresso);
        if (!CodiceCatastale(riga.codice))
            violata("every row has a cadastral code", ingresso);
        if (riga.dal.isValid() && riga.al.isValid() && riga.al < riga.dal)
            violata("no row ends before it begins", ingresso);
    }
    return 0;
}
