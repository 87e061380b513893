/*
 * Settles which catalogue file is read, the shipped one or the user's update, and words the
 * message for an update that fails. The choice starts on the shipped file and moves to the update
 * only once that has been opened, checked and dated, so each early return leaves the shipped one
 * chosen. A failure is carried inside the choice, where the overload taking Avvisi finds it.
 */
#include "catalogoinuso.h"

#include "avvisi.h"

#include "catalogo.h"
#include "database.h"
#include "elencocomuni.h"
#include "schemacatalogo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sorvelo {

PostiCatalogo PostiCatalogo::Predefiniti()
{
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a data folder the path must stay empty: appending the name would give "/Comuni.mdb",
    // at the root of the disk.
    return {.fornito = Catalogo::PercorsoPredefinito(),
            .aggiornamento = cartella.isEmpty() ? QString()
                                                : QDir::toNativeSeparators(
                                                      cartella + QStringLiteral("/Comuni.mdb"))};
}

QDate DataDatiFornito(const QString &fornito)
{
    // The places compiled in are those of the catalogue shipped with this
    // very build: their date needs no file opened.
    if (ElencoComuni::ImmagineImpostata())
        return ElencoComuni::DataDatiImmagine();
    try {
        const std::unique_ptr<Database> db = Database::OpenDatabase(fornito);
        return ElencoComuni::LeggiDataDati(*db);
    } catch (const ErroreCatalogo &) {
        // An invalid date makes Scegli skip the comparison, so an update that passed its checks is
        // then taken.
        return {};
    }
}

CatalogoInUso CatalogoInUso::Scegli(const PostiCatalogo &posti)
{
    CatalogoInUso scelta{.percorso = posti.fornito};
    if (posti.aggiornamento.isEmpty() || !QFileInfo::exists(posti.aggiornamento))
        return scelta;
    QDate data;
    std::shared_ptr<Database> db;
    try {
        db = Database::OpenDatabase(posti.aggiornamento);
        db->VerificaCatalogo(schema::Tabella, schema::IndiceNome);
        data = ElencoComuni::LeggiDataDati(*db);
    } catch (const ErroreCatalogo &errore) {
        scelta.guasto = errore;
        return scelta;
    }
    // Every update records its date; one without is no newer than anything.
    const QDate fornito = DataDatiFornito(posti.fornito);
    // With shipped data of 10 May, an update of 10 May is taken; one of 9 May, or undated, is not.
    if (fornito.isValid() && (!data.isValid() || data < fornito)) {
        scelta.dataScartato = data;
        return scelta;
    }
    scelta.percorso = posti.aggiornamento;
    scelta.origine = Origine::Aggiornamento;
    scelta.aperto = std::move(db);
    return scelta;
}

CatalogoInUso CatalogoInUso::Scegli(const PostiCatalogo &posti, Avvisi &avvisi)
{
    CatalogoInUso scelta = Scegli(posti);
    if (scelta.guasto)
        avvisi.Messaggio(scelta.Avviso(posti));
    return scelta;
}

QString CatalogoInUso::Avviso(const PostiCatalogo &posti) const
{
    if (!guasto)
        return {};
    // Both values go in with one arg call, so a "%2" inside the path is not replaced.
    return QStringLiteral("Il catalogo dei comuni aggiornato non si può usare:\n%1\n%2\n"
                          "Si usa quello fornito con il programma.")
        .arg(QDir::toNativeSeparators(posti.aggiornamento), guasto->Testo());
}

} // namespace sorvelo
