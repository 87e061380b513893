/*
 * Keeps one About window in use at a time: a click on the registered label builds, loads and
 * places it, while a click with it still visible only brings it forward.
 */
#include "informazionisu.h"

#include "etichettacliccabile.h"
#include "frminformazionisu.h"

namespace sorvelo {

InformazioniSu::InformazioniSu(const Orologio &orologio, std::function<QDate()> dataElenco,
                               QObject *parent)
    : QObject(parent)
    , orologio_(orologio)
    , dataElenco_(std::move(dataElenco))
{
}

InformazioniSu::~InformazioniSu()
{
    delete finestra_;
}

void InformazioniSu::Mostra()
{
    if (!Finestra()) {
        finestra_ = new frmInformazioniSu(orologio_, dataElenco_);
        // Connected before Carica, which emits Caricato as its last step; a later connection would
        // miss this Load.
        connect(finestra_, &frmInformazioniSu::Caricato, this, &InformazioniSu::Caricata);
        finestra_->Carica();
        // The label's window may be gone by now: its QPointer is then null, and Colloca falls back
        // to the primary screen.
        finestra_->Colloca(principale_ ? principale_->screen() : nullptr);
    }
    finestra_->show();
    finestra_->raise();
    finestra_->activateWindow();
}

void InformazioniSu::MostraAlClic(EtichettaCliccabile *etichetta)
{
    principale_ = etichetta->window();
    connect(etichetta, &EtichettaCliccabile::clicked, this, &InformazioniSu::Mostra);
}

frmInformazioniSu *InformazioniSu::Finestra() const
{
    // A window that has been closed is already unloaded, even while its
    // deletion is still pending.
    return finestra_ && finestra_->isVisible() ? finestra_.data() : nullptr;
}

} // namespace sorvelo
