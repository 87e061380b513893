#include <QImage>
#include <QTest>

// The menu icons are rendered from one picture drawn on the window icon's own
// grid of 16 units. At 16 x 16 an icon must be the window icon pixel for pixel,
// at each multiple of 16 the same picture with every pixel grown into a square;
// sizes in between only need to be there at their size.
class TestIcone : public QObject
{
    Q_OBJECT

private slots:
    void icona_data();
    void icona();
};

void TestIcone::icona_data()
{
    QTest::addColumn<int>("lato");
    for (const int lato : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(lato))) << lato;
}

void TestIcone::icona()
{
    QFETCH(int, lato);
    const QString percorso =
        QStringLiteral(SORVELO_ICONE "/%1x%1/apps/example.sorvelo.Sorvelo.png").arg(lato);
    const QImage icona = QImage(percorso).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!icona.isNull(), qPrintable(percorso));
    QCOMPARE(icona.size(), QSize(lato, lato));
    if (lato % 16 != 0)
        return;

    const QImage finestra =
        QImage(QStringLiteral(SORVELO_ICONA_FINESTRA)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(finestra.size(), QSize(16, 16));
    const int scala = lato / 16;
    for (int y = 0; y < lato; ++y)
        for (int x = 0; x < lato; ++x)
            QVERIFY2(icona.pixel(x, y) == finestra.pixel(x / scala, y / scala),
                     qPrintable(
                         QStringLiteral("pixel %1,%2: %3, the window icon has %4")
                             .arg(x)
                             .arg(y)
                             .arg(icona.pixel(x, y), 8, 16, QLatin1Char('0'))
                             .arg(finestra.pixel(x / scala, y / scala), 8, 16, QLatin1Char('0'))));
}

QTEST_GUILESS_MAIN(TestIcone)
#include "tst_icone.moc"
