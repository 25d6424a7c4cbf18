// The error report's one-box rule and the single-instance guard.

#include "RecordingMessages.h"
#include "app/SingleInstance.h"
#include "dialogs/ErrorReport.h"
#include "util/Error.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

class TestAppCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorsWhileABoxIsOpenAreCountedIntoIt() {
        QStringList shown;
        QStringList updates;
        // The presenter gets two functions: one shows a box, and one changes the text of the open
        // box. guard runs a callable and returns false when it threw, whether util::Error or
        // std::exception.
        dialogs::ErrorReport::setPresenter(
            {[&](const QString &text) {
                 shown << text;
                 // Two handlers fail while this box is open.
                 dialogs::ErrorReport::guard([] { throw util::Error(QStringLiteral("segundo")); });
                 dialogs::ErrorReport::guard([] { throw std::runtime_error("terceiro"); });
             },
             [&](const QString &text) {
                 updates << text;
             }});

        QVERIFY(
            !dialogs::ErrorReport::guard([] { throw util::Error(QStringLiteral("primeiro")); }));
        // The two errors raised while the first box was open open no box of their own; each one
        // updates the open box, the last to boxText with a count of 2.
        QCOMPARE(shown, QStringList{QStringLiteral("primeiro")});
        QCOMPARE(updates.size(), 2);
        QCOMPARE(updates.last(), dialogs::ErrorReport::boxText(QStringLiteral("primeiro"), 2));
        QCOMPARE(dialogs::ErrorReport::pendingCount(), 0);

        // The box closed: the next error gets a box of its own.
        QVERIFY(!dialogs::ErrorReport::guard([] { throw util::Error(QStringLiteral("quarto")); }));
        QCOMPARE(shown.size(), 2);
        QVERIFY(dialogs::ErrorReport::guard([] {}));
        // An empty presenter puts back the default.
        dialogs::ErrorReport::setPresenter({});
    }

    void defaultPresenterIsThePlainBox() {
        // RecordingMessages captures the default box, whose text ends with the message.
        testing_support::RecordingMessages messages;
        dialogs::ErrorReport::report(QStringLiteral("falhou"));
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().endsWith(QStringLiteral(": falhou")));
    }

    void secondInstanceWakesTheFirst() {
        // A fresh name per run keeps this guard apart from any other instance.
        const QString name =
            QStringLiteral("ps-test-") + QUuid::createUuid().toString(QUuid::Id128);
        app::SingleInstance first(name);
        QVERIFY(first.acquire());
        QSignalSpy woken(&first, &app::SingleInstance::activationRequested);
        app::SingleInstance second(name);
        // The second acquire fails and signals the first's activationRequested, which must arrive
        // within 2 s.
        QVERIFY(!second.acquire());
        QVERIFY(woken.wait(2000));
    }
};

QTEST_GUILESS_MAIN(TestAppCore)
#include "tst_appcore.moc"
