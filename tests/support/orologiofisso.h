#pragma once

#include "orologio.h"

#include <QDate>

namespace sorvelo::test {

// Today's date as the test sets it; the test may change the day at any time.
class OrologioFisso : public Orologio
{
public:
    explicit OrologioFisso(const QDate &giorno = QDate(2026, 12, 15))
        : oggi(giorno)
    {
    }
    QDate Oggi() const override { return oggi; }

    QDate oggi;
};

} // namespace sorvelo::test
