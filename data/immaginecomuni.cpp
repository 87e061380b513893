#include "immaginecomuni.h"

#include "elencocomuni.h"

#include <QtGlobal>

#include <limits>

namespace sorvelo {

namespace {

// A text of the image: where it starts in TestiImmagine and how long it is;
// a null text has the length -1.
struct TestoImmagine
{
    quint32 inizio;
    qint32 lunghezza;
};

// A place of the image; its days as Julian days, Aperto where open.
struct RigaImmagine
{
    TestoImmagine nome;
    TestoImmagine provincia;
    TestoImmagine codice;
    qint64 dal;
    qint64 al;
    TestoImmagine altroNome;
    bool secondaLingua;
};

constexpr qint64 Aperto = std::numeric_limits<qint64>::min();

#include "immaginecomuni.inc"

// A text that stays in the image: copies of it share no counter at all, so
// the threads that read the places never write to the same memory.
QString Testo(TestoImmagine testo)
{
    if (testo.lunghezza < 0)
        return {};
    return QString::fromRawData(reinterpret_cast<const QChar *>(TestiImmagine + testo.inizio),
                                testo.lunghezza);
}

QDate Giorno(qint64 giorno)
{
    return giorno == Aperto ? QDate() : QDate::fromJulianDay(giorno);
}

} // namespace

void ScorriImmagineComuni(const std::function<void(Comune &&)> &ricevi)
{
    for (const RigaImmagine &riga : RigheImmagine) {
        ricevi(Comune{.nome = Testo(riga.nome),
                      .provincia = Testo(riga.provincia),
                      .codice = Testo(riga.codice),
                      .dal = Giorno(riga.dal),
                      .al = Giorno(riga.al),
                      .altroNome = Testo(riga.altroNome),
                      .secondaLingua = riga.secondaLingua});
    }
}

QByteArray ImprontaImmagineComuni()
{
    return QByteArray::fromHex(ImprontaImmagine);
}

QDate DataDatiImmagineComuni()
{
    return Giorno(DataDatiImmagine);
}

void UsaImmagineComuni()
{
    ElencoComuni::ImpostaImmagine(ImprontaImmagineComuni(), ScorriImmagineComuni,
                                  DataDatiImmagineComuni());
}

} // namespace sorvelo
