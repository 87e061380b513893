/*
 * Lets the type-ahead logic, which knows only the CasellaTesto interface, work on real Qt line
 * edits. Key events on the first edit are caught by an event filter, turned into key and shift
 * codes and passed to completamento_, which acts on the three edits through CasellaQt adapters.
 * The filter runs before the edit handles the event, so KeyDown sees the text as it was before
 * that key, while KeyUp sees the result.
 */
#include "completamentoqt.h"

#include "casellatesto.h"
#include "coloreinputqt.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace sorvelo {

// A line edit seen as a CasellaTesto. Tag is a dynamic property of the line
// edit, so the window can read it too.
class CasellaQt : public CasellaTesto
{
public:
    explicit CasellaQt(QLineEdit *casella)
        : casella_(casella)
    {
    }

    QString Testo() const override { return casella_->text(); }
    // setText moves the cursor to the end and drops the selection, so a selection must be set
    // after the text.
    void ImpostaTesto(const QString &testo) override { casella_->setText(testo); }
    void ImpostaSelStart(int inizio) override
    {
        casella_->setCursorPosition(qBound(0, inizio, static_cast<int>(casella_->text().size())));
    }
    void ImpostaSelLength(int lunghezza) override
    {
        // The selection starts at the cursor, so ImpostaSelStart must come first. With 6
        // characters and the cursor at 2, a length of 10 is cut to 4. Zero or less only clears the
        // selection.
        const int inizio = casella_->cursorPosition();
        const int massimo = static_cast<int>(casella_->text().size()) - inizio;
        if (lunghezza > 0)
            casella_->setSelection(inizio, qMin(lunghezza, massimo));
        else
            casella_->setCursorPosition(inizio);
    }
    ColoreInput Colore() const override { return ColoreInputDi(casella_); }
    void ImpostaColore(ColoreInput colore) override { ImpostaColoreInput(casella_, colore); }
    QString Tag() const override { return casella_->property("Tag").toString(); }
    void ImpostaTag(const QString &tag) override { casella_->setProperty("Tag", tag); }
    void DaiFocus() override { casella_->setFocus(Qt::OtherFocusReason); }

private:
    QLineEdit *casella_;
};

CompletamentoQt::CompletamentoQt(QLineEdit *Text1, QLineEdit *Text2, QLineEdit *Text3,
                                 Catalogo &catalogo, Avvisi &avvisi, QObject *parent)
    : QObject(parent)
    , text1_(Text1)
    , caselle_{std::make_unique<CasellaQt>(Text1), std::make_unique<CasellaQt>(Text2),
               std::make_unique<CasellaQt>(Text3)}
    , completamento_(*caselle_[0], *caselle_[1], *caselle_[2], catalogo, avvisi)
{
    Text1->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete CasellaQt to delete it.
CompletamentoQt::~CompletamentoQt() = default;

int CompletamentoQt::CodiceTasto(int tastoQt)
{
    switch (tastoQt) {
    case Qt::Key_PageUp:
        return CompletamentoLuogo::vbKeyPageUp;
    case Qt::Key_PageDown:
        return CompletamentoLuogo::vbKeyPageDown;
    case Qt::Key_Up:
        return CompletamentoLuogo::vbKeyUp;
    case Qt::Key_Down:
        return CompletamentoLuogo::vbKeyDown;
    default:
        return 0;
    }
}

namespace {

// The flags add up as bits: Shift with Ctrl gives 1 | 2 = 3.
int StatoShift(Qt::KeyboardModifiers modificatori)
{
    return (modificatori.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modificatori.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modificatori.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

bool CompletamentoQt::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == text1_) {
        if (evento->type() == QEvent::KeyPress) {
            const auto *tasto = static_cast<QKeyEvent *>(evento);
            completamento_.KeyDown(CodiceTasto(tasto->key()), StatoShift(tasto->modifiers()));
        } else if (evento->type() == QEvent::KeyRelease) {
            const auto *tasto = static_cast<QKeyEvent *>(evento);
            // A held key sends repeated press and release pairs; only the last release is not an
            // auto-repeat.
            if (!tasto->isAutoRepeat())
                completamento_.KeyUp(CodiceTasto(tasto->key()), StatoShift(tasto->modifiers()));
        }
    }
    // The line edit still gets every key and handles it its own way.
    return QObject::eventFilter(oggetto, evento);
}

} // namespace sorvelo
