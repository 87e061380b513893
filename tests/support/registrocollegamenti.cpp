/*
 * Diverts the desktop's opening of addresses into a list: the constructor registers the slot Apri
 * by name for each scheme, and the destructor unregisters the same schemes.
 */
#include "registrocollegamenti.h"

#include <QDesktopServices>

namespace sorvelo::test {

namespace {
const char *const Schemi[] = {"http", "https", "mailto"};
}

RegistroCollegamenti::RegistroCollegamenti()
{
    for (const char *schema : Schemi)
        QDesktopServices::setUrlHandler(QLatin1String(schema), this, "Apri");
}

RegistroCollegamenti::~RegistroCollegamenti()
{
    for (const char *schema : Schemi)
        QDesktopServices::unsetUrlHandler(QLatin1String(schema));
}

void RegistroCollegamenti::Apri(const QUrl &indirizzo)
{
    aperti << indirizzo;
}

} // namespace sorvelo::test
