#pragma once
// The "Messages" tab: the instant text for every connected terminal (two
// lines and a display time), the four remote commands with their lamps, and
// the instant image with its composer (a picture file, text drawn with a
// chosen font, save, clear) and its sending to the chosen terminal.

#include "admin/ConsoleLanguage.h"
#include "admin/DialogSeams.h"
#include "admin/RefusalTexts.h"
#include "admin/TStLang.h"
#include "terminal/StatusLamps.h"
#include "terminal/TerminalLibrary.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace terminal {
class StatusLamp;
}

namespace admin {

class DisplayImageView;
enum class RemoteCommand;

class MessagesPage : public QObject, public LanguageUser {
    Q_OBJECT
public:
    // What the tab takes from the window.
    struct Setup {
        QString programDir;                          // where temp.bmp is written
        const TStLang *stlang = nullptr;             // for "Choose a Terminal."
        QString *lastsave = nullptr;                 // the save dialog's file name
        terminal::StatusLamps *lamps = nullptr;      // Shape1 to Shape4 turn yellow
        std::function<const TTABSOCK &()> connected; // TabConec
        PictureChooser choosePicture;
        FontChooser chooseFont;
        BitmapSaveChooser chooseBitmapFile;
    };

    MessagesPage(QWidget *page, Setup setup, QObject *parent = nullptr);

    // The library once loaded; until then nothing is sent.
    void setLibrary(terminal::TerminalLibrary *library) { library_ = library; }

    // Puts Shape1 to Shape4 beside their command buttons.
    void placeLamps(const std::array<terminal::StatusLamp *, 4> &lamps);

    // The font the next text drawing uses.
    const QFont &font() const { return font_; }

    // The texts of the boxes; the controls' captions come from the window's
    // bindings.
    void setLanguage(const LanguageTexts &texts) override;

    QGroupBox *GrpIMsg = nullptr;
    QLabel *LabLine1 = nullptr;
    QLineEdit *EdtLine1 = nullptr;
    QLabel *LabLine2 = nullptr;
    QLineEdit *EdtLine2 = nullptr;
    QLabel *LabTimeEx = nullptr;
    QLineEdit *EdtTimeEx = nullptr;
    QPushButton *BtnMsgSend = nullptr;
    QGroupBox *GrpIImg = nullptr;
    QLineEdit *EdtIImg = nullptr;
    DisplayImageView *IImg = nullptr;
    QPushButton *BtnTr1 = nullptr;
    QPushButton *BtnTr2 = nullptr;
    QPushButton *BtnIImgFont = nullptr;
    QPushButton *BtnIImgSave = nullptr;
    QPushButton *BtnIImgClear = nullptr;
    QPushButton *BtnIImg = nullptr; // ">>"
    QPushButton *BtnAllwaysLive = nullptr;
    QPushButton *BtnCheckLive = nullptr;
    QPushButton *BtnRestartSoft = nullptr;
    QPushButton *BtnUpdSoft = nullptr;

    // The handlers. Failures raise util::Error for the caller's error report.
    void BtnMsgSendClick();
    void BtnAllwaysLiveClick();
    void BtnCheckLiveClick();
    void BtnRestartSoftClick();
    void BtnUpdSoftClick();
    void EdtImg1DblClick();
    void BtnIImgFontClick();
    // `sender` BtnTr1 draws line 1 on the upper half; any other, line 2 below.
    void BtnTr1Click(QObject *sender);
    void BtnIImgSaveClick();
    void BtnIImgClearClick();
    void BtnImg1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildText(QWidget *page);
    void buildImage(QWidget *page);
    QWidget *buildCommands(QWidget *page);
    void wire();
    // The chosen terminal, or none after telling the operator to choose one.
    std::optional<int32_t> chosenTerminal() const;
    void command(RemoteCommand command);

    Setup setup_;
    terminal::TerminalLibrary *library_ = nullptr;
    QFont font_;
    std::array<QWidget *, 4> lampPlaces_{};
    RefusalTexts refusals_;
    QString fileExists_;
    QString fileReplace_;
    QString yes_;
    QString no_;
};

} // namespace admin
