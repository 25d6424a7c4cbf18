// The price service against a database of its own on the local Firebird
// server that is shut down and brought back online: scans are answered from
// the last table all through an outage, and the database's new prices answer
// within one retry of its return.

#include "FirebirdFixture.h"
#include "RecordingMessages.h"
#include "pricedata/PriceService.h"
#include "pricedata/TVarConexao.h"
#include "util/Error.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace pricedata;
using testing_support::FirebirdFixture;

class TestDatabaseOutage : public QObject {
    Q_OBJECT
    std::unique_ptr<FirebirdFixture> db_;

private Q_SLOTS:
    void initTestCase() {
        db_ = std::make_unique<FirebirdFixture>(
            QStringLiteral("schema"),
            FirebirdFixture::sourcePath(QStringLiteral("tests/pricedata/fixture.sql")));
        QVERIFY2(db_->error().isEmpty(), qPrintable(db_->error()));
    }

    // A test that failed half way may leave the database shut; it is brought
    // back before its folder goes (on a database already online this fails,
    // harmlessly).
    void cleanupTestCase() {
        if (db_ && db_->error().isEmpty())
            db_->admin({QStringLiteral("online")});
    }

    void scansAreAnsweredThroughAnOutage() {
        testing_support::RecordingMessages boxes;
        PriceService s; // the program's own periods: 60 s, 10 s after a failure, 5 min
        QVERIFY(CarregaConexao(s.VCon, db_->systemFolder(), QStringLiteral("Conexao.ini")));
        s.ConfiguraConexao(db_->systemFolder());
        s.setVFilialAtual(QStringLiteral("1"));
        QStringList log;
        connect(&s, &PriceService::logLine, this, [&log](const QString &line) { log << line; });
        s.AtualizaPrecosAndWait();

        // Scans all the time, from whatever table the service holds.
        const QString code = QStringLiteral("0001");
        int scans = 0;
        int unanswered = 0;
        qint64 price = 0;
        QTimer scanner;
        scanner.setInterval(20);
        connect(&scanner, &QTimer::timeout, this, [&] {
            ++scans;
            try {
                const auto table = s.table();
                const qsizetype row = table->find(code);
                if (row < 0)
                    ++unanswered;
                else
                    price = table->price(row);
            } catch (const util::Error &) {
                ++unanswered;
            }
        });
        scanner.start();

        // The price changes, then the database goes away before the next refresh.
        QCOMPARE(db_->admin({QStringLiteral("sql"),
                             QStringLiteral("UPDATE PRECOS_PROD_SERV SET PRECO = 99.99 "
                                            "WHERE PRODUTO = 11;")}),
                 QString());
        QCOMPARE(db_->admin({QStringLiteral("shut")}), QString());
        QSignalSpy done(&s, &PriceService::loadFinished);
        s.AtualizaPrecos();
        QVERIFY(done.wait(30000));
        QVERIFY(!done.at(0).at(0).toString().isEmpty());
        QVERIFY(s.isFailing());
        QCOMPARE(boxes.shown.size(), 1);

        // Past the first retry, the old table still answers every scan.
        QTRY_VERIFY_WITH_TIMEOUT(done.size() >= 2, 30000);
        QVERIFY(!done.at(1).at(0).toString().isEmpty());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(unanswered, 0);
        QCOMPARE(price, 10050);

        // Back online: the new price answers at the next retry.
        QCOMPARE(db_->admin({QStringLiteral("online")}), QString());
        const int before = scans;
        QTRY_COMPARE_WITH_TIMEOUT(price, 999900, 15000);
        QVERIFY(scans > before);
        QVERIFY(!s.isFailing());
        QCOMPARE(unanswered, 0);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(0).contains(QStringLiteral("Answering from the price table")),
                 qPrintable(log.at(0)));
        QVERIFY2(log.at(1).contains(QStringLiteral("Prices loaded again")), qPrintable(log.at(1)));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseOutage)
#include "tst_databaseoutage.moc"
