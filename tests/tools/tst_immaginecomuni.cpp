#include "database.h"
#include "elencocomuni.h"
#include "immaginecomuni.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using namespace sorvelo;

// The places compiled into a program must be those that reading the catalogue
// file gives, in the same order, texts, null texts and days alike, and carry
// the digest of that file: the program takes the one for the other, and the
// order for the catalogue's own.
class TestImmagineComuni : public QObject
{
    Q_OBJECT

private slots:
    void stessiLuoghi();
    void stessaImpronta();

private:
    static QString Catalogo()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/" CATALOGO_IMMAGINE);
    }
};

void TestImmagineComuni::stessiLuoghi()
{
    const auto db = Database::OpenDatabase(Catalogo());
    QList<Comune> dalFile;
    ElencoComuni::Scorri(*db, [&](Comune &&comune) { dalFile.append(std::move(comune)); });
    QList<Comune> dallImmagine;
    ScorriImmagineComuni([&](Comune &&comune) { dallImmagine.append(std::move(comune)); });

    QVERIFY(!dalFile.isEmpty());
    QCOMPARE(dallImmagine.size(), dalFile.size());
    for (qsizetype i = 0; i < dalFile.size(); ++i) {
        const Comune &a = dallImmagine[i];
        const Comune &b = dalFile[i];
        QCOMPARE(a.nome, b.nome);
        QCOMPARE(a.provincia, b.provincia);
        QCOMPARE(a.codice, b.codice);
        QCOMPARE(a.dal, b.dal);
        QCOMPARE(a.al, b.al);
        QCOMPARE(a.provincia.isNull(), b.provincia.isNull());
        QCOMPARE(a.codice.isNull(), b.codice.isNull());
    }
    // Taken as they come, in the catalogue's order: the file holds them so.
    QCOMPARE(ElencoComuni(dalFile).Tutti(), dalFile);
}

void TestImmagineComuni::stessaImpronta()
{
    QFile file(Catalogo());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCryptographicHash impronta(QCryptographicHash::Md5);
    QVERIFY(impronta.addData(&file));
    QCOMPARE(ImprontaImmagineComuni().toHex(), impronta.result().toHex());
}

QTEST_GUILESS_MAIN(TestImmagineComuni)
#include "tst_immaginecomuni.moc"
