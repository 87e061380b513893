#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace sorvelo::test {

// Takes the place of the desktop's web browser and mail program while it
// lives: every http, https and mailto address the program asks the desktop
// to open is recorded here instead, in order.
class RegistroCollegamenti : public QObject
{
    Q_OBJECT

public:
    RegistroCollegamenti();
    ~RegistroCollegamenti() override;

    QList<QUrl> aperti;

public slots:
    void Apri(const QUrl &indirizzo);
};

} // namespace sorvelo::test
