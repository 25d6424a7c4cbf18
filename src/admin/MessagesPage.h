#pragma once
// The "Messages" tab's instant text (two lines and a display time) and
// instant image (its source path and the 128 x 64 picture), the values the
// settings file keeps between runs.

#include <QObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace admin {

class DisplayImageView;

class MessagesPage : public QObject {
    Q_OBJECT
public:
    explicit MessagesPage(QWidget *page, QObject *parent = nullptr);

    QGroupBox *GrpIMsg = nullptr;
    QLabel *LabLine1 = nullptr;
    QLineEdit *EdtLine1 = nullptr;
    QLabel *LabLine2 = nullptr;
    QLineEdit *EdtLine2 = nullptr;
    QLabel *LabTimeEx = nullptr;
    QLineEdit *EdtTimeEx = nullptr;
    QGroupBox *GrpIImg = nullptr;
    QLineEdit *EdtIImg = nullptr;
    DisplayImageView *IImg = nullptr;
};

} // namespace admin
