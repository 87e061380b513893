#include "completamentoluogo.h"

#include "errorecatalogo.h"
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

void ImpostaSelLength(CasellaTesto &casella, qsizetype lunghezza)
{
    if (lunghezza < 0)
        throw ErroreNumero(ErroreCatalogo::ValoreNonValido);
    casella.ImpostaSelLength(static_cast<int>(lunghezza));
}

// Runs one step of the walk; a failing step is skipped.
template <typename Passo>
bool Prova(Passo &&passo)
{
    try {
        passo();
        return true;
    } catch (const ErroreCatalogo &) {
        return false;
    }
}

} // namespace

CompletamentoLuogo::CompletamentoLuogo(CasellaTesto &Text1, CasellaTesto &Text2,
                                       CasellaTesto &Text3, Catalogo &catalogo, Avvisi &avvisi)
    : Text1(Text1)
    , Text2(Text2)
    , Text3(Text3)
    , catalogo_(catalogo)
    , avvisi_(avvisi)
{
    ImpostaDataRiferimento({});
}

void CompletamentoLuogo::ImpostaDataRiferimento(FornitoreData fornitore)
{
    if (!fornitore)
        fornitore = [] { return Orologio().Oggi(); };
    dataRiferimento_ = std::move(fornitore);
}

void CompletamentoLuogo::KeyUp()
{
    try {
        const QString digitato = TogliSpazi(Text1.Testo());
        if (digitato.isEmpty()) {
            tag_.clear();
            return;
        }
        ColoreInput colore = ColoreInput::Nero;
        Recordset &comuni = Cursore(catalogo_);
        comuni.ImpostaDataRiferimento(dataRiferimento_());
        comuni.Seek(digitato);
        // A seek that finds no row (the text sorts after every name) keeps the
        // previous choice: the text turns black, Text2 and Text3 stay.
        if (!comuni.NoMatch() && !comuni.Eof()) {
            const QString descr = comuni.Campo(QStringLiteral("COMU_DESCR"));
            if (descr.left(digitato.size()).toUpper() == digitato.toUpper()) {
                if (digitato.size() > tag_.size()) {
                    Text1.ImpostaTesto(descr);
                    Text1.ImpostaSelStart(static_cast<int>(digitato.size()));
                    ImpostaSelLength(Text1, Text1.Testo().size() - digitato.size());
                    Text2.ImpostaTesto(comuni.Campo(QStringLiteral("COMU_PROV")));
                    Text3.ImpostaTesto(comuni.Campo(QStringLiteral("COMU_COD")));
                }
            } else {
                // Warn once, when the text stops beginning a name.
                if (colore_ == ColoreInput::Nero) {
                    avvisi_.Beep();
                    avvisi_.Messaggio(QStringLiteral("Comune non in elenco"));
                }
                colore = ColoreInput::RossoScuro;
                Text2.ImpostaTesto(QString());
                Text3.ImpostaTesto(QString());
                Text1.DaiFocus();
            }
        }
        ImpostaColore(colore);
        tag_ = digitato;
    } catch (const ErroreCatalogo &errore) {
        avvisi_.Messaggio(QStringLiteral("FasMsg: ") + errore.Testo());
    }
}

void CompletamentoLuogo::KeyDown(int KeyCode)
{
    const QString digitato = TogliSpazi(Text1.Testo());
    if (digitato.isEmpty()) {
        tag_.clear();
        return;
    }
    if (KeyCode == TastoPaginaGiu || KeyCode == TastoGiu || KeyCode == TastoPaginaSu ||
        KeyCode == TastoSu)
        Cammina(KeyCode);
}

void CompletamentoLuogo::ImpostaColore(ColoreInput colore)
{
    // The box is repainted only when the state really changes.
    if (colore_ == colore)
        return;
    Text1.ImpostaColore(colore);
    colore_ = colore;
}

void CompletamentoLuogo::Cammina(int KeyCode)
{
    const bool avanti = KeyCode == TastoPaginaGiu || KeyCode == TastoGiu;
    const QString digitato = TogliSpazi(Text1.Testo());

    // At the end of the catalogue, or after a seek that found nothing, there
    // is nothing to walk to; when the test itself fails the walk is tried.
    bool fermo = false;
    Prova([&] {
        Recordset &comuni = Cursore(catalogo_);
        fermo = (avanti ? comuni.Eof() : comuni.Bof()) || comuni.NoMatch();
    });
    if (!fermo) {
        Prova([&] {
            Recordset &comuni = Cursore(catalogo_);
            comuni.ImpostaDataRiferimento(dataRiferimento_());
            if (avanti)
                comuni.MoveNext();
            else
                comuni.MovePrevious();
        });
        Prova([&] { Text1.ImpostaTesto(Cursore(catalogo_).Campo(QStringLiteral("COMU_DESCR"))); });
        Prova([&] { Text1.ImpostaSelStart(static_cast<int>(digitato.size())); });
        Prova([&] { ImpostaSelLength(Text1, Text1.Testo().size() - digitato.size()); });
        Prova([&] { Text2.ImpostaTesto(Cursore(catalogo_).Campo(QStringLiteral("COMU_PROV"))); });
        Prova([&] { Text3.ImpostaTesto(Cursore(catalogo_).Campo(QStringLiteral("COMU_COD"))); });
        Prova([&] { Text1.DaiFocus(); });
    }
    ImpostaColore(ColoreInput::Nero);
    tag_ = digitato;
}

} // namespace sorvelo
