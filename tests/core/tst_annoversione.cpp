#include "annocopyright.h"
#include "versione.h"

#include <QTest>

class TestAnnoVersione : public QObject
{
    Q_OBJECT

private slots:
    void rigaCopyright_data();
    void rigaCopyright();
    void versione_data();
    void versione();
};

void TestAnnoVersione::rigaCopyright_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QString>("riga");

    // Years before 2001 still show 2001, the lowest year the line can carry.
    QTest::newRow("1999") << QDate(1999, 12, 31) << QString::fromUtf8("Copyright © 2001 Bertaldo");
    QTest::newRow("2000") << QDate(2000, 6, 1) << QString::fromUtf8("Copyright © 2001 Bertaldo");
    QTest::newRow("2001") << QDate(2001, 1, 1) << QString::fromUtf8("Copyright © 2001 Bertaldo");
    QTest::newRow("2026") << QDate(2026, 12, 15) << QString::fromUtf8("Copyright © 2026 Bertaldo");
    // Compared as text, "10000" comes before "2001" because the first characters already decide,
    // so the line stays at 2001.
    QTest::newRow("five-digit year sorts before 2001")
        << QDate(10000, 1, 1) << QString::fromUtf8("Copyright © 2001 Bertaldo");
}

void TestAnnoVersione::rigaCopyright()
{
    QFETCH(QDate, oggi);
    QFETCH(QString, riga);
    QCOMPARE(sorvelo::RigaCopyright(oggi), riga);
}

void TestAnnoVersione::versione_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("testo");

    QTest::newRow("this release") << 1 << 3 << 2 << "1.3.2";
    QTest::newRow("two-digit revision") << 1 << 3 << 10 << "1.3.10";
    QTest::newRow("no separators, no padding") << 0 << 0 << 65535 << "0.0.65535";
}

void TestAnnoVersione::versione()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, testo);
    // The table holds plain int values and the function takes 16-bit ones. A row outside 0 to
    // 65535 would wrap in these casts: 65536 would be tested as 0.
    QCOMPARE(sorvelo::TestoVersione(quint16(major), quint16(minor), quint16(revision)), testo);
}

QTEST_GUILESS_MAIN(TestAnnoVersione)
#include "tst_annoversione.moc"
