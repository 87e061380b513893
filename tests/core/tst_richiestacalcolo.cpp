#include "richiestacalcolo.h"

#include <QTest>

using sorvelo::CampiRichiesta;
using sorvelo::ElaboraRichiesta;

Q_DECLARE_METATYPE(sorvelo::CampiRichiesta)

class TestRichiestaCalcolo : public QObject
{
    Q_OBJECT

private slots:
    void rifiuti_data();
    void rifiuti();
    void accettata_data();
    void accettata();
};

namespace {

CampiRichiesta campiValidi()
{
    return {"Rossi", "Mario", "12/03/1985", "Roma", "M", "H501"};
}

} // namespace

void TestRichiestaCalcolo::rifiuti_data()
{
    QTest::addColumn<CampiRichiesta>("campi");
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("all empty") << CampiRichiesta{} << "Cognome non valido.";
    CampiRichiesta c = campiValidi();
    c.nome.clear();
    c.dataNascita = "x";
    QTest::newRow("name empty, date invalid") << c << "Nome non valido.";
    c = campiValidi();
    c.dataNascita.clear();
    c.luogoNascita.clear();
    QTest::newRow("date empty, place empty") << c << "Data di nascita non valida.";
    c = campiValidi();
    c.luogoNascita.clear();
    QTest::newRow("place empty") << c << "Immettere il luogo di nascita.";
}

void TestRichiestaCalcolo::rifiuti()
{
    QFETCH(CampiRichiesta, campi);
    QFETCH(QString, messaggio);

    const auto esito = ElaboraRichiesta(campi, QLocale(QLocale::Italian, QLocale::Italy));
    QVERIFY(!esito.accettata());
    QCOMPARE(esito.messaggio, messaggio);
    QVERIFY(esito.cognome.isEmpty());
    QVERIFY(esito.codiceFiscale.isEmpty());
}

void TestRichiestaCalcolo::accettata_data()
{
    QTest::addColumn<CampiRichiesta>("campi");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("codice");

    QTest::newRow("lower case is upper-cased")
        << CampiRichiesta{"rossi", "mario", "12/03/1985", "roma", "M", "H501"} << "ROSSI"
        << "MARIO"
        << "RSSMRA85C12H501J";
    QTest::newRow("surname of one space passes")
        << CampiRichiesta{" ", "Mario", "12/03/1985", "Roma", "M", "H501"} << " "
        << "MARIO"
        << "XXXMRA85C12H501S";
    QTest::newRow("code not resolved: 12 characters")
        << CampiRichiesta{"Rossi", "Mario", "12/03/1985", "Rom", "M", ""} << "ROSSI"
        << "MARIO"
        << "RSSMRA85C12P";
    QTest::newRow("code trimmed") << CampiRichiesta{"Rossi", "Mario", " 12/03/1985 ",
                                                    "Roma",  "M",     "  H501 "}
                                  << "ROSSI"
                                  << "MARIO"
                                  << "RSSMRA85C12H501J";
    QTest::newRow("female") << CampiRichiesta{"De Luca", "Anna", "5/1/1990", "Milano", "F", "F205"}
                            << "DE LUCA"
                            << "ANNA"
                            << "DLCNNA90A45F205O";
}

void TestRichiestaCalcolo::accettata()
{
    QFETCH(CampiRichiesta, campi);
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, codice);

    const auto esito = ElaboraRichiesta(campi, QLocale(QLocale::Italian, QLocale::Italy));
    QVERIFY(esito.accettata());
    QCOMPARE(esito.cognome, cognome);
    QCOMPARE(esito.nome, nome);
    QCOMPARE(esito.codiceFiscale, codice);
}

QTEST_GUILESS_MAIN(TestRichiestaCalcolo)
#include "tst_richiestacalcolo.moc"
