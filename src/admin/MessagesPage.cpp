/*
 * Builds the Messages tab's controls on the given page and connects each button to a handler that
 * runs under dialogs::ErrorReport::guard. The constructor puts the instant text and instant image
 * groups in a left column and the command buttons in a right column. Each command button gets an
 * empty placeholder that placeLamps later swaps for a status lamp. Handlers read the line edits
 * and the preview's picture, and they send nothing until setLibrary has supplied a library; remote
 * commands and the image also need a chosen terminal. The composer edits a copy of the preview's
 * picture and then stores it back.
 */
#include "MessagesPage.h"

#include "admin/DisplayImage.h"
#include "admin/DisplayImageView.h"
#include "admin/DisplayText.h"
#include "admin/DisplayValues.h"
#include "admin/InstantImage.h"
#include "admin/RemoteCommands.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageService.h"
#include "terminal/SelectedTerminal.h"
#include "terminal/StatusLamp.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {

// Sets the object name and returns the same widget, so creating and naming a control fit in one
// expression.
template <typename W> W *named(W *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    return named(new QPushButton(caption, parent), name);
}

// The longest line a terminal's display shows.
constexpr int LineLength = 20;

} // namespace

MessagesPage::MessagesPage(QWidget *page, Setup setup, QObject *parent)
    : QObject(parent)
    , setup_(std::move(setup))
    , font_(instantImageFont()) {
    // Both groups must exist before the layout code below, which adds GrpIMsg and GrpIImg to the
    // left column.
    buildText(page);
    buildImage(page);
    auto *left = new QVBoxLayout;
    left->addWidget(GrpIMsg);
    left->addWidget(GrpIImg);
    auto *right = new QVBoxLayout;
    right->addWidget(buildCommands(page));
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    // Groups that other pages add to the tab come below, across its width.
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addStretch(1);
    // Runs after every button is built, because wire connects to each button pointer.
    wire();
    // Fills the box texts and refusal texts from a default LanguageTexts, so the handlers have
    // values before the window applies a language.
    MessagesPage::setLanguage(LanguageTexts());
}

void MessagesPage::setLanguage(const LanguageTexts &texts) {
    refusals_ = texts.refusals();
    fileExists_ = texts.text(u"BOXES", u"fileexists");
    fileReplace_ = texts.text(u"BOXES", u"filereplace");
    yes_ = texts.text(u"BOXES", u"btnyes");
    no_ = texts.text(u"BOXES", u"btnno");
}

void MessagesPage::buildText(QWidget *page) {
    GrpIMsg = named(new QGroupBox(QStringLiteral("Instant Text"), page), "GrpIMsg");
    LabLine1 = named(new QLabel(QStringLiteral("Line 1"), GrpIMsg), "LabLine1");
    EdtLine1 = named(new QLineEdit(GrpIMsg), "EdtLine1");
    LabLine2 = named(new QLabel(QStringLiteral("Line 2"), GrpIMsg), "LabLine2");
    EdtLine2 = named(new QLineEdit(GrpIMsg), "EdtLine2");
    // Limits each line to LineLength (20) characters, the longest line the display shows.
    for (QLineEdit *line : {EdtLine1, EdtLine2})
        line->setMaxLength(LineLength);
    LabTimeEx = named(new QLabel(QStringLiteral("Time Exib"), GrpIMsg), "LabTimeEx");
    EdtTimeEx = named(new QLineEdit(GrpIMsg), "EdtTimeEx");
    EdtTimeEx->setFixedWidth(50);
    BtnMsgSend = button(GrpIMsg, "BtnMsgSend", QStringLiteral("Send"));
    auto *text = new QGridLayout(GrpIMsg);
    text->addWidget(LabLine1, 0, 0);
    text->addWidget(EdtLine1, 0, 1, 1, 2);
    text->addWidget(LabLine2, 1, 0);
    text->addWidget(EdtLine2, 1, 1, 1, 2);
    text->addWidget(LabTimeEx, 2, 0);
    text->addWidget(EdtTimeEx, 2, 1, Qt::AlignLeft);
    text->addWidget(BtnMsgSend, 2, 2, Qt::AlignRight);
}

void MessagesPage::buildImage(QWidget *page) {
    GrpIImg = named(new QGroupBox(QStringLiteral("Instant Image"), page), "GrpIImg");
    EdtIImg = named(new QLineEdit(GrpIImg), "EdtIImg");
    EdtIImg->setReadOnly(true);
    EdtIImg->setToolTip(QStringLiteral("Double Click to Load an Image"));
    // EdtIImg is read-only, so a double click reaches EdtImg1DblClick only through this filter.
    EdtIImg->installEventFilter(this);
    IImg = named(new DisplayImageView(GrpIImg), "IImg");
    // Each ">" beside the half of the picture its line is drawn on.
    BtnTr1 = button(GrpIImg, "BtnTr1", QStringLiteral(">"));
    BtnTr2 = button(GrpIImg, "BtnTr2", QStringLiteral(">"));
    for (QPushButton *b : {BtnTr1, BtnTr2})
        b->setFixedSize(24, IImg->height() / 2);
    BtnIImgFont = button(GrpIImg, "BtnIImgFont", QStringLiteral("Font"));
    BtnIImgSave = button(GrpIImg, "BtnIImgSave", QStringLiteral("Save"));
    BtnIImgClear = button(GrpIImg, "BtnIImgClear", QStringLiteral("Clear"));
    BtnIImg = button(GrpIImg, "BtnIImg", QStringLiteral(">>"));

    auto *draw = new QVBoxLayout;
    // Zero spacing keeps the two halves flush against each other.
    draw->setSpacing(0);
    draw->addWidget(BtnTr1);
    draw->addWidget(BtnTr2);
    draw->addStretch(1);
    auto *picture = new QVBoxLayout;
    picture->addWidget(IImg);
    picture->addStretch(1);
    auto *tools = new QVBoxLayout;
    for (QPushButton *b : {BtnIImgFont, BtnIImgSave, BtnIImgClear})
        tools->addWidget(b);
    tools->addSpacing(8);
    tools->addWidget(BtnIImg);
    auto *row = new QHBoxLayout;
    row->addLayout(draw);
    row->addLayout(picture);
    row->addSpacing(8);
    row->addLayout(tools);
    row->addStretch(1);
    auto *image = new QVBoxLayout(GrpIImg);
    image->addWidget(EdtIImg);
    image->addLayout(row);
}

QWidget *MessagesPage::buildCommands(QWidget *page) {
    auto *commands = new QWidget(page);
    commands->setObjectName(QStringLiteral("Commands"));
    BtnAllwaysLive = button(commands, "BtnAllwaysLive", QStringLiteral("Allways Live"));
    BtnCheckLive = button(commands, "BtnCheckLive", QStringLiteral("Check Live"));
    BtnRestartSoft = button(commands, "BtnRestartSoft", QStringLiteral("Restart Soft"));
    BtnUpdSoft = button(commands, "BtnUpdSoft", QStringLiteral("Update Soft"));
    auto *grid = new QGridLayout(commands);
    grid->setContentsMargins(0, 8, 0, 0);
    int row = 0;
    for (QPushButton *b : {BtnAllwaysLive, BtnCheckLive, BtnRestartSoft, BtnUpdSoft}) {
        b->setMinimumWidth(110);
        grid->addWidget(b, row, 0);
        // The lamp comes with placeLamps; its place is kept meanwhile.
        auto *place = new QWidget(commands);
        place->setFixedSize(terminal::StatusLamp::Diameter, terminal::StatusLamp::Diameter);
        grid->addWidget(place, row, 1);
        // Rows map to slots in button order, 0 AllwaysLive to 3 UpdSoft, and placeLamps fills slot
        // i with lamps[i].
        lampPlaces_[std::size_t(row)] = place;
        ++row;
    }
    return commands;
}

// For each lamp, takes the placeholder's parent and size, swaps the lamp into the placeholder's
// grid cell, and then lets lampPlaces_ point at the lamp.
void MessagesPage::placeLamps(const std::array<terminal::StatusLamp *, 4> &lamps) {
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        QWidget *place = lampPlaces_[i];
        // This cast holds only because buildCommands gave the commands widget a QGridLayout.
        auto *grid = static_cast<QGridLayout *>(place->parentWidget()->layout());
        lamps[i]->setParent(place->parentWidget());
        lamps[i]->setFixedSize(place->size());
        // replaceWidget returns the layout item that held the placeholder, and the caller must
        // delete it.
        delete grid->replaceWidget(place, lamps[i]);
        lamps[i]->show();
        // The placeholder has left the layout but is still a child of the commands widget, so it
        // is deleted here.
        delete place;
        lampPlaces_[i] = lamps[i];
    }
}

void MessagesPage::wire() {
    // Takes a member function pointer and calls it on this inside ErrorReport::guard, where the
    // handlers' util::Error failures are reported.
    const auto on = [this](QPushButton *b, auto handler) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { dialogs::ErrorReport::guard([&] { (this->*handler)(); }); });
    };
    on(BtnMsgSend, &MessagesPage::BtnMsgSendClick);
    on(BtnAllwaysLive, &MessagesPage::BtnAllwaysLiveClick);
    on(BtnCheckLive, &MessagesPage::BtnCheckLiveClick);
    on(BtnRestartSoft, &MessagesPage::BtnRestartSoftClick);
    on(BtnUpdSoft, &MessagesPage::BtnUpdSoftClick);
    on(BtnIImgFont, &MessagesPage::BtnIImgFontClick);
    on(BtnIImgSave, &MessagesPage::BtnIImgSaveClick);
    on(BtnIImgClear, &MessagesPage::BtnIImgClearClick);
    on(BtnIImg, &MessagesPage::BtnImg1Click);
    // Both ">" buttons share BtnTr1Click, which decides which line to draw from the sender it is
    // given.
    for (QPushButton *b : {BtnTr1, BtnTr2})
        connect(b, &QPushButton::clicked, this,
                [this, b] { dialogs::ErrorReport::guard([&] { BtnTr1Click(b); }); });
}

bool MessagesPage::eventFilter(QObject *watched, QEvent *event) {
    // Only double clicks on EdtIImg are consumed; every other event goes to the base filter.
    if (watched == EdtIImg && event->type() == QEvent::MouseButtonDblClick) {
        dialogs::ErrorReport::guard([this] { EdtImg1DblClick(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// A negative SelectedTerminal means none is chosen. In that case a box titled with the window's
// title asks for one, and nullopt tells the caller to send nothing.
std::optional<int32_t> MessagesPage::chosenTerminal() const {
    if (terminal::SelectedTerminal >= 0)
        return terminal::SelectedTerminal;
    const QWidget *window = GrpIMsg->window();
    dialogs::messages().messageBox(window->windowTitle(), setup_.stlang->chooseterminal,
                                   dialogs::BoxIcon::Information);
    return std::nullopt;
}

void MessagesPage::BtnMsgSendClick() {
    // The time is checked before the library test, so a bad time is refused even when no library
    // is loaded. The text goes to every connected terminal, so no chosen terminal is needed.
    const int time = requireDisplayValue(EdtTimeEx->text(), LabTimeEx->text(), refusals_);
    if (library_)
        sendDisplayText(*library_, setup_.connected(), EdtLine1->text(), EdtLine2->text(),
                        uint16_t(time));
}

// With no terminal chosen, the operator is told. With no library, nothing is sent and nothing is
// said.
void MessagesPage::command(RemoteCommand command) {
    const std::optional<int32_t> terminal = chosenTerminal();
    if (terminal && library_)
        sendRemoteCommand(*library_, *setup_.lamps, command, *terminal);
}

void MessagesPage::BtnAllwaysLiveClick() {
    command(RemoteCommand::AllwaysLive);
}

void MessagesPage::BtnCheckLiveClick() {
    command(RemoteCommand::CheckLive);
}

void MessagesPage::BtnRestartSoftClick() {
    command(RemoteCommand::RestartSoft);
}

void MessagesPage::BtnUpdSoftClick() {
    command(RemoteCommand::UpdSoft);
}

void MessagesPage::EdtImg1DblClick() {
    const QString current = EdtIImg->text();
    // The dialog opens in the folder of the current file, or in the program folder when the field
    // is empty.
    const QString folder =
        current.isEmpty() ? setup_.programDir : QFileInfo(current).absolutePath();
    const QString chosen = setup_.choosePicture(folder, pictureFileFilter());
    if (chosen.isEmpty())
        return;
    // Loads into a copy of the picture, so when LoadDisplayImage returns false both the field and
    // the preview stay as they were.
    QImage picture = IImg->picture();
    if (!LoadDisplayImage(picture, chosen))
        return;
    EdtIImg->setText(chosen);
    IImg->setPicture(std::move(picture));
}

void MessagesPage::BtnIImgFontClick() {
    // A cancelled font dialog returns nullopt and keeps the current font.
    if (const std::optional<QFont> chosen = setup_.chooseFont(font_))
        font_ = *chosen;
}

void MessagesPage::BtnTr1Click(QObject *sender) {
    const bool first = sender == BtnTr1;
    QImage picture = IImg->picture();
    drawCentredText(picture, (first ? EdtLine1 : EdtLine2)->text(), font_,
                    first ? Line1Centre : Line2Centre);
    IImg->setPicture(std::move(picture));
}

void MessagesPage::BtnIImgSaveClick() {
    // The dialog starts from the last saved name, and *lastsave changes only after
    // saveDisplayImage returns.
    const QString chosen = setup_.chooseBitmapFile(*setup_.lastsave);
    if (chosen.isEmpty())
        return;
    // For an existing file, asks fileExists_ (with %1 as the path) followed by fileReplace_ on a
    // new line; answering no keeps the file.
    if (QFileInfo::exists(chosen) &&
        !dialogs::messages().ConfirmacaoSimples(
            fileExists_.arg(chosen) + QStringLiteral("\r\n") + fileReplace_, yes_, no_))
        return;
    saveDisplayImage(IImg->picture(), chosen);
    *setup_.lastsave = chosen;
}

void MessagesPage::BtnIImgClearClick() {
    // Starts from a fresh QImage rather than the preview's copy, and ClearDisplayImage fills it
    // in.
    QImage picture;
    ClearDisplayImage(picture);
    IImg->setPicture(std::move(picture));
}

void MessagesPage::BtnImg1Click() {
    // The terminal is checked first, so without one the time is not validated and the operator
    // sees only the request to choose a terminal.
    const std::optional<int32_t> terminal = chosenTerminal();
    if (!terminal)
        return;
    const int time = requireDisplayValue(EdtTimeEx->text(), LabTimeEx->text(), refusals_);
    if (library_)
        sendInstantImage(*library_, *terminal, IImg->picture(), setup_.programDir, time);
}

} // namespace admin
