// The branch panel driven as the operator drives it: typing into the branch
// field and pressing the save button, which takes the focus first.

#include "RecordingMessages.h"
#include "TestFiles.h"
#include "pricedata/BranchPanel.h"
#include "util/Error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace pricedata;
using testing_support::readFile;
using testing_support::RecordingMessages;
using testing_support::writeFile;

namespace {

// The same recording fake as in the selection tests, except the kind is fixed at fcServidor. The
// checks then depend only on the program file, which this file's fixture always writes.
class FakeDatabase final : public BranchDatabase {
public:
    QSet<QString> branches{QStringLiteral("1"), QStringLiteral("3")};
    // When set, branchExists throws after recording its call. The panel tests expect the error
    // text to reach the operator in a box.
    bool fail = false;
    QStringList calls;

    bool branchExists(const QString &filial) override {
        calls << QStringLiteral("exists ") + filial;
        if (fail)
            throw util::Error(QStringLiteral("Conexão perdida"));
        return branches.contains(filial);
    }
    void setVFilialAtual(const QString &filial) override {
        calls << QStringLiteral("branch ") + filial;
    }
    // Fixed at fcServidor, so in this file the kind never blocks a reload.
    TFormaConexao connectionKind() const override { return fcServidor; }
    void AtualizaPrecos() override { calls << QStringLiteral("reload"); }
};

// A system folder with the management program and branch 2 stored, and the
// panel in an active window with the focus in the branch field.
struct Fixture {
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    FakeDatabase db;
    // The panel is created with this window passed in. The window is shown and activated so that
    // focus changes and key events reach the field.
    QWidget window;
    BranchPanel *panel = nullptr;

    Fixture() {
        writeFile(folder + QStringLiteral("GerenciadorMORV.exe"), {});
        // Branch 2 is stored, so start-up shows 2 and every save has to replace it.
        writeFile(folder + QStringLiteral("DadosDiversos.ini"), "[VidarAdeduz]\r\nFilial=2\r\n");
        panel = new BranchPanel(db, &window);
        // The start-up read passes branch 2 to the database. calls is then cleared so each test
        // sees only its own calls.
        panel->LeFilialAtual(folder);
        db.calls.clear();
        window.resize(400, 215);
        window.show();
        window.activateWindow();
    }
    QByteArray ini() const { return readFile(folder + QStringLiteral("DadosDiversos.ini")); }
};

} // namespace

class TestBranchPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A panel built without a window or start-up read. It checks the names, texts and nesting that
    // the other tests reach through the public members.
    void controls() {
        FakeDatabase db;
        BranchPanel panel(db);
        QCOMPARE(panel.objectName(), QStringLiteral("Panel1"));
        QCOMPARE(panel.Label1->text(), QStringLiteral("Servidor Varev Udivur MORV"));
        QVERIFY(panel.Label1->font().underline());
        QVERIFY(panel.LabelAviso->wordWrap());
        QCOMPARE(panel.Label2->text(), QStringLiteral("Filial"));
        // The save button shows only an icon, no text.
        QCOMPARE(panel.BotGravarFilial->text(), QString());
        QVERIFY(!panel.BotGravarFilial->icon().isNull());
        QCOMPARE(panel.EditFilial->alignment(), Qt::AlignCenter);
        QCOMPARE(panel.LabelTabPrecos->parent(), panel.Panel3);
        QCOMPARE(panel.EditFilial->parent(), panel.Panel2);
        for (const char *name : {"Label1", "LabelAviso", "Panel3", "LabelTabPrecos", "Panel2",
                                 "Label2", "EditFilial", "BotGravarFilial"})
            QVERIFY2(panel.findChild<QWidget *>(QLatin1String(name)), name);
    }

    void fieldTakesDigitsOnly() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.panel->EditFilial->setFocus();
        f.panel->EditFilial->clear();
        // Letters, the space, the minus sign and the comma are dropped as they are typed, leaving
        // only the digits in order.
        QTest::keyClicks(f.panel->EditFilial, QStringLiteral("a1 -2,b3"));
        QCOMPARE(f.panel->EditFilial->text(), QStringLiteral("123"));
    }

    void startupShowsTheStoredBranch() {
        Fixture f;
        QCOMPARE(f.panel->EditFilial->text(), QStringLiteral("2"));
    }

    void saveButton_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("shown");
        const QStringList none;
        QTest::newRow("existing branch")
            << "3" << QStringList{"exists 3", "branch 3", "reload"} << "3" << none;
        // The fall-back to 1 also shows in the field and is written to the ini.
        QTest::newRow("missing branch")
            << "7" << QStringList{"exists 7", "branch 1", "reload"} << "1"
            << QStringList{"Erro: Filial não existe no banco de dados."};
        // Leaving the empty field makes it 1 first; the button then checks 1.
        QTest::newRow("empty branch")
            << "" << QStringList{"branch 1", "reload", "exists 1", "branch 1", "reload"} << "1"
            << none;
    }

    void saveButton() {
        QFETCH(QString, typed);
        QFETCH(QStringList, calls);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        RecordingMessages messages;
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.panel->EditFilial->setFocus();
        f.panel->EditFilial->clear();
        QTest::keyClicks(f.panel->EditFilial, typed);
        // The click takes the focus off the field first, so the leave handling runs before the
        // save. That is why the empty case records two reloads.
        QTest::mouseClick(f.panel->BotGravarFilial, Qt::LeftButton);
        QCOMPARE(f.db.calls, calls);
        QCOMPARE(f.panel->EditFilial->text(), field);
        QCOMPARE(messages.shown, shown);
        // In every case the file ends up holding exactly the branch the field shows.
        QCOMPARE(f.ini(), QByteArray("[VidarAdeduz]\r\nFilial=") + field.toLatin1() + "\r\n");
    }

    void leavingTheEmptyFieldByTab() {
        RecordingMessages messages;
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.panel->EditFilial->setFocus();
        f.panel->EditFilial->clear();
        // Tab alone triggers the leave handling of an empty field, without the button.
        QTest::keyClick(f.panel->EditFilial, Qt::Key_Tab);
        QCOMPARE(f.db.calls, (QStringList{"branch 1", "reload"}));
        QCOMPARE(f.panel->EditFilial->text(), QStringLiteral("1"));
        QCOMPARE(f.ini(), QByteArray("[VidarAdeduz]\r\nFilial=1\r\n"));
        QVERIFY(messages.shown.isEmpty());
    }

    void aFailingBranchQueryIsReportedAndChangesNothing() {
        RecordingMessages messages;
        Fixture f;
        f.db.fail = true;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.panel->EditFilial->setFocus();
        f.panel->EditFilial->clear();
        QTest::keyClicks(f.panel->EditFilial, QStringLiteral("3"));
        QTest::mouseClick(f.panel->BotGravarFilial, Qt::LeftButton);
        // The failed query is the only call: no branch is set and there is no reload.
        QCOMPARE(f.db.calls, QStringList{"exists 3"});
        QCOMPARE(f.panel->EditFilial->text(), QStringLiteral("3"));
        QCOMPARE(f.ini(), QByteArray("[VidarAdeduz]\r\nFilial=2\r\n"));
        // The error reaches the operator as a single box carrying the database's text, while the
        // field keeps "3" and the file keeps branch 2.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.at(0).contains(QStringLiteral("Conexão perdida")),
                 qPrintable(messages.shown.at(0)));
    }
};

// QTEST_MAIN rather than the guiless form, because these tests show real widgets.
QTEST_MAIN(TestBranchPanel)
#include "tst_branchpanel.moc"
