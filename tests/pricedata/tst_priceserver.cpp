// The price data while the database server goes away and comes back: the
// refreshes that find it stopped fail with one box while the last table
// answers on, the one after its return reconnects, and a server restarted
// between two loads is reached again without an error. Stops the shared local
// server: runs alone.

#include "FirebirdFixture.h"
#include "RecordingMessages.h"
#include "pricedata/PriceService.h"
#include "pricedata/TVarConexao.h"
#include "util/Error.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace pricedata;
using testing_support::FirebirdFixture;

class TestPriceServer : public QObject {
    Q_OBJECT
    std::unique_ptr<FirebirdFixture> db_;

    std::unique_ptr<PriceService> service() {
        auto s = std::make_unique<PriceService>();
        CarregaConexao(s->VCon, db_->systemFolder(), QStringLiteral("Conexao.ini"));
        s->ConfiguraConexao(db_->systemFolder());
        s->setVFilialAtual(QStringLiteral("1"));
        return s;
    }

    // Runs one refresh as the timer does and returns its error ("" on success).
    static QString refresh(PriceService &s) {
        QSignalSpy done(&s, &PriceService::loadFinished);
        s.AtualizaPrecos();
        if (!done.wait(60000))
            return QStringLiteral("the load did not finish");
        return done.at(0).at(0).toString();
    }

private Q_SLOTS:
    void initTestCase() {
        db_ = std::make_unique<FirebirdFixture>(
            QStringLiteral("schema"),
            FirebirdFixture::sourcePath(QStringLiteral("tests/pricedata/fixture.sql")));
        QVERIFY2(db_->error().isEmpty(), qPrintable(db_->error()));
    }

    void cleanupTestCase() { QVERIFY(FirebirdFixture::service(QStringLiteral("start"))); }

    void serverStopsAndReturns() {
        testing_support::RecordingMessages boxes;
        auto s = service();
        QCOMPARE(refresh(*s), QString());
        const QString label = s->LabelTabPrecos();
        QVERIFY(s->branchExists(QStringLiteral("1")));

        QVERIFY(FirebirdFixture::service(QStringLiteral("stop")));
        const QString error = refresh(*s);
        QVERIFY(!error.isEmpty());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.at(0).contains(error));
        QVERIFY(s->isFailing());
        QVERIFY(s->table()->find(QStringLiteral("0001")) >= 0);
        QCOMPARE(s->LabelTabPrecos(), label);
        QVERIFY_THROWS_EXCEPTION(util::Error, s->branchExists(QStringLiteral("1")));
        // Still down: the next refresh fails again, without another box.
        QVERIFY(!refresh(*s).isEmpty());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(s->table()->isOpen());

        QVERIFY(FirebirdFixture::service(QStringLiteral("start")));
        QCOMPARE(refresh(*s), QString());
        QVERIFY(s->table()->isOpen());
        QVERIFY(!s->isFailing());
        QVERIFY(s->table()->find(QStringLiteral("0001")) >= 0);
        QVERIFY(s->branchExists(QStringLiteral("1")));
        QCOMPARE(boxes.shown.size(), 1);
    }

    void serverRestartedBetweenLoads() {
        testing_support::RecordingMessages boxes;
        auto s = service();
        QCOMPARE(refresh(*s), QString());
        QVERIFY(s->branchExists(QStringLiteral("1")));

        QVERIFY(FirebirdFixture::service(QStringLiteral("stop")));
        QVERIFY(FirebirdFixture::service(QStringLiteral("start")));

        // The old attachments are dead; each call attaches afresh and succeeds.
        QCOMPARE(refresh(*s), QString());
        QVERIFY(s->table()->find(QStringLiteral("0001")) >= 0);
        QVERIFY(s->branchExists(QStringLiteral("1")));
        QCOMPARE(boxes.shown, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPriceServer)
#include "tst_priceserver.moc"
