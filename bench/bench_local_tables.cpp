// The local tables with a 1,000,000-row products grid: the save of the grid
// to its file (wall time, and peak memory beside the table's own size), the
// delete of row 1 (time and memory growth), and a change of interface
// language with that grid on screen (the stall of the user-interface thread).

#include "BenchFigures.h"
#include "admin/ConsoleLanguage.h"
#include "admin/LanguageTexts.h"
#include "admin/LocalTablesPages.h"
#include "admin/ProductsGrid.h"
#include "pricedata/PriceTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

namespace {

constexpr int Rows = 1'000'000;

// Sets the peak of resident memory back to the current figure.
void resetPeak() {
    // Writing 5 resets VmHWM to the current resident size, so the peak read after the save covers
    // that save alone.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Prices repeat every 100,000 rows; row 123456, for example, gets 23456 * 1000 + 990 = 23456990.
// Codes are "789" followed by the row number in ten digits, so each one is distinct.
std::shared_ptr<const pricedata::PriceTable> products() {
    pricedata::PriceTable::Builder b;
    for (int i = 0; i < Rows; ++i)
        b.add(qint64(i % 100000) * 1000 + 990,
              QByteArray("Produto de teste n\xfamero ") + QByteArray::number(i) + " 500 g",
              QByteArray("789") + QByteArray::number(i).rightJustified(10, '0'), "1-VAREJO");
    return std::make_shared<const pricedata::PriceTable>(b.finish());
}

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QTemporaryDir dir;
    // The two language files are copied beside the program folder used below, where the switches
    // load them.
    for (const QString &name : {QStringLiteral("lg_eng.ini"), QStringLiteral("lg_port.ini")})
        QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(name),
                    dir.filePath(name));

    QTabWidget window;
    window.setObjectName(QStringLiteral("FPrincipal"));
    auto *productsPage = new QWidget;
    auto *cardPage = new QWidget;
    auto *imagesPage = new QWidget;
    productsPage->setObjectName(QStringLiteral("TabSheet1"));
    window.addTab(productsPage, QStringLiteral("Products"));
    window.addTab(cardPage, QStringLiteral("Card"));
    window.addTab(imagesPage, QStringLiteral("Images"));
    admin::LocalTablesPages pages(productsPage, cardPage, imagesPage,
                                  [](const QString &, const QString &) { return QString(); });
    pages.setProgramDir(dir.path());

    // The resident size before the table is built, so the table's growth and the grid's extra can
    // be told apart.
    const long before = bench::statusKiB("VmRSS");
    const auto table = products();
    const long tableKiB = bench::statusKiB("VmRSS") - before;
    QElapsedTimer t;
    t.start();
    pages.GridProdutos->PreencheGradeProdutos(table);
    std::printf("grid of %d products: filled in %.1f ms; table %ld KiB, grid %ld KiB more\n", Rows,
                ms(t), tableKiB, bench::statusKiB("VmRSS") - before - tableKiB);
    window.resize(640, 480);
    window.show();
    // Lets the grid paint once before anything is timed.
    QApplication::processEvents();

    // Save.
    const long rssBeforeSave = bench::statusKiB("VmRSS");
    resetPeak();
    t.start();
    pages.BtnProdSave->click();
    const double saveMs = ms(t);
    const long peak = bench::statusKiB("VmHWM");
    std::printf("save to pricetab.txt: %.0f ms, %lld bytes; peak memory %ld KiB above the "
                "%ld KiB before (table %ld KiB)\n",
                saveMs, QFileInfo(dir.filePath(QStringLiteral("pricetab.txt"))).size(),
                peak - rssBeforeSave, rssBeforeSave, tableKiB);

    // Delete of row 1, a few times.
    std::vector<double> deletes;
    const long rssBeforeDelete = bench::statusKiB("VmRSS");
    for (int i = 0; i < 20; ++i) {
        // Row 1 is chosen again before each delete, because the previous row 1 is gone; after the
        // 20 deletes the grid holds 20 rows fewer.
        pages.GridProdutos->setCurrentCell(1, 0);
        t.start();
        pages.BtnProdDel->click();
        QApplication::processEvents();
        deletes.push_back(ms(t));
    }
    std::printf("delete of row 1 (20 times, with repaint): median %.2f ms, max %.2f ms; memory "
                "%+ld KiB; rows now %d\n",
                bench::median(deletes), *std::max_element(deletes.begin(), deletes.end()),
                bench::statusKiB("VmRSS") - rssBeforeDelete, pages.GridProdutos->rowCount());

    // Language switches.
    std::vector<double> switches;
    for (int i = 0; i < 10; ++i) {
        // Alternates, starting with the Portuguese file when i is 0.
        const QString file = i % 2 ? QStringLiteral("lg_eng.ini") : QStringLiteral("lg_port.ini");
        t.start();
        admin::applyLanguage(&window, admin::LanguageTexts::load(dir.path(), file));
        // Processing events here puts the repaint inside the switch's time.
        QApplication::processEvents();
        switches.push_back(ms(t));
    }
    std::printf("language switch with the grid on screen (10 times, with repaint): median %.2f "
                "ms, max %.2f ms\n",
                bench::median(switches), *std::max_element(switches.begin(), switches.end()));
    return 0;
}
