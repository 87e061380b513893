#include "avvisiregistrati.h"
#include "cartelleprova.h"
#include "cataloghiprova.h"
#include "controlliprova.h"
#include "foglio.h"
#include "frmelenco.h"
#include "orologiofisso.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace sorvelo;
using sorvelo::test::AvvisiRegistrati;
using sorvelo::test::Fuoco;
using sorvelo::test::MostraAttiva;
using sorvelo::test::OrologioFisso;

namespace {

// A list with a code computed, one whose existing code does not match and a
// place unknown; its headings in the words of an Italian office.
const QByteArray Persone("Cognome;Nome;Data di nascita;Sesso;Comune di nascita;CF\n"
                         "Rossi;Mario;12/03/1985;M;Roma;\n"
                         "Rossi;Maria;12/03/1985;F;Roma;RSSMRA85C12H501J\n"
                         "Bianchi;Anna;01/01/1990;F;Atlantide;\n");

// The window with recorded messages, confirmations and opened files.
struct Finestra
{
    explicit Finestra(const QString &catalogo)
        : finestra(DipendenzeElenco{.avvisi = avvisi,
                                    .orologio = orologio,
                                    .percorsoCatalogo = catalogo,
                                    .conferma =
                                        [this](QWidget *, const QString &domanda) {
                                            domande << domanda;
                                            return risposta;
                                        },
                                    .apri = [this](const QUrl &u) { aperti << u; }})
    {
    }

    template <class T>
    T *controllo(const char *nome) const
    {
        T *c = finestra.findChild<T *>(QLatin1String(nome));
        if (!c)
            qFatal("no control %s", nome);
        return c;
    }

    AvvisiRegistrati avvisi;
    OrologioFisso orologio{QDate(2026, 6, 1)};
    QStringList domande;
    bool risposta = false;
    QList<QUrl> aperti;
    frmElenco finestra;
};

// Answers the file dialog that the next click opens with Enter, once it shows
// the name it proposes; that name is kept in proposto.
void RispondiConInvio(QString &proposto)
{
    QTimer::singleShot(10, [&proposto] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialogo) {
            RispondiConInvio(proposto); // not shown yet: look again
            return;
        }
        // Enter goes where the user's would: to the dialog's focus, once it
        // is the active window.
        if (!QTest::qWaitForWindowActive(dialogo))
            qFatal("the file dialog never became active");
        proposto = dialogo->selectedFiles().value(0);
        QWidget *fuoco = dialogo->focusWidget();
        QTest::keyClick(fuoco ? fuoco : dialogo, Qt::Key_Return);
    });
}

QByteArray Leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not readable>");
}

} // namespace

class TestFrmElenco : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pulsanti();
    void tastiera();
    void colonne();
    void elaboraESalva();
    void nonSovrascriveLIngresso_data();
    void nonSovrascriveLIngresso();
    void foglioDiLavoro();
    void cartellaConAltriFogli();

private:
    QString Scrivi(const QString &nome, const QByteArray &contenuto);

    QTemporaryDir catalogoDir_;
    QString catalogo_;
    std::unique_ptr<QTemporaryDir> cartella_;
};

void TestFrmElenco::initTestCase()
{
    QVERIFY(catalogoDir_.isValid());
    catalogo_ = catalogoDir_.filePath(QStringLiteral("Comuni.mdb"));
    QVERIFY(test::ScriviCatalogoProva(catalogo_, {{"Roma", "RM", "H501", "1884-09-11", ""}}));
}

void TestFrmElenco::init()
{
    test::EliminaChiuse();
    cartella_ = std::make_unique<QTemporaryDir>();
    QVERIFY(cartella_->isValid());
}

QString TestFrmElenco::Scrivi(const QString &nome, const QByteArray &contenuto)
{
    const QString percorso = cartella_->filePath(nome);
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
        qFatal("cannot write %s", qPrintable(percorso));
    return percorso;
}

// The buttons, left to right, with their texts and access keys; before a list
// is open only Apri and Chiudi can be used.
void TestFrmElenco::pulsanti()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    QVERIFY2(f.avvisi.eventi.isEmpty(), qPrintable(f.avvisi.eventi.join('|')));
    QCOMPARE(f.finestra.windowTitle(), "Elenco di persone");
    QList<QPushButton *> pulsanti = f.finestra.findChildren<QPushButton *>();
    std::sort(pulsanti.begin(), pulsanti.end(),
              [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
    QStringList testi, attivi;
    for (const QPushButton *p : pulsanti) {
        testi << p->text();
        if (p->isEnabled())
            attivi << p->objectName();
        QVERIFY2(!p->accessibleName().isEmpty(), qPrintable(p->objectName()));
        QCOMPARE(p->y(), pulsanti.constFirst()->y());
    }
    QCOMPARE(testi, (QStringList{"&Apri…", "&Elabora", "&Ferma", "&Salva", "Apri il &risultato",
                                 "&Chiudi"}));
    QCOMPARE(attivi, (QStringList{"cmdApri", "cmdChiudi"}));
}

// Tab goes round the controls in order, each named for screen readers; the
// access key of a caption reaches its list; Escape closes the window.
void TestFrmElenco::tastiera()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    f.finestra.ApriFile(Scrivi("elenco.csv", Persone));
    QCOMPARE(Fuoco()->objectName(), "cmdApri");
    QStringList giro;
    for (int i = 0; i < 12; ++i) {
        QVERIFY2(!Fuoco()->accessibleName().isEmpty(), qPrintable(Fuoco()->objectName()));
        giro << Fuoco()->objectName();
        QTest::keyClick(Fuoco(), Qt::Key_Tab);
    }
    QCOMPARE(giro, (QStringList{"cmdApri", "cboCognome", "cboNome", "cboDataNascita", "cboSesso",
                                "cboLuogo", "cboProvincia", "cboCodiceFiscale", "grdAnteprima",
                                "grdMotivi", "cmdElabora", "cmdChiudi"}));
    QCOMPARE(Fuoco()->objectName(), "cmdApri");

    QTest::keyClick(Fuoco(), Qt::Key_L, Qt::AltModifier);
    QCOMPARE(Fuoco()->objectName(), "cboLuogo");
    QTest::keyClick(Fuoco(), Qt::Key_Escape);
    QVERIFY(!f.finestra.isVisible());
}

// The columns as elenco recognises them, with the first rows; a column
// chosen away leaves Elabora off until one is chosen again.
void TestFrmElenco::colonne()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    f.finestra.ApriFile(Scrivi("elenco.csv", Persone));
    QStringList scelte;
    for (const char *nome : {"cboCognome", "cboNome", "cboDataNascita", "cboSesso", "cboLuogo",
                             "cboProvincia", "cboCodiceFiscale"})
        scelte << f.controllo<QComboBox>(nome)->currentText();
    QCOMPARE(scelte, (QStringList{"1. Cognome", "2. Nome", "3. Data di nascita", "4. Sesso",
                                  "5. Comune di nascita", "(nessuna)", "6. CF"}));
    auto *anteprima = f.controllo<QTableWidget>("grdAnteprima");
    QCOMPARE(anteprima->rowCount(), 3);
    QCOMPARE(anteprima->item(2, 4)->text(), "Atlantide");

    auto *elabora = f.controllo<QPushButton>("cmdElabora");
    QVERIFY(elabora->isEnabled());
    auto *sesso = f.controllo<QComboBox>("cboSesso");
    sesso->setFocus();
    QTest::keyClick(sesso, Qt::Key_Home);
    QCOMPARE(sesso->currentText(), "(nessuna)");
    QVERIFY(!elabora->isEnabled());
    QTest::keyClick(sesso, Qt::Key_End);
    QCOMPARE(sesso->currentText(), "6. CF");
    QVERIFY(elabora->isEnabled());
}

// A run through the window: the summary, the rows with a reason and a row
// shown whole; Save through the name proposed, accepted with Enter; the
// saved file opened on the desktop.
void TestFrmElenco::elaboraESalva()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    const QString ingresso = Scrivi("elenco.csv", Persone);
    f.finestra.ApriFile(ingresso);
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    auto *salva = f.controllo<QPushButton>("cmdSalva");
    QTRY_VERIFY(salva->isEnabled());
    QCOMPARE(f.controllo<QProgressBar>("prgAvanzamento")->value(), 1000);
    QCOMPARE(f.controllo<QLabel>("lblRiepilogo")->text(),
             "Righe lette: 3, calcolate: 1, con un motivo: 2\n"
             "Codici già presenti e corrispondenti: 0\n"
             "Motivi per tipo: luogo 1, codice fiscale 1");
    auto *motivi = f.controllo<QTableView>("grdMotivi");
    QCOMPARE(motivi->model()->rowCount(), 2);
    QCOMPARE(motivi->model()->index(0, 0).data().toInt(), 3);
    QCOMPARE(motivi->model()->index(1, 1).data().toString(), "Bianchi");
    const QModelIndex riga = motivi->model()->index(1, 2);
    motivi->scrollTo(riga);
    const QPoint punto = motivi->visualRect(riga).center();
    // A double click is the second click of a pair, as a mouse sends it.
    QTest::mouseClick(motivi->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(motivi->viewport(), Qt::LeftButton, {}, punto);
    QCOMPARE(f.avvisi.messaggi().size(), 1);
    QVERIFY2(f.avvisi.messaggi().constFirst().startsWith("Riga 4\nCognome: Bianchi\nNome: Anna\n"),
             qPrintable(f.avvisi.messaggi().constFirst()));

    QVERIFY(!f.controllo<QPushButton>("cmdApriRisultato")->isEnabled());
    QString proposto;
    RispondiConInvio(proposto);
    QTest::keyClick(Fuoco(), Qt::Key_S, Qt::AltModifier);
    const QString atteso = cartella_->filePath("elenco-codici.csv");
    QTRY_COMPARE(proposto, atteso);
    QTRY_VERIFY(QFile::exists(atteso));
    const QByteArray scritto = Leggi(atteso);
    QVERIFY2(scritto.startsWith("Cognome;Nome;Data di nascita;Sesso;Comune di nascita;CF;esito\n"
                                "Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J;\n"),
             scritto.constData());
    QCOMPARE(Leggi(ingresso), Persone);
    QVERIFY(f.domande.isEmpty());

    auto *apriRisultato = f.controllo<QPushButton>("cmdApriRisultato");
    QVERIFY(apriRisultato->isEnabled());
    // Offscreen there is no window manager to give the window back its
    // activation once the dialog has gone.
    f.finestra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.finestra));
    QCOMPARE(Fuoco(), apriRisultato);
    QTest::keyClick(Fuoco(), Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(f.aperti, QList<QUrl>{QUrl::fromLocalFile(atteso)});
}

// The list itself chosen as the name to save to: the window asks first, and
// a No leaves the list as it was.
void TestFrmElenco::nonSovrascriveLIngresso_data()
{
    QTest::addColumn<QString>("nome"); // the file chosen in the dialog
    QTest::addColumn<QString>("domanda");
    QTest::newRow("the list itself") << "elenco.csv"
                                     << "Il file scelto è l'elenco aperto";
    QTest::newRow("another file") << "altro.csv"
                                  << "altro.csv esiste già: vuoi sostituirlo";
}

// A file that exists is replaced only with the user's yes, asked once (the
// dialog asks nothing of its own); refused, it stays as it was.
void TestFrmElenco::nonSovrascriveLIngresso()
{
    QFETCH(QString, nome);
    QFETCH(QString, domanda);
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    const QString ingresso = Scrivi("elenco.csv", Persone);
    const QString scelto = Scrivi(nome, Persone);
    f.finestra.ApriFile(ingresso);
    f.controllo<QPushButton>("cmdElabora")->click();
    auto *salva = f.controllo<QPushButton>("cmdSalva");
    QTRY_VERIFY(salva->isEnabled());

    bool risposto = false;
    QTimer::singleShot(0, [&] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        QVERIFY(dialogo->testOption(QFileDialog::DontConfirmOverwrite));
        dialogo->selectFile(scelto);
        QMetaObject::invokeMethod(dialogo, "accept");
        risposto = true;
    });
    salva->click();
    QVERIFY(risposto);
    QCOMPARE(f.domande.size(), 1);
    QVERIFY2(f.domande.constFirst().startsWith(domanda), qPrintable(f.domande.constFirst()));
    QCOMPARE(Leggi(scelto), Persone);
    QVERIFY(!f.controllo<QPushButton>("cmdApriRisultato")->isEnabled());
}

// A workbook is told apart by its content: a damaged one is said to be
// unreadable, and nothing can run.
void TestFrmElenco::foglioDiLavoro()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    f.finestra.ApriFile(Scrivi("elenco.csv", QByteArray("PK\x03\x04\x14\0\0\0", 8)));
    QCOMPARE(f.avvisi.messaggi().size(), 1);
    QVERIFY2(f.avvisi.messaggi().constFirst().startsWith("Impossibile leggere"),
             qPrintable(f.avvisi.messaggi().constFirst()));
    QVERIFY(!f.controllo<QPushButton>("cmdElabora")->isEnabled());
    QCOMPARE(f.controllo<QLabel>("lblFile")->text(), "nessun elenco aperto");
}

// A workbook through the window: computed, the user told before saving that
// its other sheet is not kept, saved as a workbook of the same kind.
void TestFrmElenco::cartellaConAltriFogli()
{
    Finestra f(catalogo_);
    QVERIFY(MostraAttiva(f.finestra));
    f.finestra.ApriFile(
        Scrivi("elenco.ods", OdsDiTesti({{"cognome", "nome", "data_nascita", "sesso", "luogo"},
                                         {"Rossi", "Mario", "12/03/1985", "M", "Roma"}},
                                        1)));
    QVERIFY(f.avvisi.messaggi().isEmpty());
    QTest::keyClick(Fuoco(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(f.controllo<QPushButton>("cmdSalva")->isEnabled());
    QString proposto;
    RispondiConInvio(proposto);
    QTest::keyClick(Fuoco(), Qt::Key_S, Qt::AltModifier);
    const QString atteso = cartella_->filePath("elenco-codici.ods");
    QTRY_VERIFY(QFile::exists(atteso));
    QCOMPARE(proposto, atteso);
    QCOMPARE(f.avvisi.messaggi(),
             QStringList{"La cartella di lavoro ha un altro foglio: si salva solo il foglio "
                         "dell'elenco."});
    Foglio salvato;
    QVERIFY2(salvato.Leggi(atteso), qPrintable(salvato.Errore()));
    QCOMPARE(salvato.TestiRigaQt(1).value(5), QStringLiteral("RSSMRA85C12H501J"));
}

QTEST_MAIN(TestFrmElenco)
#include "tst_frmelenco.moc"
