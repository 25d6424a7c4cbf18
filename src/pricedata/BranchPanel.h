#pragma once
// The branch panel: the title, the notice, the loaded price table's label and
// the branch line where the operator chooses the current branch. Leaving the
// branch field and pressing the save button run the branch handlers.

#include "pricedata/BranchSelection.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pricedata {

class PriceService;

class BranchPanel : public QFrame {
    Q_OBJECT
public:
    // The running server's panel: the branch handlers talk to `prices`, and
    // the price-table label follows it.
    explicit BranchPanel(PriceService &prices, QWidget *parent = nullptr);
    // A panel over another database (tests).
    explicit BranchPanel(BranchDatabase &database, QWidget *parent = nullptr);
    ~BranchPanel() override;

    // Start-up, before the panel is used: fixes the system folder (ending with
    // a separator) and reads the current branch from its DadosDiversos.ini
    // into the price data and the branch field; returns it.
    QString LeFilialAtual(const QString &systemFolder);

    QLabel *Label1 = nullptr;
    QLabel *LabelAviso = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *LabelTabPrecos = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *EditFilial = nullptr;
    QPushButton *BotGravarFilial = nullptr;

    void EditFilialExit();
    void BotGravarFilialClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();

    BranchSelection selection_;
};

} // namespace pricedata
