#include "collegamenti.h"

#include "appinfo.h"
#include "etichettacliccabile.h"
#include "versione.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace sorvelo {

void ApriCollegamento(QWidget *Finestra, const QString &Destinazione)
{
    // Opening a link is a convenience: the result of the request is not
    // looked at, so whatever goes wrong stays here.
#ifdef Q_OS_WIN
    HWND proprietaria = Finestra ? reinterpret_cast<HWND>(Finestra->winId()) : nullptr;
    ShellExecuteW(proprietaria, L"open", reinterpret_cast<LPCWSTR>(Destinazione.utf16()), L"", L"",
                  SW_SHOWNORMAL);
#else
    Q_UNUSED(Finestra);
    // fromUserInput makes a bare "www." host a web address and leaves
    // "mailto:" and "http://" texts as they are.
    QDesktopServices::openUrl(QUrl::fromUserInput(Destinazione));
#endif
}

QString TestoPosta(const QString &indirizzo, quint16 major, quint16 minor, quint16 revision)
{
    // The subject's program name is fixed text, not the title of the build.
    return QStringLiteral("mailto:") + indirizzo + QStringLiteral("?SUBJECT=Sorvelo - vers.") +
           TestoVersione(major, minor, revision);
}

QString TestoPosta(const QString &indirizzo)
{
    return TestoPosta(indirizzo, AppInfo::Major, AppInfo::Minor, AppInfo::Revision);
}

void CollegaSitoEPosta(EtichettaCliccabile *sito, EtichettaCliccabile *posta)
{
    QObject::connect(sito, &EtichettaCliccabile::clicked, sito,
                     [sito] { ApriCollegamento(sito->window(), sito->text()); });
    QObject::connect(posta, &EtichettaCliccabile::clicked, posta,
                     [posta] { ApriCollegamento(posta->window(), TestoPosta(posta->text())); });
}

} // namespace sorvelo
