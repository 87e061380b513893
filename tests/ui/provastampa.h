#pragma once

#include "avvisiregistrati.h"
#include "finestraprova.h"
#include "form1.h"
#include "stampante.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace sorvelo::test {

// The main window, shown, with recorded messages, a fixed day, Italian
// regional settings, the catalogue beside the executable and the given
// printer.
struct ProvaStampa
{
    explicit ProvaStampa(std::shared_ptr<Stampante> stampante)
        : form(DipendenzeForm1{.avvisi = avvisi,
                               .orologio = orologio,
                               .locale = QLocale(QLocale::Italian, QLocale::Italy),
                               .stampante = std::move(stampante)})
    {
        form.show();
        form.activateWindow();
    }

    QWidget *controllo(const char *nome) const
    {
        return form.findChild<QWidget *>(QLatin1String(nome));
    }
    QString testo(const char *nome) const
    {
        return form.findChild<QLineEdit *>(QLatin1String(nome))->text();
    }

    // Types a request into the boxes (the place through the type-ahead) and
    // clicks "&Elabora".
    void Calcola()
    {
        QTest::keyClicks(controllo("txtCognome"), QStringLiteral("rossi"));
        QTest::keyClicks(controllo("txtNome"), QStringLiteral("mario"));
        QTest::keyClicks(controllo("txtDataNascita"), QStringLiteral("12/03/1985"));
        QTest::keyClicks(controllo("Text1"), QStringLiteral("roma"));
        QTest::mouseClick(controllo("cmdElabora"), Qt::LeftButton);
    }

    void ClicStampa() { QTest::mouseClick(controllo("cmdStampa"), Qt::LeftButton); }

    AvvisiRegistrati avvisi;
    OrologioFisso orologio{QDate(2026, 12, 15)};
    Form1 form;
};

} // namespace sorvelo::test
