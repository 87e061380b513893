#pragma once

#include "avvisi.h"
#include "catalogo.h"
#include "completamentoluogo.h"

#include <QObject>

#include <memory>

class QLineEdit;

namespace sorvelo {

class CasellaQt;

// Runs the place-of-birth type-ahead on three line edits: an event filter on
// Text1 calls KeyDown at each key press (auto-repeats included) and KeyUp at
// each final key release. The key events always go on to Text1.
class CompletamentoQt : public QObject
{
    Q_OBJECT

public:
    CompletamentoQt(QLineEdit *Text1, QLineEdit *Text2, QLineEdit *Text3, Catalogo &catalogo,
                    Avvisi &avvisi, QObject *parent = nullptr);
    ~CompletamentoQt() override;

    // The code of a Qt key as the walk knows it (0 for keys it ignores).
    static int CodiceTasto(int tastoQt);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *text1_;
    std::unique_ptr<CasellaQt> caselle_[3];
    CompletamentoLuogo completamento_;
};

} // namespace sorvelo
