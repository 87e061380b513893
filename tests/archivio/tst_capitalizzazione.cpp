#include "capitalizzazione.h"
#include "nomiistat.h"

#include <QTest>

using namespace sorvelo;

// The capitalisation rule, on names chosen for each of its cases and on every
// name that ISTAT spells.
class TestCapitalizzazione : public QObject
{
    Q_OBJECT

private slots:
    void casi_data();
    void casi();
    void nomiIstat();
};

void TestCapitalizzazione::casi_data()
{
    QTest::addColumn<QString>("maiuscole");
    QTest::addColumn<QString>("nome");

    const auto riga = [](const char *caso, const char *maiuscole, const char *nome) {
        QTest::newRow(caso) << QString::fromUtf8(maiuscole) << QString::fromUtf8(nome);
    };
    riga("one word with its accent", "ADERNÒ", "Adernò");
    riga("a preposition", "CASTEL DI SANGRO", "Castel di Sangro");
    riga("a conjunction", "LU E CUCCARO MONFERRATO", "Lu e Cuccaro Monferrato");
    riga("a saint's elided title", "SANT'ANNA ARRESI", "Sant'Anna Arresi");
    riga("a saint's title inside", "MOTTA SANT'ANASTASIA", "Motta Sant'Anastasia");
    riga("an elided preposition", "REGGIO NELL'EMILIA", "Reggio nell'Emilia");
    riga("d'", "ALBIANO D'IVREA", "Albiano d'Ivrea");
    riga("an elided article first", "L'AQUILA", "L'Aquila");
    riga("an elided article inside", "FRAGNETO L'ABATE", "Fragneto l'Abate");
    riga("de' for dei", "CAVA DE' TIRRENI", "Cava de' Tirreni");
    riga("a blank after an apostrophe", "CA' DI DAVID", "Ca' di David");
    riga("an apostrophe at the end", "VO'", "Vo'");
    riga("an elided noun", "CASTELL'ARQUATO", "Castell'Arquato");
    riga("an article first", "LA SPEZIA", "La Spezia");
    riga("an article inside", "SAN GIOVANNI LA PUNTA", "San Giovanni la Punta");
    riga("sopra before a word", "BOFFALORA SOPRA TICINO", "Boffalora sopra Ticino");
    riga("sopra at the end", "BONATE SOPRA", "Bonate Sopra");
    riga("sotto first", "SOTTO IL MONTE GIOVANNI XXIII", "Sotto il Monte Giovanni XXIII");
    riga("a one-letter Roman numeral", "RIESE PIO X", "Riese Pio X");
    riga("a hyphen", "MONTESCUDO-MONTE COLOMBO", "Montescudo-Monte Colombo");
    riga("an article after a hyphen", "GRESSONEY-LA-TRINITÉ", "Gressoney-La-Trinité");
    riga("French en after a hyphen", "SAINT-RHÉMY-EN-BOSSES", "Saint-Rhémy-en-Bosses");
    riga("French et", "CHALLANT SAINT ANSELME ET CHALLANT SAINT VICTOR",
         "Challant Saint Anselme et Challant Saint Victor");
    riga("Slovene ob", "SAVOGNA D'ISONZO-SOVODNJE OB SOČI", "Savogna d'Isonzo-Sovodnje ob Soči");
    riga("two languages", "CURON VENOSTA/GRAUN IM VINSCHGAU", "Curon Venosta/Graun im Vinschgau");
    riga("sopra at the end of the Italian part", "BONATE SOPRA/OBER", "Bonate Sopra/Ober");
    riga("empty", "", "");
}

void TestCapitalizzazione::casi()
{
    QFETCH(QString, maiuscole);
    QTEST(Capitalizza(maiuscole), "nome");
}

// The rule applied to the capitals of every name of ISTAT's two lists gives
// ISTAT's spelling for nearly all: the misses are the names whose common
// nouns ISTAT writes small ("sulla strada del vino"), whose article is part
// of a proper name ("San Vito Lo Capo", "Morra De Sanctis") or whose German
// ß has no capital of its own.
void TestCapitalizzazione::nomiIstat()
{
    QString errore;
    const NomiIstat *istat = NomiIstat::Incorporati(errore);
    QVERIFY2(istat, qPrintable(errore));
    const QList<NomiIstat::Voce> &voci = istat->Voci();
    QVERIFY(!voci.isEmpty());
    qsizetype mancati = 0;
    for (const NomiIstat::Voce &voce : voci) {
        const QString scritto = Capitalizza(voce.nome.toUpper());
        if (scritto != voce.nome) {
            ++mancati;
            qInfo().noquote() << voce.codice << voce.elenco << voce.nome << "->" << scritto;
        }
    }
    const double quota = 1.0 - double(mancati) / double(voci.size());
    qInfo().noquote() << QStringLiteral("%1 of %2 names as ISTAT writes them (%3%), %4 missed")
                             .arg(voci.size() - mancati)
                             .arg(voci.size())
                             .arg(quota * 100, 0, 'f', 2)
                             .arg(mancati);
    QVERIFY2(quota >= 0.99, qPrintable(QStringLiteral("%1% only").arg(quota * 100)));
}

QTEST_GUILESS_MAIN(TestCapitalizzazione)
#include "tst_capitalizzazione.moc"
