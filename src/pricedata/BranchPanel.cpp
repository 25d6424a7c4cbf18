/*
 * Builds the branch panel's widgets and hands the branch field's events to a BranchSelection. The
 * selection holds the branch logic and writes back into the field through the lambda given in the
 * constructor. The PriceService constructor delegates to the BranchDatabase one, then keeps the
 * price-table label in step with the service's signal. Leaving the field (caught by the event
 * filter) and clicking the save button each run their handler inside dialogs::ErrorReport::guard.
 * LeFilialAtual has to run before either handler, because it fixes the folder the selection reads
 * and writes.
 */
#include "BranchPanel.h"

#include "dialogs/ErrorReport.h"
#include "pricedata/PriceService.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace pricedata {

// The static_cast to the base reference picks the other constructor, so both constructors share
// one build path.
BranchPanel::BranchPanel(PriceService &prices, QWidget *parent)
    : BranchPanel(static_cast<BranchDatabase &>(prices), parent) {
    // This has to come after delegation: LabelTabPrecos only exists once build() has run in the
    // delegated constructor. The label is the receiver, so the connection ends when the label is
    // destroyed.
    connect(&prices, &PriceService::LabelTabPrecosChanged, LabelTabPrecos, &QLabel::setText);
    // The signal only reports later changes, so the current text is set once here.
    LabelTabPrecos->setText(prices.LabelTabPrecos());
}

BranchPanel::BranchPanel(BranchDatabase &database, QWidget *parent)
    : QFrame(parent)
    , selection_(database, [this](const QString &filial) { EditFilial->setText(filial); }) {
    build();
}

BranchPanel::~BranchPanel() = default;

void BranchPanel::build() {
    setObjectName(QStringLiteral("Panel1"));
    // A QFrame paints its palette's Window colour only when it fills its own background.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x10, 0x24, 0x5c));
    colours.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    setPalette(colours);

    Label1 = new QLabel(QStringLiteral("Servidor Varev Udivur MORV"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont titleFont = Label1->font();
    titleFont.setUnderline(true);
    titleFont.setBold(true);
    // The title is 1.3 times the inherited point size, for example 9 pt becomes 11.7 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    Label1->setFont(titleFont);

    LabelAviso = new QLabel(this);
    LabelAviso->setObjectName(QStringLiteral("LabelAviso"));
    LabelAviso->setWordWrap(true);
    LabelAviso->setAlignment(Qt::AlignCenter);
    // Together with the stretch factor of 1 given in the column layout, this label takes all the
    // spare height.
    LabelAviso->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // The one-pixel rule is drawn by filling its background with the palette colour set below.
    auto *rule = new QFrame(Panel3);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette ruleColours = rule->palette();
    ruleColours.setColor(QPalette::Window, QColor(0x90, 0x90, 0x90));
    rule->setPalette(ruleColours);
    LabelTabPrecos = new QLabel(Panel3);
    LabelTabPrecos->setObjectName(QStringLiteral("LabelTabPrecos"));
    auto *line3 = new QVBoxLayout(Panel3);
    line3->setContentsMargins(0, 0, 0, 0);
    line3->addWidget(rule);
    line3->addWidget(LabelTabPrecos);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label2 = new QLabel(QStringLiteral("Filial"), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    EditFilial = new QLineEdit(Panel2);
    EditFilial->setObjectName(QStringLiteral("EditFilial"));
    EditFilial->setAlignment(Qt::AlignCenter);
    EditFilial->setFixedWidth(80);
    // The pattern accepts only digits, including the empty string. That is how an empty field
    // reaches EditFilialExit and becomes branch 1.
    EditFilial->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditFilial));
    // Focus-out events of the field are seen by eventFilter below.
    EditFilial->installEventFilter(this);
    BotGravarFilial = new QPushButton(Panel2);
    BotGravarFilial->setObjectName(QStringLiteral("BotGravarFilial"));
    BotGravarFilial->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // Pressing the button takes the focus, so leaving the field runs first.
    BotGravarFilial->setFocusPolicy(Qt::StrongFocus);
    // A click goes straight to the selection with the field's text, which may be empty.
    connect(BotGravarFilial, &QPushButton::clicked, this, &BranchPanel::BotGravarFilialClick);
    auto *line2 = new QHBoxLayout(Panel2);
    line2->setContentsMargins(0, 0, 0, 0);
    line2->addStretch();
    line2->addWidget(Label2);
    line2->addWidget(EditFilial);
    line2->addWidget(BotGravarFilial);
    line2->addStretch();

    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(LabelAviso, 1);
    column->addWidget(Panel3);
    column->addWidget(Panel2);
}

QString BranchPanel::LeFilialAtual(const QString &systemFolder) {
    return selection_.LeFilialAtual(systemFolder);
}

void BranchPanel::EditFilialExit() {
    dialogs::ErrorReport::guard([this] { selection_.EditFilialExit(EditFilial->text()); });
}

void BranchPanel::BotGravarFilialClick() {
    dialogs::ErrorReport::guard([this] { selection_.BotGravarFilialClick(EditFilial->text()); });
}

bool BranchPanel::eventFilter(QObject *watched, QEvent *event) {
    // Only a move of the focus to another control of the window counts as
    // leaving the field, not the window losing its activation.
    if (watched == EditFilial && event->type() == QEvent::FocusOut) {
        // The cast holds because every FocusOut event is a QFocusEvent.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Window deactivation and an opening popup give the focus back to the field afterwards.
        // Running the handler on those events would act on a field the operator has not left.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EditFilialExit();
    }
    // QObject's default eventFilter returns false, so the event still reaches the field.
    return QFrame::eventFilter(watched, event);
}

} // namespace pricedata
