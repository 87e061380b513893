#include "motore.h"
#include "orologiofisso.h"
#include "programmacf.h"
#include "rigaverifica.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <string>

using namespace sorvelo;
using namespace sorvelo::motore;

namespace {

const QDate Oggi(2026, 6, 1);

// A code of the first 15 characters with its own check letter.
QString Codice(const char *primi)
{
    return QString::fromLatin1(primi) + QLatin1Char(CarattereControllo(std::string_view(primi)));
}

// A code read as sorvelo-cf verifica reads it, in a place valid from dal on.
CodiceLetto Letto(const QString &codice, const QDate &dal)
{
    const std::string testo = codice.toStdString();
    CodiceLetto letto = LeggiCodice(std::string_view(testo));
    CercaNascita(letto, DaData(Oggi), true,
                 [&dal](const Giorno &g) { return !dal.isValid() || InData(g) >= dal; });
    return letto;
}

QString Riga(const QString &codice, const QDate &dal, const QString &luogo, bool comeJson)
{
    std::string uscita;
    const std::string scritto = codice.toStdString();
    const std::string nome = luogo.toStdString();
    const CodiceLetto letto = Letto(codice, dal);
    RigaVerifica(uscita, scritto, letto, letto.Valido() ? nome : std::string(),
                 letto.Valido() ? "RM" : "", comeJson);
    return QString::fromStdString(uscita);
}

QJsonObject Oggetto(const QString &riga)
{
    return QJsonDocument::fromJson(riga.toUtf8()).object();
}

// One run of sorvelo-cf on in-memory streams and a catalogue of its own.
QString Esegui(const QStringList &argomenti, const QList<Comune> &luoghi, QByteArray ingresso = {})
{
    QByteArray uscita, errori;
    QBuffer in(&ingresso), out(&uscita), err(&errori);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const test::OrologioFisso orologio(Oggi);
    AmbienteCf ambiente{
        in, out, err, orologio, {QStringLiteral("Comuni.mdb"), {}}, [&luoghi](const QString &) {
            return ElencoComuni(luoghi);
        }};
    EseguiCf(argomenti, ambiente);
    return QString::fromUtf8(uscita + errori);
}

} // namespace

// The line sorvelo-cf verifica writes for a code, plain and as JSON: a code
// that fits two centuries names the earlier date after the fields every
// line has, which stay where they were.
class TestRigaVerifica : public QObject
{
    Q_OBJECT

private slots:
    void riga_data();
    void riga();
    void rigaLunga();
    void luogoDelGiornoDiNascita();
};

void TestRigaVerifica::riga_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QDate>("dal"); // the place valid from this day on
    QTest::addColumn<QString>("piana");
    QTest::addColumn<QString>("json");

    const QString roma = QStringLiteral("RSSMRA85C12H501J");
    QTest::newRow("two centuries: the earlier date last")
        << "RSSMRA20C12H501Q" << QDate(1884, 9, 11)
        << "RSSMRA20C12H501Q\tvalido\tRSSMRA20C12H501Q\tM\t2020-03-12\tH501\tRoma\tRM\toppure "
           "1920-03-12\n"
        << "{\"codice\":\"RSSMRA20C12H501Q\",\"valido\":true,\"normalizzato\":"
           "\"RSSMRA20C12H501Q\",\"omocodico\":false,\"sesso\":\"M\",\"data_nascita\":"
           "\"2020-03-12\",\"altra_data_nascita\":\"1920-03-12\",\"codice_luogo\":\"H501\","
           "\"luogo\":\"Roma\",\"provincia\":\"RM\"}";
    QTest::newRow("the earlier century past a life's years: one date")
        << roma << QDate(1884, 9, 11)
        << "RSSMRA85C12H501J\tvalido\tRSSMRA85C12H501J\tM\t1985-03-12\tH501\tRoma\tRM\n"
        << "{\"codice\":\"RSSMRA85C12H501J\",\"valido\":true,\"normalizzato\":"
           "\"RSSMRA85C12H501J\",\"omocodico\":false,\"sesso\":\"M\",\"data_nascita\":"
           "\"1985-03-12\",\"altra_data_nascita\":null,\"codice_luogo\":\"H501\",\"luogo\":"
           "\"Roma\",\"provincia\":\"RM\"}";
    QTest::newRow("one century: the fields of every line")
        << roma << QDate(1927, 1, 12)
        << "RSSMRA85C12H501J\tvalido\tRSSMRA85C12H501J\tM\t1985-03-12\tH501\tRoma\tRM\n"
        << "{\"codice\":\"RSSMRA85C12H501J\",\"valido\":true,\"normalizzato\":"
           "\"RSSMRA85C12H501J\",\"omocodico\":false,\"sesso\":\"M\",\"data_nascita\":"
           "\"1985-03-12\",\"altra_data_nascita\":null,\"codice_luogo\":\"H501\",\"luogo\":"
           "\"Roma\",\"provincia\":\"RM\"}";
    QTest::newRow("in groups: the code as given, its normal form without blanks")
        << "rss mra 85c12 h50mb" << QDate(1884, 9, 11)
        << "rss mra 85c12 h50mb\tvalido\tRSSMRA85C12H501J\tM\t1985-03-12\tH501\tRoma\tRM\n"
        << "{\"codice\":\"rss mra 85c12 h50mb\",\"valido\":true,\"normalizzato\":"
           "\"RSSMRA85C12H501J\",\"omocodico\":true,\"sesso\":\"M\",\"data_nascita\":"
           "\"1985-03-12\",\"altra_data_nascita\":null,\"codice_luogo\":\"H501\","
           "\"luogo\":\"Roma\",\"provincia\":\"RM\"}";
    QTest::newRow("not valid") << "RSSMRA85C12H501K" << QDate(1884, 9, 11)
                               << "RSSMRA85C12H501K\tnon valido\tcarattere di controllo errato "
                                  "(atteso J)\n"
                               << "{\"codice\":\"RSSMRA85C12H501K\",\"valido\":false,\"motivo\":"
                                  "\"carattere di controllo errato (atteso J)\",\"normalizzato\":"
                                  "null,\"omocodico\":false,\"sesso\":null,\"data_nascita\":null,"
                                  "\"altra_data_nascita\":null,\"codice_luogo\":null,\"luogo\":"
                                  "null,\"provincia\":null}";
}

void TestRigaVerifica::riga()
{
    QFETCH(QString, codice);
    QFETCH(QDate, dal);
    QTEST(Riga(codice, dal, QStringLiteral("Roma"), false), "piana");
    QFETCH(QString, json);
    const QString riga = Riga(codice, dal, QStringLiteral("Roma"), true);
    QVERIFY(riga.endsWith(u'\n'));
    QCOMPARE(Oggetto(riga), Oggetto(json));
}

// A line of two centuries about as long as the short buffer the usual line is
// put together in, and longer: the earlier date is there, whole, either way.
void TestRigaVerifica::rigaLunga()
{
    const QString roma = QStringLiteral("RSSMRA20C12H501Q");
    const QString prima =
        roma + QStringLiteral("\tvalido\t") + roma + QStringLiteral("\tM\t2020-03-12\tH501\t");
    for (qsizetype lunghezza = 70; lunghezza <= 90; ++lunghezza) {
        const QString luogo(lunghezza, u'a');
        QCOMPARE(Riga(roma, QDate(1884, 9, 11), luogo, false),
                 prima + luogo + QStringLiteral("\tRM\toppure 1920-03-12\n"));
    }
}

// The place named is the one valid on the later day, where the code's place
// had another name and province on the earlier one: from the list of codes
// and from the arguments, plain and as JSON.
void TestRigaVerifica::luogoDelGiornoDiNascita()
{
    const QList<Comune> luoghi = {
        {"Borgo Vecchio", "AA", "L998", QDate(1861, 3, 17), QDate(1950, 12, 31)},
        {"Borgo Nuovo", "BB", "L998", QDate(1951, 1, 1), {}},
    };
    const QString codice = Codice("RSSMRA20C12L998");
    const QString attesa = codice + QStringLiteral("\tvalido\t") + codice +
                           QStringLiteral("\tM\t2020-03-12\tL998\tBorgo Nuovo\tBB\toppure "
                                          "1920-03-12\n");
    QCOMPARE(Esegui({"verifica", codice}, luoghi), attesa);
    QCOMPARE(Esegui({"verifica"}, luoghi, (codice + u'\n').toLatin1()), attesa);
    const QJsonObject json = Oggetto(Esegui({"verifica", "--json", codice}, luoghi));
    QCOMPARE(json.value("luogo").toString(), QStringLiteral("Borgo Nuovo"));
    QCOMPARE(json.value("data_nascita").toString(), QStringLiteral("2020-03-12"));
    QCOMPARE(json.value("altra_data_nascita").toString(), QStringLiteral("1920-03-12"));
}

QTEST_GUILESS_MAIN(TestRigaVerifica)
#include "tst_rigaverifica.moc"
