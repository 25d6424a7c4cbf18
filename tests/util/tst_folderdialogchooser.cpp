// The folder window behind SelectDir: title, starting folder, choice and
// cancel. The window is answered from a timer, so the test never blocks.

#include "util/FuncDirArq.h"
#include "util/gui/FolderDialogChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `answer` on the folder window as soon as it is shown.
void whenShown(const std::function<void(QFileDialog *)> &answer) {
    // SelectDir shows the window modally and blocks. This timer has no parent and fires every 20
    // ms inside the window's own event loop.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // Stays null until the window is shown, so the timer keeps polling until it appears.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped before the answer runs so that it cannot fire again, and
        // deleteLater frees it since it has no parent.
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(20);
}

} // namespace

class TestFolderDialogChooser : public QObject {
    Q_OBJECT
    util::FolderDialogChooser chooser_;
    util::FolderChooser *previous_ = nullptr;

private Q_SLOTS:
    // Makes SelectDir use the window-based chooser, keeping the one it replaces so cleanupTestCase
    // can restore it.
    void initTestCase() { previous_ = util::setFolderChooser(&chooser_); }
    void cleanupTestCase() { util::setFolderChooser(previous_); }

    void choosesAFolder() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"imagens"_qs));
        const QString chosen = dir.filePath(u"imagens"_qs);
        QString title;
        QString shownFolder;
        whenShown([&](QFileDialog *dialog) {
            title = dialog->windowTitle();
            shownFolder = dialog->directory().absolutePath();
            dialog->setDirectory(chosen);
            // QFileDialog declares its accept override protected. Calling it through QDialog
            // reaches the same override through virtual dispatch.
            static_cast<QDialog *>(dialog)->accept();
        });
        // With an empty title the default title appears, and the result comes back with native
        // separators.
        QCOMPARE(util::TFuncDirArq::SelectDir(QString(), dir.path()),
                 QDir::toNativeSeparators(chosen));
        QCOMPARE(title, u"Indique o diretório desejado"_qs);
        QCOMPARE(shownFolder, QDir(dir.path()).absolutePath());
    }

    void cancelGivesEmpty() {
        QString title;
        whenShown([&](QFileDialog *dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        // A given title is shown as it is, and cancelling returns an empty string.
        QCOMPARE(util::TFuncDirArq::SelectDir(u"Pasta das imagens"_qs, QDir::tempPath()),
                 QString());
        QCOMPARE(title, u"Pasta das imagens"_qs);
    }
};

QTEST_MAIN(TestFolderDialogChooser)
#include "tst_folderdialogchooser.moc"
