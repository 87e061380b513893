/*
 * Gives the user a beep or a message box; Messaggio() holds its caller in exec() until the box is
 * closed.
 */
#include "avvisiqt.h"

#include "appinfo.h"

#include <QApplication>
#include <QMessageBox>

namespace sorvelo {

void AvvisiQt::Beep()
{
    QApplication::beep();
}

void AvvisiQt::Messaggio(const QString &testo)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(AppInfo::Titolo), testo,
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace sorvelo
