/*
 * Turns failure numbers into ErroreCatalogo values with an Italian sentence, and those values into
 * finished message lines. ErroreNumero picks the sentence by number and puts oggetto where it has
 * a marker; the two message methods set their prefix before Testo(), which joins number and
 * sentence with a space. For example, FileNonTrovato with "a.db" reads "Errore n° 3024 Impossibile
 * trovare il file 'a.db'."
 */
#include "errorecatalogo.h"

namespace sorvelo {

QString ErroreCatalogo::MessaggioErrore() const
{
    return QStringLiteral("Errore n° ") + Testo();
}

QString ErroreCatalogo::MessaggioCompletamento() const
{
    return QStringLiteral("FasMsg: ") + Testo();
}

// The sentences without %1 ignore oggetto. In the others an empty oggetto leaves a gap, such as ''
// between the quotes, so callers must pass a name for those numbers.
ErroreCatalogo ErroreNumero(ErroreCatalogo::Numero numero, const QString &oggetto)
{
    // There is no default, so a compiler that checks enumerations can warn when a new number has
    // no sentence here.
    switch (numero) {
    case ErroreCatalogo::MotoreNonDisponibile:
        return {numero, QStringLiteral("Impossibile ottenere il motore del database.")};
    case ErroreCatalogo::FileNonTrovato:
        return {numero, QStringLiteral("Impossibile trovare il file '%1'.").arg(oggetto)};
    case ErroreCatalogo::FileNonApribile:
        return {numero, QStringLiteral("Impossibile aprire il file '%1'.").arg(oggetto)};
    case ErroreCatalogo::NonUnDatabase:
        return {numero,
                QStringLiteral("Formato di database non riconosciuto o database danneggiato.")};
    case ErroreCatalogo::TabellaMancante:
        return {numero, QStringLiteral("Impossibile trovare la tabella '%1'.").arg(oggetto)};
    case ErroreCatalogo::IndiceMancante:
        return {numero, QStringLiteral("'%1' non è un indice di questa tabella.").arg(oggetto)};
    case ErroreCatalogo::IndiceNonValido:
        return {numero, QStringLiteral("Definizione dell'indice '%1' non valida: l'indice deve "
                                       "ignorare maiuscole e minuscole.")
                            .arg(oggetto)};
    case ErroreCatalogo::SenzaIndice:
        return {numero, QStringLiteral("Operazione non valida senza un indice corrente.")};
    case ErroreCatalogo::NessunaRigaCorrente:
        return {numero, QStringLiteral("Nessun record corrente.")};
    case ErroreCatalogo::CampoMancante:
        return {numero, QStringLiteral("Campo '%1' non trovato.").arg(oggetto)};
    case ErroreCatalogo::ValoreNullo:
        return {numero, QStringLiteral("Uso non valido di Null.")};
    case ErroreCatalogo::CatalogoNonAperto:
        return {numero, QStringLiteral("Catalogo dei comuni non aperto.")};
    case ErroreCatalogo::ValoreNonValido:
        return {numero, QStringLiteral("Valore della proprietà non valido.")};
    case ErroreCatalogo::NomeNullo:
        return {numero,
                QStringLiteral("Il campo '%1' di un record non contiene un valore.").arg(oggetto)};
    case ErroreCatalogo::DataNonValida:
        return {numero, QStringLiteral("Data non valida nel catalogo: %1.").arg(oggetto)};
    }
    // Reached only by a value without a case above: the number is kept and the description stays
    // empty.
    return {numero, QString()};
}

} // namespace sorvelo
