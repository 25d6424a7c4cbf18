// The price data against the real Firebird server: which rows the price
// statement admits, the texts and prices as they arrive, the loads on the
// worker thread, and the branch bound as a parameter.

#include "FirebirdFixture.h"
#include "RecordingMessages.h"
#include "admin/StringGridModel.h"
#include "TestNetwork.h"
#include "pricedata/DatabaseUnreachable.h"
#include "pricedata/FbConnection.h"
#include "pricedata/PriceService.h"
#include "pricedata/TVarConexao.h"
#include "util/Ansi.h"
#include "util/Error.h"

#include <QSignalSpy>
#include <QTest>
#include <array>
#include <memory>
#include <set>

using namespace pricedata;
using testing_support::FirebirdFixture;

namespace {

// Collects the barcodes into a set, so repeated codes collapse and row order is ignored; callers
// that also need the row count compare size() separately.
std::set<QString> codesOf(const PriceTable &t) {
    std::set<QString> codes;
    for (qsizetype r = 0; r < t.size(); ++r)
        codes.insert(t.barcode(r));
    return codes;
}

} // namespace

class TestPriceDb : public QObject {
    Q_OBJECT
    std::unique_ptr<FirebirdFixture> db_;
    // Rebuilt before each test and dropped after it, so shown lists only the message boxes of the
    // test that is running.
    std::unique_ptr<testing_support::RecordingMessages> boxes_;

    // A service configured as start-up does it, from the fixture's Conexao.ini.
    std::unique_ptr<PriceService> service(const QString &filial) {
        // Prepares a service in the order start-up uses: read the connection settings, configure
        // the connection, then set the branch, all before any load is asked for. Returns nullptr
        // only when Conexao.ini cannot be loaded.
        auto s = std::make_unique<PriceService>();
        if (!CarregaConexao(s->VCon, db_->systemFolder(), QStringLiteral("Conexao.ini")))
            return nullptr;
        s->ConfiguraConexao(db_->systemFolder());
        s->setVFilialAtual(filial);
        return s;
    }

private Q_SLOTS:
    void initTestCase() {
        // Builds a database from fixture.sql once for the whole class; an empty error() is how the
        // fixture reports success, and every later test depends on it.
        db_ = std::make_unique<FirebirdFixture>(
            QStringLiteral("schema"),
            FirebirdFixture::sourcePath(QStringLiteral("tests/pricedata/fixture.sql")));
        QVERIFY2(db_->error().isEmpty(), qPrintable(db_->error()));
    }

    void init() { boxes_ = std::make_unique<testing_support::RecordingMessages>(); }
    void cleanup() { boxes_.reset(); }

    void filtersOfThePriceStatement_data() {
        QTest::addColumn<QString>("filial");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("label");
        // Branch 1 leaves out inactive products and tables, non-default tables,
        // null and empty codes, type 'S', and a price row of branch 2 on a
        // table of branch 1.
        QTest::newRow("branch 1") << "1"
                                  << QStringList{"7891000100103", "7891000200200", "abc123", "0001",
                                                 "0002"}
                                  << QStringLiteral("Tabela de preços: 1-VAREJO");
        // Branch 2 admits a single code, and its label names that branch's own default table.
        QTest::newRow("branch 2") << "2" << QStringList{"7891000900900"}
                                  << QStringLiteral("Tabela de preços: 4-CENTRO");
        // With no default table the load still succeeds: the table is empty and the label is the
        // prefix with nothing after it.
        QTest::newRow("branch without a default table")
            << "9" << QStringList{} << QStringLiteral("Tabela de preços: ");
    }

    void filtersOfThePriceStatement() {
        QFETCH(QString, filial);
        QFETCH(QStringList, codes);
        QFETCH(QString, label);
        auto s = service(filial);
        QVERIFY(s);
        // Counts label changes from this point on, so the one load below must emit exactly one.
        QSignalSpy labels(s.get(), &PriceService::LabelTabPrecosChanged);
        s->AtualizaPrecosAndWait();
        const auto t = s->table();
        QVERIFY(t->isOpen());
        // Comparing the size as well as the code set catches a code that is admitted twice, which
        // the set alone would hide.
        QCOMPARE(t->size(), codes.size());
        QCOMPARE(codesOf(*t), std::set<QString>(codes.begin(), codes.end()));
        QCOMPARE(s->LabelTabPrecos(), label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(boxes_->shown, QStringList());
    }

    void valuesArriveIntact() {
        auto s = service(QStringLiteral("1"));
        s->AtualizaPrecosAndWait();
        const auto t = s->table();
        const qsizetype cafe = t->find(QStringLiteral("7891000100103"));
        QVERIFY(cafe >= 0);
        // Prices are fixed-point in ten-thousandths, so 12345000 stands for 1234.5000.
        QCOMPARE(t->price(cafe), 12345000);
        QCOMPARE(t->description(cafe), QStringLiteral("Café torrado 500 g"));
        // find takes raw bytes as well as a QString; descriptionBytes returns the stored bytes
        // without converting them to text.
        const qsizetype maca = t->find(QByteArrayView("7891000200200"));
        QCOMPARE(t->price(maca), 0);
        QCOMPARE(t->descriptionBytes(maca), QByteArrayView("Ma\xe7\xe3 Fuji \xe9 \x80 importada"));
        QCOMPARE(t->price(t->find(QStringLiteral("0001"))), 10050);
        QCOMPARE(t->price(t->find(QStringLiteral("0002"))), 10049);

        admin::StringGridModel grid(0, false);
        // The admin grid formats column 2 from the same table. 10050 is 1.0050 and rounds half
        // away from zero to R$ 1,01, while 10049 rounds down to R$ 1,00.
        grid.appendTable(t, QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(grid.rowCount(), int(t->size()));
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString code = grid.text(row, 0);
            if (code == QLatin1String("7891000100103"))
                QCOMPARE(grid.text(row, 2), QStringLiteral("R$ 1234,50"));
            if (code == QLatin1String("0001"))
                QCOMPARE(grid.text(row, 2), QStringLiteral("R$ 1,01"));
            if (code == QLatin1String("0002"))
                QCOMPARE(grid.text(row, 2), QStringLiteral("R$ 1,00"));
        }
    }

    void exactCodesOnly_data() {
        QTest::addColumn<QString>("code");
        // find matches the stored code exactly: no case folding, no leading-zero trimming, no
        // prefix match. A code that exists only for another branch is not in branch 1's table at
        // all.
        QTest::newRow("letter case") << "ABC123";
        QTest::newRow("leading zero") << "07891000100103";
        QTest::newRow("prefix") << "789100010010";
        QTest::newRow("of another branch") << "7891000900900";
    }

    void exactCodesOnly() {
        QFETCH(QString, code);
        auto s = service(QStringLiteral("1"));
        s->AtualizaPrecosAndWait();
        QCOMPARE(s->table()->find(code), -1);
    }

    void twoDefaultTablesFirstRowWins() {
        // Branch 3 has two default tables. The loaded table keeps the rows of both, four in all,
        // including a code that appears in each.
        auto s = service(QStringLiteral("3"));
        s->AtualizaPrecosAndWait();
        const auto t = s->table();
        QCOMPARE(t->size(), 4);
        const QString shared = QStringLiteral("7891002000200");
        qsizetype first = -1;
        int count = 0;
        for (qsizetype r = 0; r < t->size(); ++r) {
            if (t->barcode(r) == shared) {
                if (first < 0)
                    first = r;
                ++count;
            }
        }
        QCOMPARE(count, 2); // both tables' rows are in the table
        // When a code is repeated, find returns its first row, and the label takes the table name
        // of row 0.
        QCOMPARE(t->find(shared), first);
        QCOMPARE(s->LabelTabPrecos(), QStringLiteral("Tabela de preços: ") + t->tableName(0));
        QVERIFY(t->find(QStringLiteral("7891002100210")) >= 0);
        QVERIFY(t->find(QStringLiteral("7891002200220")) >= 0);
    }

    // The branch column holds 32-bit integers: any other text (typed, or in
    // DadosDiversos.ini) names no branch, as a number missing from the
    // database does: an empty table, no error box every minute, and it never
    // reaches the statement's text.
    void branchThatIsNoNumberIsABranchThatDoesNotExist_data() {
        QTest::addColumn<QString>("filial");
        QTest::newRow("beyond 32 bits") << QStringLiteral("12345678901");
        QTest::newRow("spliced condition") << QStringLiteral("1 OR 1=1");
        QTest::newRow("huge") << QString(40000, u'1');
        QTest::newRow("missing number") << QStringLiteral("7");
    }

    void branchThatIsNoNumberIsABranchThatDoesNotExist() {
        QFETCH(QString, filial);
        // A first load with a real branch fills the table, so the empty result that follows has to
        // come from the new branch value and not from a table that was never loaded.
        auto s = service(QStringLiteral("1"));
        s->AtualizaPrecosAndWait();
        QVERIFY(s->table()->size() > 0);

        s->setVFilialAtual(filial);
        s->AtualizaPrecosAndWait();
        // The table is open but has no rows. The next load reports an empty message on
        // loadFinished, which means success, and no error box is shown.
        QVERIFY(s->table()->isOpen());
        QCOMPARE(s->table()->size(), 0);
        QSignalSpy done(s.get(), &PriceService::loadFinished);
        s->AtualizaPrecos();
        QVERIFY(done.wait(30000));
        QCOMPARE(done.at(0).at(0).toString(), QString());
        QCOMPARE(boxes_->shown, QStringList());

        // branchExists gives the same answer for text that is no number as for a number the
        // database lacks; branch 2 is the positive case.
        QVERIFY(!s->branchExists(filial));
        QVERIFY(s->branchExists(QStringLiteral("2")));
    }

    void loadsRunOnTheWorkerOneAtATime() {
        auto s = service(QStringLiteral("1"));
        s->AtualizaPrecosAndWait();
        const auto before = s->table();
        QSignalSpy done(s.get(), &PriceService::loadFinished);
        QSignalSpy swapped(s.get(), &PriceService::tableChanged);

        s->setVFilialAtual(QStringLiteral("3"));
        // AtualizaPrecos only starts the load and returns at once, so isLoading is already true on
        // the next line.
        s->AtualizaPrecos();
        QVERIFY(s->isLoading());
        s->AtualizaPrecos(); // coalesced into one more load after this one
        s->AtualizaPrecos();
        // Lookups go on answering from the previous table meanwhile.
        QCOMPARE(s->table(), before);
        QVERIFY(s->table()->find(QStringLiteral("7891000100103")) >= 0);

        // The three requests produce exactly two loads, the running one plus a single follow-up,
        // and each swaps the table once. The 200 ms wait then shows that no third load arrives
        // late.
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 30000);
        QVERIFY(!s->isLoading());
        QCOMPARE(swapped.size(), 2);
        // The table now holds branch 3's four rows, so a code that only branch 1 has is gone.
        QCOMPARE(s->table()->size(), 4);
        QCOMPARE(s->table()->find(QStringLiteral("7891000100103")), -1);
        QTest::qWait(200);
        QCOMPARE(done.size(), 2);
        QCOMPARE(boxes_->shown, QStringList());
    }

    void destroyedWhileLoading() {
        auto s = service(QStringLiteral("1"));
        // The load is started but not awaited, so the reset below happens while the worker is
        // still busy.
        s->AtualizaPrecos();
        QVERIFY(s->isLoading());
        s.reset(); // cancels or waits for the load; nothing reaches a dead service
        // Gives any late signal time to be delivered; no error box may come from the destroyed
        // service.
        QTest::qWait(100);
        QCOMPARE(boxes_->shown, QStringList());
    }

    // Whatever type the database gives a column, it is read as the caller asks:
    // a text, or a fixed-point number in ten-thousandths.
    void columnConversions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("asText");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("fixed4");
        // Each row selects one expression from RDB$DATABASE, which returns exactly one row. It is
        // read either as Text or as Fixed4, where 12.34 becomes 123400, -0.0001 becomes -1 and the
        // integer 7 becomes 70000.
        QTest::newRow("CHAR loses its padding")
            << "CAST('ab' AS CHAR(5))" << true << false << QByteArray("ab") << qint64(0);
        QTest::newRow("VARCHAR keeps its blanks")
            << "CAST(' ab ' AS VARCHAR(5))" << true << false << QByteArray(" ab ") << qint64(0);
        QTest::newRow("INTEGER as text")
            << "CAST(7 AS INTEGER)" << true << false << QByteArray("7") << qint64(0);
        QTest::newRow("NUMERIC(15,2)")
            << "CAST(12.34 AS NUMERIC(15,2))" << false << false << QByteArray() << qint64(123400);
        QTest::newRow("NUMERIC(18,4) negative")
            << "CAST(-0.0001 AS NUMERIC(18,4))" << false << false << QByteArray() << qint64(-1);
        QTest::newRow("INTEGER as a price")
            << "CAST(7 AS INTEGER)" << false << false << QByteArray() << qint64(70000);
        // A NULL is reported through isNull, and the value read stays empty or zero.
        QTest::newRow("NULL price")
            << "CAST(NULL AS NUMERIC(18,4))" << false << true << QByteArray() << qint64(0);
        QTest::newRow("NULL text")
            << "CAST(NULL AS VARCHAR(5))" << true << true << QByteArray() << qint64(0);
    }

    void columnConversions() {
        QFETCH(QString, expression);
        QFETCH(bool, asText);
        QFETCH(bool, isNull);
        QFETCH(QByteArray, text);
        QFETCH(qint64, fixed4);
        TVarConexao con;
        QVERIFY(CarregaConexao(con, db_->systemFolder(), QStringLiteral("Conexao.ini")));
        // Opens a connection directly from the same settings the service uses, without a
        // PriceService around it.
        FbConnection connection(ConfiguraConexao(con, db_->systemFolder()));
        using C = FbConnection::Column;
        int rows = 0;
        bool null = false;
        QByteArray gotText;
        qint64 gotFixed4 = 0;
        connection.select(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(expression), {},
                          std::array{asText ? C::Text : C::Fixed4},
                          [&](const FbConnection::Row &row) {
                              ++rows;
                              null = row.isNull(0);
                              if (asText)
                                  gotText = row.text(0).toByteArray();
                              else
                                  gotFixed4 = row.fixed4(0);
                          });
        QCOMPARE(rows, 1);
        QCOMPARE(null, isNull);
        QCOMPARE(gotText, text);
        QCOMPARE(gotFixed4, fixed4);
    }

    void wrongParameterCountIsAnError() {
        TVarConexao con;
        QVERIFY(CarregaConexao(con, db_->systemFolder(), QStringLiteral("Conexao.ini")));
        FbConnection connection(ConfiguraConexao(con, db_->systemFolder()));
        // One ? placeholder with an empty parameter list throws, and so does a select whose
        // column-type list is shorter than its two columns.
        QVERIFY_THROWS_EXCEPTION(
            util::Error, connection.select(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1=?"),
                                           {}, std::array{FbConnection::Column::Text},
                                           [](const FbConnection::Row &) {}));
        QVERIFY_THROWS_EXCEPTION(util::Error,
                                 connection.select(QStringLiteral("SELECT 1, 2 FROM RDB$DATABASE"),
                                                   {}, std::array{FbConnection::Column::Text},
                                                   [](const FbConnection::Row &) {}));
    }

    void serverNotThereIsUnreachable() {
        TVarConexao con;
        QVERIFY(CarregaConexao(con, db_->systemFolder(), QStringLiteral("Conexao.ini")));
        FbConnectionParams params = ConfiguraConexao(con, db_->systemFolder());
        // A port with no listener yields DatabaseUnreachable, a distinct exception type the caller
        // can catch on its own.
        params.port = testing_support::freePort(); // nothing listens there
        FbConnection connection(params);
        QVERIFY_THROWS_EXCEPTION(DatabaseUnreachable,
                                 connection.select(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {},
                                                   std::array{FbConnection::Column::Text},
                                                   [](const FbConnection::Row &) {}));
    }

    void refreshTimer() {
        PriceService s;
        // The 60-second refresh timer is already running once the service is constructed, and
        // before any load the label is empty and the table is not open.
        QCOMPARE(s.TimerAtualizaPrecos()->interval(), 60000);
        QVERIFY(s.TimerAtualizaPrecos()->isActive());
        QCOMPARE(s.TimerAtualizaPrecos()->objectName(), QStringLiteral("TimerAtualizaPrecos"));
        QCOMPARE(s.LabelTabPrecos(), QString());
        QVERIFY(!s.table()->isOpen());
    }
};

QTEST_GUILESS_MAIN(TestPriceDb)
#include "tst_pricedb.moc"
