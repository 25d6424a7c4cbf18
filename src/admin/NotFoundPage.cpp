/*
 * Shows the not-found report in a read-only table with whole-row selection, and limits how often
 * it refreshes. reportChanged starts a single-shot timer so the model reloads at most once every
 * RefreshMs after the last refresh, and a direct refresh cancels any pending one. Export writes
 * the report's CSV to a file the operator picks. Clear asks first, then empties the report,
 * refreshes at once and emits cleared. The dropped line is visible only while the report counts
 * dropped codes.
 */
#include "NotFoundPage.h"

#include "admin/NotFoundModel.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageService.h"
#include "util/AtomicFile.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace admin {

namespace {

// The shortest gap, in milliseconds, between two refreshes triggered by reportChanged.
constexpr int RefreshMs = 1000;

} // namespace

NotFoundPage::NotFoundPage(QWidget *page, NotFoundReport &report, CsvSaveChooser chooseCsvFile,
                           QObject *parent)
    : QObject(parent)
    , report_(report)
    , chooseCsvFile_(std::move(chooseCsvFile))
    , model_(new NotFoundModel(this)) {
    GridNotFound = new QTableView(page);
    GridNotFound->setObjectName(QStringLiteral("GridNotFound"));
    GridNotFound->setModel(model_);
    GridNotFound->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNotFound->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridNotFound->setAlternatingRowColors(true);
    GridNotFound->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridNotFound->verticalHeader()->hide();
    GridNotFound->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView *header = GridNotFound->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(40);
    header->setStretchLastSection(true);
    // All five columns within the tab's width; the exact times are in the CSV.
    const int widths[] = {112, 60, 102, 102};
    for (int c = 0; c < 4; ++c)
        header->resizeSection(c, widths[c]);

    LabDropped = new QLabel(page);
    LabDropped->setObjectName(QStringLiteral("LabDropped"));
    LabDropped->setWordWrap(true);
    LabDropped->hide();
    BtnExportCsv = new QPushButton(QStringLiteral("Export CSV"), page);
    BtnExportCsv->setObjectName(QStringLiteral("BtnExportCsv"));
    BtnClearNotFound = new QPushButton(QStringLiteral("Clear"), page);
    BtnClearNotFound->setObjectName(QStringLiteral("BtnClearNotFound"));
    connect(BtnExportCsv, &QPushButton::clicked, this,
            [this] { dialogs::ErrorReport::guard([this] { ExportClick(); }); });
    connect(BtnClearNotFound, &QPushButton::clicked, this,
            [this] { dialogs::ErrorReport::guard([this] { ClearClick(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnExportCsv);
    buttons->addWidget(BtnClearNotFound);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(GridNotFound, 1);
    layout->addWidget(LabDropped);
    layout->addLayout(buttons);

    // Single-shot, so a burst of changes leads to one refresh.
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, &NotFoundPage::refresh);
    NotFoundPage::setLanguage(LanguageTexts());
    // Also starts sinceRefresh_, which reportChanged reads to work out the delay.
    refresh();
}

void NotFoundPage::setLanguage(const LanguageTexts &texts) {
    droppedText_ = texts.text(u"NOTFOUND", u"labdropped");
    clearQuestion_ = texts.text(u"NOTFOUND", u"clearquestion");
    yes_ = texts.text(u"BOXES", u"btnyes");
    no_ = texts.text(u"BOXES", u"btnno");
    showDropped();
}

void NotFoundPage::reportChanged() {
    // While a refresh is pending, later changes wait for that same refresh.
    if (pending_.isActive())
        return;
    const qint64 waited = sinceRefresh_.elapsed();
    // Example: if the last refresh was 300 ms ago, the timer is set to 700 ms. If it was 1500 ms
    // ago, the delay is 0 and the refresh runs on the next pass of the event loop.
    pending_.start(waited >= RefreshMs ? 0 : static_cast<int>(RefreshMs - waited));
}

void NotFoundPage::refresh() {
    // Stopping the timer keeps a direct refresh from being followed by a redundant timed one.
    pending_.stop();
    sinceRefresh_.start();
    model_->refresh(report_);
    showDropped();
}

void NotFoundPage::showDropped() {
    const qint64 dropped = report_.droppedCodes();
    LabDropped->setVisible(dropped > 0);
    // The text is set even while hidden; %1 is the dropped count and %2 the report's capacity.
    LabDropped->setText(
        droppedText_.arg(QString::number(dropped), QString::number(report_.capacity())));
}

void NotFoundPage::ExportClick() {
    // The suggested name carries today's date in ISO form, so the default file is
    // naoencontrados-YYYY-MM-DD.csv.
    const QString path = chooseCsvFile_(
        QStringLiteral("naoencontrados-%1.csv").arg(QDate::currentDate().toString(Qt::ISODate)));
    // An empty path means the operator cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    util::writeFileAtomically(path, report_.toCsv());
}

void NotFoundPage::ClearClick() {
    // Answering no leaves the report untouched.
    if (!dialogs::messages().ConfirmacaoSimples(clearQuestion_, yes_, no_))
        return;
    report_.clear();
    // Refreshes at once rather than through reportChanged, so the empty table appears without any
    // delay.
    refresh();
    Q_EMIT cleared();
}

} // namespace admin
