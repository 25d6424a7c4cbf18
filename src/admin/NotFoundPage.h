#pragma once
// The "Not found" tab: the not-found report as a table, most frequent first,
// refreshed when the report changes but at most once a second; "Export CSV"
// writes the report's CSV where the operator chooses, "Clear" empties it
// after a confirmation, and a line says how many codes were dropped to keep
// the list within its cap.

#include "admin/ConsoleLanguage.h"
#include "admin/DialogSeams.h"
#include "admin/NotFoundReport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace admin {

class NotFoundModel;

class NotFoundPage : public QObject, public LanguageUser {
    Q_OBJECT
public:
    // Builds the tab's controls on `page`; the report must outlive the page.
    NotFoundPage(QWidget *page, NotFoundReport &report, CsvSaveChooser chooseCsvFile,
                 QObject *parent = nullptr);

    // The report changed: the table follows within a second.
    void reportChanged();
    // Shows the report as it is now.
    void refresh();
    // The dropped line and the Clear question; the controls' captions come
    // from the window's bindings.
    void setLanguage(const LanguageTexts &texts) override;

    void ExportClick();
    void ClearClick();

    QTableView *GridNotFound = nullptr;
    QLabel *LabDropped = nullptr;
    QPushButton *BtnExportCsv = nullptr;
    QPushButton *BtnClearNotFound = nullptr;
    NotFoundModel *model() const { return model_; }

Q_SIGNALS:
    // The operator emptied the report.
    void cleared();

private:
    void showDropped();

    NotFoundReport &report_;
    CsvSaveChooser chooseCsvFile_;
    NotFoundModel *model_ = nullptr;
    QTimer pending_;
    QElapsedTimer sinceRefresh_;
    QString droppedText_;
    QString clearQuestion_;
    QString yes_;
    QString no_;
};

} // namespace admin
