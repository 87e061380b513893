#include "completamentoluogo.h"

#include "orologio.h"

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

Recordset &Cursore(Catalogo &catalogo)
{
    if (!catalogo.COMUNI)
        throw ErroreNumero(ErroreCatalogo::CatalogoNonAperto);
    return *catalogo.COMUNI;
}

// The selection that takes the completed tail: from the typed text's end to
// the end of what the box holds. None when the box holds less than the typed
// text: a negative selection length is refused.
std::optional<DecisioneLuogo::Selezione> Coda(const QString &testo, const QString &digitato)
{
    const qsizetype lunghezza = testo.size() - digitato.size();
    if (lunghezza < 0)
        return std::nullopt;
    return DecisioneLuogo::Selezione{static_cast<int>(digitato.size()),
                                     static_cast<int>(lunghezza)};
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

CompletamentoLuogo::CompletamentoLuogo(Catalogo &catalogo, qsizetype lunghezzaMassima)
    : catalogo_(catalogo)
    , lunghezzaMassima_(lunghezzaMassima)
    , dataRiferimento_(Orologio().Oggi())
{
}

DecisioneLuogo CompletamentoLuogo::KeyUp(const QString &text1)
{
    DecisioneLuogo decisione;
    decisione.testo = text1;
    try {
        const QString digitato = TogliSpazi(text1);
        if (digitato.isEmpty()) {
            tag_.clear();
            decisione.luogo = luogo_;
            return decisione;
        }
        ColoreInput colore = ColoreInput::Nero;
        Recordset &comuni = Cursore(catalogo_);
        comuni.ImpostaDataRiferimento(dataRiferimento_);
        comuni.Seek(digitato);
        decisione.esito = DecisioneLuogo::Esito::Completato;
        // A seek that finds no row (the text sorts after every name) keeps the
        // previous choice: the text turns black, the place stays.
        if (!comuni.NoMatch() && !comuni.Eof()) {
            const QString descr = comuni.Campo(QString(schema::ColonnaNome));
            if (descr.left(digitato.size()).toUpper() == digitato.toUpper()) {
                if (digitato.size() > tag_.size()) {
                    decisione.testo = descr.left(lunghezzaMassima_);
                    decisione.testoCambiato = true;
                    decisione.selezione = Coda(decisione.testo, digitato);
                    if (!decisione.selezione)
                        throw ErroreNumero(ErroreCatalogo::ValoreNonValido);
                    LeggiLuogo(comuni, luogo_, decisione, true);
                }
            } else {
                // Warn once, when the text stops beginning a name.
                decisione.esito = DecisioneLuogo::Esito::NonInElenco;
                decisione.avviso = colore_ == ColoreInput::Nero;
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
        Recordset &comuni = Cursore(catalogo_);
        fermo = (avanti ? comuni.Eof() : comuni.Bof()) || comuni.NoMatch();
    });
    if (!fermo) {
        prova([&] {
            Recordset &comuni = Cursore(catalogo_);
            comuni.ImpostaDataRiferimento(dataRiferimento_);
            if (avanti)
                comuni.MoveNext();
            else
                comuni.MovePrevious();
        });
        prova([&] {
            decisione.testo =
                Cursore(catalogo_).Campo(QString(schema::ColonnaNome)).left(lunghezzaMassima_);
            decisione.testoCambiato = true;
        });
        // The caret goes to the typed text's end; the tail after it is
        // selected unless the text is now shorter than the typed one.
        decisione.selezione =
            Coda(decisione.testo, digitato)
                .value_or(DecisioneLuogo::Selezione{static_cast<int>(digitato.size()), 0});
        prova([&] { LeggiLuogo(Cursore(catalogo_), luogo_, decisione, false); });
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
