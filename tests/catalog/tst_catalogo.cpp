#include "avvisiregistrati.h"
#include "casellamemoria.h"
#include "cataloghiprova.h"
#include "catalogo.h"
#include "completamentoluogo.h"
#include "errorecatalogo.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace sorvelo;
using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::CasellaMemoria;

// How a catalogue file is spoiled before the program opens it.
enum class Guasto {
    Nessuno,
    FileAssente,
    FileVuoto,
    FileDiTesto,
    SqliteTroncato,
    Cartella,
    SenzaPermessoLettura,
    SolaLettura,
    TabellaMancante,
    IndiceMancante,
    IndiceSuAltraColonna,
    ProvinciaNulla,
    ApertoDaAltraConnessione,
};
Q_DECLARE_METATYPE(Guasto)

class TestCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void seek_data();
    void seek();
    void percorreDuplicatiEFiniscePrimaEDopo();
    void seekFallitoBloccaLettureEMovimenti();
    void campiMancantiONulli();
    void aperturaSuPrimaRiga();
    void percorsoConCaratteriDaUri();

    void guasti_data();
    void guasti();

private:
    std::unique_ptr<QTemporaryDir> cartella_;
    QString percorso_;
};

namespace {

QString Descr(const Recordset &r)
{
    return r.Campo(QStringLiteral("COMU_DESCR"));
}

int NumeroErrore(const std::function<void()> &operazione)
{
    try {
        operazione();
    } catch (const ErroreCatalogo &errore) {
        return errore.numero;
    }
    return 0;
}

// Every entry of a folder with its size, modification time and content hash.
QStringList Istantanea(const QString &cartella)
{
    QStringList voci;
    const auto elenco =
        QDir(cartella).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : elenco) {
        QByteArray impronta;
        QFile file(info.filePath());
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            impronta = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        voci << QStringLiteral("%1 %2 %3 %4")
                    .arg(info.fileName())
                    .arg(info.size())
                    .arg(info.lastModified().toMSecsSinceEpoch())
                    .arg(QString::fromLatin1(impronta));
    }
    return voci;
}

// Keeps a second connection reading the file, holding SQLite's shared lock.
struct LetturaConcorrente
{
    explicit LetturaConcorrente(const QString &percorso)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        db.open();
        query = std::make_unique<QSqlQuery>(db);
        query->exec(QStringLiteral("BEGIN"));
        query->exec(QStringLiteral("SELECT * FROM Comuni"));
        query->next();
    }
    ~LetturaConcorrente()
    {
        query->finish();
        query->exec(QStringLiteral("COMMIT"));
        query.reset();
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }
    const QString nome = QStringLiteral("lettura-concorrente");
    std::unique_ptr<QSqlQuery> query;
};

// Spoils the file at percorso; what it returns is kept alive for the test.
std::shared_ptr<void> Prepara(Guasto guasto, const QString &percorso)
{
    using sorvelo::test::EseguiSql;
    using sorvelo::test::ScriviCatalogoProva;
    const QString tabella = QStringLiteral(
        "CREATE TABLE Comuni (COMU_DESCR TEXT NOT NULL COLLATE NOCASE, COMU_PROV TEXT, "
        "COMU_COD TEXT)");
    const QString righe =
        QStringLiteral("INSERT INTO Comuni VALUES ('Roma', 'RM', 'H501'), ('Ro', NULL, 'H360')");
    switch (guasto) {
    case Guasto::Nessuno:
        ScriviCatalogoProva(percorso);
        break;
    case Guasto::FileAssente:
        break;
    case Guasto::FileVuoto: {
        QFile file(percorso);
        file.open(QIODevice::WriteOnly);
        break;
    }
    case Guasto::FileDiTesto: {
        QFile file(percorso);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("COMU_DESCR,COMU_PROV,COMU_COD\nRoma,RM,H501\n").repeated(20));
        break;
    }
    case Guasto::SqliteTroncato: {
        ScriviCatalogoProva(percorso);
        QFile file(percorso);
        file.resize(file.size() / 2);
        break;
    }
    case Guasto::Cartella:
        QDir().mkpath(percorso);
        break;
    case Guasto::SenzaPermessoLettura:
        ScriviCatalogoProva(percorso);
        QFile::setPermissions(percorso, QFileDevice::WriteOwner);
        break;
    case Guasto::SolaLettura:
        ScriviCatalogoProva(percorso);
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
        break;
    case Guasto::TabellaMancante:
        EseguiSql(percorso, {QStringLiteral("CREATE TABLE Province (SIGLA TEXT)")});
        break;
    case Guasto::IndiceMancante:
        EseguiSql(percorso, {tabella, righe});
        break;
    case Guasto::IndiceSuAltraColonna:
        EseguiSql(percorso,
                  {tabella, righe, QStringLiteral("CREATE INDEX COMU_DESCR ON Comuni (COMU_COD)")});
        break;
    case Guasto::ProvinciaNulla:
        EseguiSql(percorso, {tabella, righe,
                             QStringLiteral("CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR)")});
        break;
    case Guasto::ApertoDaAltraConnessione:
        ScriviCatalogoProva(percorso);
        return std::make_shared<LetturaConcorrente>(percorso);
    }
    return {};
}

} // namespace

void TestCatalogo::init()
{
    cartella_ = std::make_unique<QTemporaryDir>();
    QVERIFY(cartella_->isValid());
    percorso_ = cartella_->filePath(QStringLiteral("Comuni.mdb"));
}

void TestCatalogo::seek_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("trovato"); // empty: NoMatch
    QTest::addColumn<QString>("provincia");

    QTest::newRow("exact name") << "Roma"
                                << "Roma"
                                << "RM";
    QTest::newRow("other letter case lands on the name") << "ROMA"
                                                         << "Roma"
                                                         << "RM";
    QTest::newRow("duplicate name: first by rowid") << "castro"
                                                    << "Castro"
                                                    << "BG";
    QTest::newRow("prefix: shortest name first") << "ro"
                                                 << "Ro"
                                                 << "FE";
    QTest::newRow("between names") << "Romb" << QString::fromUtf8("Rosà") << "VI";
    QTest::newRow("blank sorts before letters") << "Castro "
                                                << "Castro dei Volsci"
                                                << "FR";
    QTest::newRow("apostrophe") << "acquaviva d'"
                                << "Acquaviva d'Isernia"
                                << "IS";
    QTest::newRow("empty key: first row") << ""
                                          << "Abano Terme"
                                          << "PD";
    QTest::newRow("quote, percent, underscore, backslash are characters") << "Z%_'\\\" OR 1=1 --"
                                                                          << "Zungri"
                                                                          << "VV";
    QTest::newRow("after every name: NoMatch") << "Zz" << QString() << QString();
}

void TestCatalogo::seek()
{
    QFETCH(QString, chiave);
    QFETCH(QString, trovato);
    QFETCH(QString, provincia);

    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));

    catalogo.COMUNI->Seek(chiave);
    QCOMPARE(catalogo.COMUNI->NoMatch(), trovato.isEmpty());
    if (!trovato.isEmpty()) {
        QCOMPARE(Descr(*catalogo.COMUNI), trovato);
        QCOMPARE(catalogo.COMUNI->Campo(QStringLiteral("COMU_PROV")), provincia);
    }
}

void TestCatalogo::percorreDuplicatiEFiniscePrimaEDopo()
{
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    Recordset &r = *catalogo.COMUNI;
    const QStringList nomi = sorvelo::test::NomiInOrdine();

    r.Seek(nomi.first());
    QStringList avanti{Descr(r)};
    while (true) {
        r.MoveNext();
        if (r.Eof())
            break;
        avanti << Descr(r);
    }
    QCOMPARE(avanti, nomi);
    QVERIFY(!r.Bof());
    QCOMPARE(NumeroErrore([&] { Descr(r); }), int(ErroreCatalogo::NessunaRigaCorrente));

    // From past the end one step back is the last row; then all the way back.
    QStringList indietro;
    while (true) {
        r.MovePrevious();
        if (r.Bof())
            break;
        indietro.prepend(Descr(r));
    }
    QCOMPARE(indietro, nomi);
    QVERIFY(!r.Eof());
    QCOMPARE(NumeroErrore([&] { Descr(r); }), int(ErroreCatalogo::NessunaRigaCorrente));
    r.MoveNext();
    QCOMPARE(Descr(r), nomi.first());

    // The two "Castro" are two rows, each with its own province.
    r.Seek(QStringLiteral("Castro"));
    QCOMPARE(r.Campo(QStringLiteral("COMU_PROV")), QStringLiteral("BG"));
    r.MoveNext();
    QCOMPARE(r.Campo(QStringLiteral("COMU_PROV")), QStringLiteral("LE"));
    r.MovePrevious();
    QCOMPARE(r.Campo(QStringLiteral("COMU_PROV")), QStringLiteral("BG"));
}

void TestCatalogo::seekFallitoBloccaLettureEMovimenti()
{
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    Recordset &r = *catalogo.COMUNI;

    r.Seek(QStringLiteral("Zz"));
    QVERIFY(r.NoMatch());
    QCOMPARE(NumeroErrore([&] { Descr(r); }), int(ErroreCatalogo::NessunaRigaCorrente));
    QCOMPARE(NumeroErrore([&] { r.MoveNext(); }), int(ErroreCatalogo::NessunaRigaCorrente));
    QCOMPARE(NumeroErrore([&] { r.MovePrevious(); }), int(ErroreCatalogo::NessunaRigaCorrente));
    QVERIFY(r.NoMatch());

    // Only a seek clears NoMatch; a move past the end leaves it false.
    r.Seek(QStringLiteral("Zungri"));
    QVERIFY(!r.NoMatch());
    r.MoveNext();
    QVERIFY(r.Eof());
    QVERIFY(!r.NoMatch());
}

void TestCatalogo::campiMancantiONulli()
{
    QVERIFY(sorvelo::test::EseguiSql(
        percorso_,
        {QStringLiteral("CREATE TABLE Comuni (COMU_DESCR TEXT COLLATE NOCASE, COMU_PROV TEXT)"),
         QStringLiteral("CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR)"),
         QStringLiteral("INSERT INTO Comuni VALUES ('Roma', NULL)")}));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    Recordset &r = *catalogo.COMUNI;
    r.Seek(QStringLiteral("R"));
    QCOMPARE(r.Campo(QStringLiteral("comu_descr")), QStringLiteral("Roma"));
    QCOMPARE(NumeroErrore([&] { r.Campo(QStringLiteral("COMU_PROV")); }),
             int(ErroreCatalogo::ValoreNullo));
    QCOMPARE(NumeroErrore([&] { r.Campo(QStringLiteral("COMU_COD")); }),
             int(ErroreCatalogo::CampoMancante));
}

void TestCatalogo::aperturaSuPrimaRiga()
{
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso_));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso_));
    QVERIFY(!catalogo.COMUNI->Bof() && !catalogo.COMUNI->Eof() && !catalogo.COMUNI->NoMatch());
    QCOMPARE(Descr(*catalogo.COMUNI), QStringLiteral("Abano Terme"));
    catalogo.ChiudiComuni();
    QVERIFY(!catalogo.DB && !catalogo.COMUNI);
    catalogo.ChiudiComuni(); // closing again skips both members
}

void TestCatalogo::percorsoConCaratteriDaUri()
{
    // The file is opened through a URI: these must reach SQLite as a path.
    const QString cartella = cartella_->filePath(QStringLiteral("a b#c?d%20e&mode=rwc"));
    QVERIFY(QDir().mkpath(cartella));
    const QString percorso = cartella + QStringLiteral("/Comuni.mdb");
    QVERIFY(sorvelo::test::ScriviCatalogoProva(percorso));
    Catalogo catalogo;
    QVERIFY(!catalogo.ApriComuni(percorso));
    QCOMPARE(Descr(*catalogo.COMUNI), QStringLiteral("Abano Terme"));
}

void TestCatalogo::guasti_data()
{
    using E = ErroreCatalogo;
    QTest::addColumn<Guasto>("guasto");
    QTest::addColumn<int>("erroreApertura"); // 0: opens without a message
    QTest::addColumn<bool>("dbAperto");
    QTest::addColumn<bool>("comuniAperto");
    QTest::addColumn<int>("erroreKeyUp"); // 0: the release completes "R" to "Ro"

    QTest::newRow("sound catalogue") << Guasto::Nessuno << 0 << true << true << 0;
    QTest::newRow("file absent") << Guasto::FileAssente << int(E::FileNonTrovato) << false << false
                                 << int(E::CatalogoNonAperto);
    QTest::newRow("empty file") << Guasto::FileVuoto << int(E::NonUnDatabase) << false << false
                                << int(E::CatalogoNonAperto);
    QTest::newRow("text file") << Guasto::FileDiTesto << int(E::NonUnDatabase) << false << false
                               << int(E::CatalogoNonAperto);
    QTest::newRow("truncated SQLite file") << Guasto::SqliteTroncato << int(E::NonUnDatabase)
                                           << false << false << int(E::CatalogoNonAperto);
    QTest::newRow("folder") << Guasto::Cartella << int(E::FileNonApribile) << false << false
                            << int(E::CatalogoNonAperto);
    QTest::newRow("no read permission") << Guasto::SenzaPermessoLettura << int(E::FileNonApribile)
                                        << false << false << int(E::CatalogoNonAperto);
    QTest::newRow("write-protected file opens read-only")
        << Guasto::SolaLettura << 0 << true << true << 0;
    QTest::newRow("table missing") << Guasto::TabellaMancante << int(E::TabellaMancante) << true
                                   << false << int(E::CatalogoNonAperto);
    QTest::newRow("index missing")
        << Guasto::IndiceMancante << int(E::IndiceMancante) << true << true << int(E::SenzaIndice);
    QTest::newRow("index on another column")
        << Guasto::IndiceSuAltraColonna << int(E::IndiceMancante) << true << true
        << int(E::SenzaIndice);
    QTest::newRow("NULL province in the row found")
        << Guasto::ProvinciaNulla << 0 << true << true << int(E::ValoreNullo);
    QTest::newRow("held open by another connection")
        << Guasto::ApertoDaAltraConnessione << 0 << true << true << 0;
}

void TestCatalogo::guasti()
{
    QFETCH(Guasto, guasto);
    QFETCH(int, erroreApertura);
    QFETCH(bool, dbAperto);
    QFETCH(bool, comuniAperto);
    QFETCH(int, erroreKeyUp);

#ifdef Q_OS_WIN
    // Qt maps permissions on Windows to the read-only attribute alone: there
    // is no bit that makes a file unreadable.
    if (guasto == Guasto::SenzaPermessoLettura)
        QSKIP("a Windows file cannot be made unreadable through its permissions");
#else
    if (guasto == Guasto::SenzaPermessoLettura && geteuid() == 0)
        QSKIP("root reads every file whatever its permissions");
#endif
    const auto mantieni = Prepara(guasto, percorso_);
    const QStringList prima = Istantanea(cartella_->path());

    AvvisiRegistrati avvisi;
    {
        Catalogo catalogo;
        const auto errore = catalogo.ApriComuni(percorso_);
        QCOMPARE(errore ? errore->numero : 0, erroreApertura);
        QCOMPARE(bool(catalogo.DB), dbAperto);
        QCOMPARE(bool(catalogo.COMUNI), comuniAperto);

        // The type-ahead stays usable: a release reports the failure, a walk
        // key skips it in silence.
        CasellaMemoria text1, text2, text3;
        text2.testo = QStringLiteral("XX");
        text3.testo = QStringLiteral("X000");
        CompletamentoLuogo completamento(text1, text2, text3, catalogo, avvisi);
        text1.testo = QStringLiteral("R");
        completamento.KeyUp();
        if (erroreKeyUp == 0) {
            QCOMPARE(avvisi.eventi, QStringList());
            QCOMPARE(text1.testo, QStringLiteral("Ro"));
            QCOMPARE(completamento.Tag(), QStringLiteral("R"));
            completamento.KeyDown(CompletamentoLuogo::TastoGiu);
            QCOMPARE(text1.testo, QStringLiteral("Roma"));
            QCOMPARE(text3.testo, QStringLiteral("H501"));
        } else {
            QCOMPARE(avvisi.eventi.size(), 1);
            QVERIFY2(
                avvisi.eventi.first().startsWith(QStringLiteral("FasMsg: %1 ").arg(erroreKeyUp)),
                qPrintable(avvisi.eventi.first()));
            QCOMPARE(completamento.Tag(), QString()); // abandoned before Tag
            QCOMPARE(completamento.Colore(), ColoreInput::Predefinito);
            QCOMPARE(text2.testo, QStringLiteral("XX"));
        }
        if (erroreKeyUp == ErroreCatalogo::ValoreNullo) {
            // The name was written before the province failed to read.
            QCOMPARE(text1.testo, QStringLiteral("Ro"));
        } else if (erroreKeyUp != 0) {
            avvisi.eventi.clear();
            completamento.KeyDown(CompletamentoLuogo::TastoGiu);
            QCOMPARE(avvisi.eventi, QStringList());
            QCOMPARE(text1.testo, QStringLiteral("R"));
            QCOMPARE(text1.selStart, 1);
            QCOMPARE(completamento.Colore(), ColoreInput::Nero);
            QCOMPARE(text1.colore, ColoreInput::Nero);
            QCOMPARE(completamento.Tag(), QStringLiteral("R"));
            QCOMPARE(text3.testo, QStringLiteral("X000"));
        }
        avvisi.eventi.clear();
        catalogo.ChiudiComuni();
    }
    QCOMPARE(avvisi.eventi, QStringList()); // closing shows nothing
    QCOMPARE(Istantanea(cartella_->path()), prima);
}

QTEST_GUILESS_MAIN(TestCatalogo)
#include "tst_catalogo.moc"
