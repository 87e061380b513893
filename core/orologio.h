#pragma once

#include <QDate>

namespace sorvelo {

// Today's date. The windows ask it instead of the system clock so that tests
// can set any day.
class Orologio
{
public:
    virtual ~Orologio();
    virtual QDate Oggi() const;
};

} // namespace sorvelo
