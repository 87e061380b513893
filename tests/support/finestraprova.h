#pragma once

#include "avvisiregistrati.h"
#include "catalogo.h"
#include "form1.h"
#include "orologiofisso.h"

#include <QDate>
#include <QLocale>

#include <functional>
#include <memory>

namespace sorvelo::test {

// The main window with recorded messages, a fixed day, Italian regional
// settings and an end of program that only closes the window and counts. At
// the end it also records whether the catalogue had been closed first.
struct FinestraProva
{
    // allApertura, when given, looks at every message while it is "open",
    // start-up included.
    explicit FinestraProva(const QString &percorso = Catalogo::PercorsoPredefinito(),
                           const QDate &oggi = QDate(2026, 12, 15),
                           std::function<void(const QString &)> allApertura = {})
        : orologio(oggi)
    {
        avvisi.allApertura = std::move(allApertura);
        form = std::make_unique<Form1>(DipendenzeForm1{
            .avvisi = avvisi,
            .orologio = orologio,
            .percorsoCatalogo = percorso,
            .locale = QLocale(QLocale::Italian, QLocale::Italy),
            .termina = [this] {
                ++terminazioni;
                catalogoChiusoAllaFine = !form->catalogo().DB && !form->catalogo().COMUNI;
            }});
    }

    template <class T>
    T *controllo(const char *nome) const
    {
        return form->findChild<T *>(QLatin1String(nome));
    }

    AvvisiRegistrati avvisi;
    OrologioFisso orologio;
    int terminazioni = 0;
    bool catalogoChiusoAllaFine = false;
    std::unique_ptr<Form1> form;
};

} // namespace sorvelo::test
