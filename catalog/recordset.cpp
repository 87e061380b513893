/*
 * Keeps a position in an ElencoComuni together with the flags that say whether it stands on a
 * place. The constructor, Seek and Muovi set position and flags together; Campo and Validita go
 * through Richiedi first, which throws unless there is a current place. The list is held by
 * reference and must outlive the cursor.
 */
#include "recordset.h"

#include "elencocomuni.h"
#include "errorecatalogo.h"
#include "schemacatalogo.h"

namespace sorvelo {

Recordset::Recordset(const ElencoComuni &elenco)
    : elenco_(elenco)
{
    // The reference date is still invalid here, so this is the first place of all. In an empty
    // list Successivo gives Quanti(), and both Bof and Eof become true.
    posizione_ = elenco_.Successivo(-1, dataRiferimento_);
    rigaCorrente_ = posizione_ < elenco_.Quanti();
    bof_ = eof_ = !rigaCorrente_;
}

void Recordset::Seek(const QString &chiave)
{
    posizione_ = elenco_.Cerca(chiave, dataRiferimento_);
    noMatch_ = posizione_ == elenco_.Quanti();
    rigaCorrente_ = !noMatch_;
    // With both flags down, a failed seek makes Muovi throw in either direction.
    eof_ = bof_ = false;
}

void Recordset::Muovi(bool avanti)
{
    // Without a current place only the way back in is allowed: past the last place eof_ is true
    // and bof_ false, so MovePrevious works and another MoveNext throws.
    if (!rigaCorrente_ && !(avanti ? bof_ : eof_))
        throw ErroreNumero(ErroreCatalogo::NessunaRigaCorrente);
    // From before the first place the next is the first; from past the last
    // the previous is the last.
    const qsizetype da = rigaCorrente_ ? posizione_ : avanti ? -1 : elenco_.Quanti();
    posizione_ = avanti ? elenco_.Successivo(da, dataRiferimento_)
                        : elenco_.Precedente(da, dataRiferimento_);
    rigaCorrente_ = posizione_ >= 0 && posizione_ < elenco_.Quanti();
    eof_ = avanti && !rigaCorrente_;
    bof_ = !avanti && !rigaCorrente_;
}

void Recordset::MoveNext()
{
    Muovi(true);
}

void Recordset::MovePrevious()
{
    Muovi(false);
}

void Recordset::Richiedi() const
{
    if (!rigaCorrente_)
        throw ErroreNumero(ErroreCatalogo::NessunaRigaCorrente);
}

QString Recordset::Campo(const QString &nome) const
{
    Richiedi();
    const Comune &comune = elenco_[posizione_];
    const QString *valore = nullptr;
    if (nome.compare(schema::ColonnaNome, Qt::CaseInsensitive) == 0)
        valore = &comune.nome;
    else if (nome.compare(schema::ColonnaProvincia, Qt::CaseInsensitive) == 0)
        valore = &comune.provincia;
    else if (nome.compare(schema::ColonnaCodice, Qt::CaseInsensitive) == 0)
        valore = &comune.codice;
    else
        throw ErroreNumero(ErroreCatalogo::CampoMancante, nome);
    // A column of the file that held no value.
    if (valore->isNull())
        throw ErroreNumero(ErroreCatalogo::ValoreNullo);
    // An empty text that is not null passes the test above and is returned as it is.
    return *valore;
}

std::pair<QDate, QDate> Recordset::Validita() const
{
    Richiedi();
    const Comune &comune = elenco_[posizione_];
    return {comune.dal, comune.al};
}

} // namespace sorvelo
