/*
 * Tests the keys made from place names, the dictionary order, the type-ahead seek and the lookups
 * by name, prefix and cadastral code, asking some questions both of an opened catalogue file and
 * of a list held in memory. initTestCase first writes two files with the same rows into a
 * temporary folder, one with validity days and one in a layout without them; the lookups open them
 * anew for each row and do not write. The tests of order, seek and unsorted keys build their lists
 * from literals. A _data function fills a table whose columns its partner fetches by name.
 */
#include "cataloghiprova.h"
#include "catalogo.h"
#include "chiavenome.h"
#include "elencocomuni.h"
#include "errorecatalogo.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace sorvelo;

// The questions asked of the whole catalogue: by cadastral code and by a name
// written without its accents.
class TestElencoComuni : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void chiaveNome_data();
    void chiaveNome();
    void ordine_data();
    void ordine();
    void cerca_data();
    void cerca();
    void perNome_data();
    void perNome();
    void chiaviFuoriOrdine_data();
    void chiaviFuoriOrdine();
    void primoPerPrefisso_data();
    void primoPerPrefisso();
    void perCodice_data();
    void perCodice();
    void catalogoNonAperto();

private:
    // Writing and reading both go through here, so the flag picks the same file on either side:
    // true for the layout without validity days.
    QString percorso(bool strutturaPrecedente) const
    {
        return cartella_.filePath(strutturaPrecedente ? QStringLiteral("Precedente.mdb")
                                                      : QStringLiteral("Comuni.mdb"));
    }
    QTemporaryDir cartella_;
};

namespace {

// The historical places, with two that need their accents matched.
QList<RigaComune> Righe()
{
    QList<RigaComune> righe = sorvelo::test::RigheStoriche();
    // An empty last day leaves the place open at that end, which is why perNome finds Cantù on 1
    // January 1990.
    righe << RigaComune{QString::fromUtf8("Cantù"), "CO", "B639", "1861-03-17", ""}
          << RigaComune{QString::fromUtf8("Città di Castello"), "PG", "C745", "1861-03-17", ""}
          << RigaComune{QString::fromUtf8("Forlì"), "FC", "D704", "1861-03-17", ""};
    return righe;
}

// Joins name and province, as in Castro LE and Castro BG, so places sharing a name can be told
// apart and a failed comparison prints readable text.
QStringList Nomi(const QList<Comune> &comuni)
{
    QStringList nomi;
    for (const Comune &comune : comuni)
        nomi << comune.nome + u' ' + comune.provincia;
    return nomi;
}

} // namespace

void TestElencoComuni::initTestCase()
{
    QVERIFY(cartella_.isValid());
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso(false), Righe()));
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso(true), Righe(),
                                               CostruttoreCatalogo::Struttura::SenzaValidita));
}

void TestElencoComuni::chiaveNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("chiave");

    QTest::newRow("accent") << QString::fromUtf8("Cantù") << "CANTU";
    // An apostrophe that ends a word after a vowel counts as its accent, so CANTU' and Cantù meet
    // in the key CANTU.
    QTest::newRow("apostrophe for the accent") << "CANTU'"
                                               << "CANTU";
    QTest::newRow("typographic apostrophe") << QString::fromUtf8("forli’") << "FORLI";
    QTest::newRow("blanks") << QString::fromUtf8("  città   di  castello ") << "CITTA DI CASTELLO";
    QTest::newRow("blanks, ASCII only") << "\tsan  giovanni\n in fiore "
                                        << "SAN GIOVANNI IN FIORE";
    QTest::newRow("elision kept") << "Sant'Angelo"
                                  << "SANT'ANGELO";
    // Here the apostrophe does follow a vowel, but a letter comes after it, so it is not an accent
    // and stays.
    QTest::newRow("apostrophe after a vowel inside a word kept") << "l'a'b"
                                                                 << "L'A'B";
    QTest::newRow("empty") << ""
                           << "";
}

void TestElencoComuni::chiaveNome()
{
    QFETCH(QString, nome);
    QFETCH(QString, chiave);
    QCOMPARE(ChiaveNome(nome), chiave);
}

// Italian dictionary order: the letters decide, accents and then case only
// break ties; places of the same key keep the order they came in.
void TestElencoComuni::ordine_data()
{
    QTest::addColumn<QStringList>("nomi");
    QTest::addColumn<QStringList>("ordinati");

    // NARDO is the beginning of NARDODIPACE and so comes first. Comparing raw characters would
    // reverse them, since ò has a higher code than d.
    QTest::newRow("an accented name before the longer names it begins")
        << QStringList{"Nardodipace", "Nardò", "Perugia", "Perù", "Canicattini Bagni", "Canicattì"}
        << QStringList{"Canicattì", "Canicattini Bagni", "Nardò", "Nardodipace", "Perù", "Perugia"};
    QTest::newRow("the plain name before the accented one")
        << QStringList{"Paternopoli", "Paternò", "Paterno"}
        << QStringList{"Paterno", "Paternò", "Paternopoli"};
    QTest::newRow("an accented first letter among its letter")
        << QStringList{"Zurigo", "Érba", "Agliè", "Abano", "Aglientu"}
        << QStringList{"Abano", "Agliè", "Aglientu", "Érba", "Zurigo"};
    // All four share the key ABANO and have no accent, so case decides; the two equal Abano enter
    // as second and fourth, and ordine checks that they stay in that order.
    QTest::newRow("small letters before capitals, then the order they came in")
        << QStringList{"ABANO", "Abano", "abano", "Abano"}
        << QStringList{"abano", "Abano", "Abano", "ABANO"};
    QTest::newRow("a blank and an apostrophe before letters")
        << QStringList{"Castrocielo", "Castro dei Volsci", "Sant'Angelo", "Santa Croce"}
        << QStringList{"Castro dei Volsci", "Castrocielo", "Sant'Angelo", "Santa Croce"};
}

void TestElencoComuni::ordine()
{
    QFETCH(QStringList, nomi);
    QFETCH(QStringList, ordinati);
    QList<Comune> comuni;
    // The codes record the input position: the two Abano get Z101 and Z103, which the last loop
    // compares. As text this works while the number has three digits.
    for (qsizetype i = 0; i < nomi.size(); ++i)
        comuni << Comune{nomi[i], "XX", QStringLiteral("Z%1").arg(100 + i), {}, {}};
    const ElencoComuni elenco(comuni);
    QStringList ottenuti;
    for (const Comune &c : elenco.Tutti())
        ottenuti << c.nome;
    QCOMPARE(ottenuti, ordinati);
    // Equal names keep the order they came in.
    for (qsizetype i = 1; i < elenco.Quanti(); ++i)
        if (elenco[i - 1].nome == elenco[i].nome)
            QVERIFY(elenco[i - 1].codice < elenco[i].codice);
}

// The seek of the type-ahead in that order: a name typed without its accent
// finds the accented one before the longer names; a name typed as it is
// comes first.
void TestElencoComuni::cerca_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("trovato"); // empty: after every name

    // The names in cerca sort as Canicattì, Canicattini Bagni, Nardò, Nardodipace, Paterno,
    // Paternò, Paternopoli, Perù, Perugia; NARDO stops at the third.
    QTest::newRow("without its accent") << "Nardo"
                                        << "Nardò";
    QTest::newRow("further than the accented name") << "nardod"
                                                    << "Nardodipace";
    QTest::newRow("a foreign state") << "Peru"
                                     << "Perù";
    QTest::newRow("a final accent") << "Canicatti"
                                    << "Canicattì";
    QTest::newRow("an apostrophe for the accent") << "CANICATTI'"
                                                  << "Canicattì";
    QTest::newRow("the plain name typed as it is") << "Paterno"
                                                   << "Paterno";
    // Paterno and Paternò have the same key, so the typed accent has to be what moves the seek on
    // to the second.
    QTest::newRow("the accented name typed as it is") << "paternò"
                                                      << "Paternò";
    // In the list's order PATERNÒ would fall after Paternò, small letters being first. The seek
    // must not count the case, or it would land on Paternopoli.
    QTest::newRow("in capitals") << "PATERNÒ"
                                 << "Paternò";
    QTest::newRow("a beginning") << "pat"
                                 << "Paterno";
    QTest::newRow("after every name") << "zz" << QString();
}

void TestElencoComuni::cerca()
{
    QFETCH(QString, digitato);
    QFETCH(QString, trovato);
    QList<Comune> comuni;
    // Given unsorted, so the expected answers hold only in the order the list makes for itself.
    // The shared code plays no part in the check.
    for (const char *nome : {"Perugia", "Nardodipace", "Paternopoli", "Paternò", "Canicattì",
                             "Perù", "Nardò", "Paterno", "Canicattini Bagni"})
        comuni << Comune{QString::fromUtf8(nome), "XX", "Z100", {}, {}};
    const ElencoComuni elenco(comuni);
    // An invalid day asks without regard to validity. The result is a position, equal to Quanti()
    // when the text comes after every name, so it is checked before it is used as an index.
    const qsizetype i = elenco.Cerca(digitato, QDate());
    QCOMPARE(i < elenco.Quanti() ? elenco[i].nome : QString(), trovato);
}

void TestElencoComuni::perNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QStringList>("trovati");

    QTest::newRow("written as the catalogue writes it")
        << QString::fromUtf8("Cantù") << QDate(1990, 1, 1)
        << QStringList{QString::fromUtf8("Cantù CO")};
    QTest::newRow("in capitals with an apostrophe")
        << "CANTU'" << QDate(1990, 1, 1) << QStringList{QString::fromUtf8("Cantù CO")};
    QTest::newRow("two provinces on the same day")
        << "castro" << QDate(1990, 1, 1) << QStringList{"Castro LE", "Castro BG"};
    QTest::newRow("only one of them before 1975")
        << "castro" << QDate(1970, 1, 1) << QStringList{"Castro BG"};
    QTest::newRow("a place not yet valid") << "setteville" << QDate(2020, 1, 1) << QStringList{};
    QTest::newRow("a place that ceased") << "alano di piave" << QDate(2025, 6, 15) << QStringList{};
    QTest::newRow("any day") << "alano di piave" << QDate() << QStringList{"Alano di Piave BL"};
    // The whole key must match: ABBADIA is not ABBADIA CERRETO, though primoPerPrefisso finds that
    // place from the same text.
    QTest::newRow("a beginning is not a name") << "abbadia" << QDate() << QStringList{};
}

void TestElencoComuni::perNome()
{
    QFETCH(QString, nome);
    QFETCH(QDate, data);
    QFETCH(QStringList, trovati);

    for (const bool precedente : {false, true}) {
        const ElencoComuni elenco = ElencoComuni::Carica(percorso(precedente));
        // The earlier layout has no validity days, so it cannot leave out a place by date. Only
        // questions without a day are compared there; the dated ones are compared on the newer
        // layout.
        if (!precedente || !data.isValid())
            QCOMPARE(Nomi(elenco.PerNome(nome, data)), trovati);
    }
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso(false)));
    QCOMPARE(Nomi(catalogo.ComuniPerNome(nome, data)), trovati);
}

void TestElencoComuni::chiaviFuoriOrdine_data()
{
    // Names in the order the catalogue gives them, where some keys are not:
    // an accented first letter comes after Z, and the order may be anything.
    QTest::addColumn<QStringList>("nomi");

    // The keys run ABANO, AGLIENTU, ZURIGO, AGLIE, ERBA: after ZURIGO they fall back, so a binary
    // search straight over this order could miss the last two.
    QTest::newRow("accented first letter last") << QStringList{
        "Abano", "Aglientu", "Zurigo", QString::fromUtf8("Àgliè"), QString::fromUtf8("Érba")};
    QTest::newRow("first key the largest") << QStringList{"Zurigo", "Abano", "Erba", "Abano"};
    QTest::newRow("reversed") << QStringList{"Erba", "Cantu", "Bari", "Abano"};
    QTest::newRow("in order") << QStringList{"Abano", "Bari", "Bari", "Erba"};
}

void TestElencoComuni::chiaviFuoriOrdine()
{
    QFETCH(QStringList, nomi);

    QList<Comune> comuni;
    for (qsizetype i = 0; i < nomi.size(); ++i)
        comuni << Comune{nomi[i], "XX", QStringLiteral("Z%1").arg(100 + i), {}, {}};
    const ElencoComuni elenco(comuni);
    // Each name finds every place with its key, in catalogue order, and the
    // first letter finds the first of them.
    for (const QString &nome : nomi) {
        QList<Comune> attesi;
        for (const Comune &c : comuni)
            if (ChiaveNome(c.nome) == ChiaveNome(nome))
                attesi << c;
        QCOMPARE(elenco.PerNome(nome, QDate()), attesi);
        // The first letter of the key, not of the name: for Àgliè it is A, whose first place is
        // Abano.
        const QString iniziale = ChiaveNome(nome).left(1);
        // The scan cannot come back empty, since nome itself is among the places, so primo may be
        // dereferenced below.
        const auto primo = std::find_if(comuni.cbegin(), comuni.cend(), [&](const Comune &c) {
            return ChiaveNome(c.nome).startsWith(iniziale);
        });
        QCOMPARE(elenco.PrimoPerPrefisso(iniziale, QDate()), std::optional<Comune>(*primo));
    }
}

void TestElencoComuni::primoPerPrefisso_data()
{
    QTest::addColumn<QString>("prefisso");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("trovato"); // empty: none

    QTest::newRow("without the accent") << "cantu" << QDate() << QString::fromUtf8("Cantù");
    QTest::newRow("accent in the middle")
        << "citta di" << QDate() << QString::fromUtf8("Città di Castello");
    QTest::newRow("first in catalogue order valid on the day")
        << "abbadia" << QDate(1985, 3, 3) << "Abbadia Cerreto";
    QTest::newRow("nothing valid on the day") << "settev" << QDate(2000, 1, 1) << QString();
    QTest::newRow("no name begins so") << "qq" << QDate() << QString();
    // Blanks leave an empty key, which every name begins with; the answer must still be none
    // rather than the first place.
    QTest::newRow("blanks only") << "   " << QDate() << QString();
}

void TestElencoComuni::primoPerPrefisso()
{
    QFETCH(QString, prefisso);
    QFETCH(QDate, data);
    QFETCH(QString, trovato);

    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso(false)));
    const std::optional<Comune> comune = catalogo.Elenco().PrimoPerPrefisso(prefisso, data);
    QCOMPARE(comune ? comune->nome : QString(), trovato);
}

void TestElencoComuni::perCodice_data()
{
    QTest::addColumn<bool>("strutturaPrecedente");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");

    QTest::newRow("a ceased place") << false << "A121"
                                    << "Alano di Piave" << QDate(1867, 4, 12) << QDate(2024, 1, 22);
    QTest::newRow("a foreign state, open at both ends") << false << "Z110"
                                                        << "Francia" << QDate() << QDate();
    QTest::newRow("unknown code") << false << "Z999" << QString() << QDate() << QDate();
    // A121 has days in the rows written, but this layout drops them, so both ends come back
    // invalid.
    QTest::newRow("earlier layout: no days") << true << "A121"
                                             << "Alano di Piave" << QDate() << QDate();
}

void TestElencoComuni::perCodice()
{
    QFETCH(bool, strutturaPrecedente);
    QFETCH(QString, codice);
    QFETCH(QString, nome);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);

    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso(strutturaPrecedente)));
    const QList<Comune> daFile = catalogo.ComuniPerCodice(codice);
    const QList<Comune> inMemoria =
        ElencoComuni::Carica(percorso(strutturaPrecedente)).PerCodice(codice);
    QCOMPARE(daFile, inMemoria);
    if (nome.isEmpty()) {
        QVERIFY(daFile.isEmpty());
        return;
    }
    // QCOMPARE leaves the function when it fails, so daFile[0] is not read from an empty list.
    QCOMPARE(daFile.size(), 1);
    QCOMPARE(daFile[0].nome, nome);
    QCOMPARE(daFile[0].codice, codice);
    QCOMPARE(daFile[0].dal, dal);
    QCOMPARE(daFile[0].al, al);
}

void TestElencoComuni::catalogoNonAperto()
{
    Catalogo catalogo;
    // The questions are wrapped as functions so that one loop can require the same error from
    // each, with ApriComuni not called before them.
    for (const auto &domanda : std::initializer_list<std::function<void()>>{
             [&] { catalogo.ComuniPerCodice(QStringLiteral("A121")); },
             [&] { catalogo.ComuniPerNome(QStringLiteral("Roma"), QDate()); },
             [&] { catalogo.Comuni(); }}) {
        try {
            domanda();
            QFAIL("no failure");
        } catch (const ErroreCatalogo &errore) {
            QCOMPARE(errore.numero, int(ErroreCatalogo::CatalogoNonAperto));
        }
    }
    try {
        ElencoComuni::Carica(cartella_.filePath(QStringLiteral("assente.mdb")));
        QFAIL("no failure");
    } catch (const ErroreCatalogo &errore) {
        QCOMPARE(errore.numero, int(ErroreCatalogo::FileNonTrovato));
    }
}

// Starts a QCoreApplication without a GUI. The moc include after it is needed because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestElencoComuni)
#include "tst_elencocomuni.moc"
