#include "completamentoluogo.h"

#include "chiavenome.h"
#include "orologio.h"

#include <QScopeGuard>

namespace sorvelo {

namespace {

// The typed text: the box's text without leading and trailing spaces.
QString TogliSpazi(const QString &testo)
{
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo.at(inizio) == u' ')
        ++inizio;
    while (fine > inizio && testo.at(fine - 1) == u' ')
        --fine;
    return testo.mid(inizio, fine - inizio);
}

// The selection that takes the completed tail: from the typed text's end to
// the end of what the box holds. None when the box holds less than the typed
// text: a negative selection length is refused.
std::optional<DecisioneLuogo::Selezione> Coda(const QString &testo, qsizetype digitati)
{
    const qsizetype lunghezza = testo.size() - digitati;
    if (lunghezza < 0)
        return std::nullopt;
    return DecisioneLuogo::Selezione{static_cast<int>(digitati), static_cast<int>(lunghezza)};
}

// The length of the beginning of nome that has the key of digitato ("Cantù"
// for "CANTU'"), or -1 when none has.
qsizetype ParteCorrispondente(const QString &nome, const QString &digitato)
{
    const QString chiave = ChiaveNome(digitato);
    for (qsizetype k = 1; k <= nome.size(); ++k) {
        const QString parte = ChiaveNome(QStringView(nome).left(k));
        if (parte == chiave)
            return k;
        if (parte.size() > chiave.size())
            break;
    }
    return -1;
}

// Writes into luogo the current row's province, then its code (with its name
// and days). A field that fails to read is skipped, so the boxes keep what
// they showed of it; with finoAlPrimoErrore the failure ends the reading and
// is thrown on. The decision shows the place anew once a field was read.
void LeggiLuogo(Recordset &comuni, std::optional<Comune> &luogo, DecisioneLuogo &decisione,
                bool finoAlPrimoErrore)
{
    Comune nuovo = luogo.value_or(Comune{});
    bool letto = false;
    const auto campo = [&](auto &&passo) {
        try {
            passo();
            letto = true;
        } catch (const ErroreCatalogo &) {
            if (finoAlPrimoErrore) {
                if (letto) {
                    luogo = nuovo;
                    decisione.luogoCambiato = true;
                }
                throw;
            }
        }
    };
    campo([&] { nuovo.provincia = comuni.Campo(QString(schema::ColonnaProvincia)); });
    campo([&] {
        nuovo.codice = comuni.Campo(QString(schema::ColonnaCodice));
        nuovo.nome = comuni.Campo(QString(schema::ColonnaNome));
        const auto [dal, al] = comuni.Validita();
        nuovo.dal = dal;
        nuovo.al = al;
    });
    if (letto) {
        luogo = nuovo;
        decisione.luogoCambiato = true;
    }
}

} // namespace

CompletamentoLuogo::CompletamentoLuogo(Catalogo &catalogo, const Orologio &orologio,
                                       qsizetype lunghezzaMassima)
    : catalogo_(catalogo)
    , lunghezzaMassima_(lunghezzaMassima)
    , dataRiferimento_(orologio.Oggi())
{
}

DecisioneLuogo CompletamentoLuogo::KeyUp(const QString &text1, Cammino cammino)
{
    DecisioneLuogo decisione;
    decisione.testo = text1;
    // A key that changed nothing since the previous release (Shift before a
    // capital letter, Ctrl+A, an arrow or Home) leaves the box as it is: the
    // completion would otherwise run again on the whole name and drop the
    // selected tail that the next letter is to replace.
    const bool invariato = cammino == Cammino::Nessuno && testoRilasciato_ == text1;
    if (invariato) {
        decisione.luogo = luogo_;
        return decisione;
    }
    // A release that failed leaves nothing to keep: the next one tries again.
    const auto ricorda = qScopeGuard([&] {
        testoRilasciato_ = decisione.errore ? std::nullopt : std::optional(decisione.testo);
    });
    try {
        const QString digitato = TogliSpazi(text1);
        if (digitato.isEmpty()) {
            tag_.clear();
            decisione.luogo = luogo_;
            return decisione;
        }
        ColoreInput colore = ColoreInput::Nero;
        Recordset &comuni = catalogo_.Comuni();
        comuni.ImpostaDataRiferimento(dataRiferimento_);
        comuni.Seek(digitato);
        decisione.esito = DecisioneLuogo::Esito::Completato;
        // A seek that finds no row (the text sorts after every name) keeps the
        // previous choice: the text turns black, the place stays.
        if (!comuni.NoMatch() && !comuni.Eof()) {
            const QString descr = comuni.Campo(QString(schema::ColonnaNome));
            bool inizia = descr.left(digitato.size()).toUpper() == digitato.toUpper();
            // How much of the name the typed text stands for.
            qsizetype lunghezzaDigitata = digitato.size();
            if (!inizia) {
                // Typed without its accents ("cantu", "citta di"): the order
                // put the name that has them here, in its own spelling.
                lunghezzaDigitata = ParteCorrispondente(descr, digitato);
                inizia = lunghezzaDigitata >= 0;
            }
            if (inizia) {
                if (digitato.size() > tag_.size()) {
                    decisione.testo = descr.left(lunghezzaMassima_);
                    decisione.testoCambiato = true;
                    decisione.selezione = Coda(decisione.testo, lunghezzaDigitata);
                    if (!decisione.selezione)
                        throw ErroreNumero(ErroreCatalogo::ValoreNonValido);
                    LeggiLuogo(comuni, luogo_, decisione, true);
                }
            } else {
                // Warn once, when the text stops beginning a name.
                decisione.esito = DecisioneLuogo::Esito::NonInElenco;
                if (colore_ == ColoreInput::Nero)
                    decisione.avviso = QStringLiteral("Comune non in elenco");
                colore = ColoreInput::RossoScuro;
                luogo_.reset();
                decisione.luogoCambiato = true;
                decisione.focus = true;
            }
        }
        ImpostaColore(colore, decisione);
        tag_ = digitato;
    } catch (const ErroreCatalogo &errore) {
        decisione.esito = DecisioneLuogo::Esito::Fallito;
        decisione.errore = errore;
    }
    decisione.luogo = luogo_;
    return decisione;
}

DecisioneLuogo CompletamentoLuogo::KeyDown(const QString &text1, Cammino cammino)
{
    DecisioneLuogo decisione;
    decisione.testo = text1;
    const QString digitato = TogliSpazi(text1);
    if (digitato.isEmpty()) {
        tag_.clear();
        decisione.luogo = luogo_;
        return decisione;
    }
    if (cammino == Cammino::Nessuno) {
        decisione.luogo = luogo_;
        return decisione;
    }
    const bool avanti = cammino == Cammino::Avanti;
    decisione.esito = DecisioneLuogo::Esito::Completato;

    // Each step of the walk that fails is skipped and the next one runs.
    const auto prova = [](auto &&passo) {
        try {
            passo();
            return true;
        } catch (const ErroreCatalogo &) {
            return false;
        }
    };
    // At the end of the catalogue, or after a seek that found nothing, there
    // is nothing to walk to; when the test itself fails the walk is tried.
    bool fermo = false;
    prova([&] {
        Recordset &comuni = catalogo_.Comuni();
        fermo = (avanti ? comuni.Eof() : comuni.Bof()) || comuni.NoMatch();
    });
    if (!fermo) {
        prova([&] {
            Recordset &comuni = catalogo_.Comuni();
            comuni.ImpostaDataRiferimento(dataRiferimento_);
            if (avanti)
                comuni.MoveNext();
            else
                comuni.MovePrevious();
        });
        prova([&] {
            decisione.testo =
                catalogo_.Comuni().Campo(QString(schema::ColonnaNome)).left(lunghezzaMassima_);
            decisione.testoCambiato = true;
        });
        // The caret goes to the typed text's end; the tail after it is
        // selected unless the text is now shorter than the typed one.
        decisione.selezione =
            Coda(decisione.testo, digitato.size())
                .value_or(DecisioneLuogo::Selezione{static_cast<int>(digitato.size()), 0});
        prova([&] { LeggiLuogo(catalogo_.Comuni(), luogo_, decisione, false); });
        decisione.focus = true;
    }
    ImpostaColore(ColoreInput::Nero, decisione);
    tag_ = digitato;
    decisione.luogo = luogo_;
    return decisione;
}

void CompletamentoLuogo::ImpostaColore(ColoreInput colore, DecisioneLuogo &decisione)
{
    // The box is repainted only when the state really changes.
    if (colore_ == colore)
        return;
    decisione.colore = colore;
    colore_ = colore;
}

} // namespace sorvelo
