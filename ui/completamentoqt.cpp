#include "completamentoqt.h"

#include "coloreinputqt.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace sorvelo {

CasellaQt::CasellaQt(QLineEdit *casella)
    : casella_(casella)
{
}

QString CasellaQt::Testo() const
{
    return casella_->text();
}

void CasellaQt::ImpostaTesto(const QString &testo)
{
    casella_->setText(testo);
}

void CasellaQt::ImpostaSelStart(int inizio)
{
    casella_->setCursorPosition(qBound(0, inizio, static_cast<int>(casella_->text().size())));
}

void CasellaQt::ImpostaSelLength(int lunghezza)
{
    const int inizio = casella_->cursorPosition();
    const int massimo = static_cast<int>(casella_->text().size()) - inizio;
    if (lunghezza > 0)
        casella_->setSelection(inizio, qMin(lunghezza, massimo));
    else
        casella_->setCursorPosition(inizio);
}

void CasellaQt::ImpostaColore(ColoreInput colore)
{
    ImpostaColoreInput(casella_, colore);
}

void CasellaQt::DaiFocus()
{
    casella_->setFocus(Qt::OtherFocusReason);
}

CompletamentoQt::CompletamentoQt(QLineEdit *Text1, QLineEdit *Text2, QLineEdit *Text3,
                                 Catalogo &catalogo, Avvisi &avvisi)
    : text1_(Text1)
    , caselle_{CasellaQt(Text1), CasellaQt(Text2), CasellaQt(Text3)}
    , completamento_(caselle_[0], caselle_[1], caselle_[2], catalogo, avvisi)
{
    Text1->installEventFilter(this);
}

namespace {

// The code of a Qt key as the walk knows it (0 for keys it ignores).
int CodiceTasto(int tastoQt)
{
    switch (tastoQt) {
    case Qt::Key_PageUp:
        return CompletamentoLuogo::TastoPaginaSu;
    case Qt::Key_PageDown:
        return CompletamentoLuogo::TastoPaginaGiu;
    case Qt::Key_Up:
        return CompletamentoLuogo::TastoSu;
    case Qt::Key_Down:
        return CompletamentoLuogo::TastoGiu;
    default:
        return 0;
    }
}

} // namespace

bool CompletamentoQt::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == text1_) {
        if (evento->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent *>(evento)->key();
            if (!tastiPremuti_.contains(tasto))
                tastiPremuti_.append(tasto);
            completamento_.KeyDown(CodiceTasto(tasto));
        } else if (evento->type() == QEvent::KeyRelease) {
            const auto *rilascio = static_cast<QKeyEvent *>(evento);
            // Forgotten before KeyUp runs: a message it shows may bring back a
            // release of its own.
            if (!rilascio->isAutoRepeat() && tastiPremuti_.removeOne(rilascio->key()))
                completamento_.KeyUp();
        } else if (evento->type() == QEvent::FocusOut) {
            // Keys still down when the focus leaves are released elsewhere.
            tastiPremuti_.clear();
        }
    }
    // The line edit still gets every key and handles it its own way.
    return QObject::eventFilter(oggetto, evento);
}

} // namespace sorvelo
