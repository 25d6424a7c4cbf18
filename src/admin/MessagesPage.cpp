#include "MessagesPage.h"

#include "admin/DisplayImageView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace admin {

namespace {

template <typename W> W *named(W *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

MessagesPage::MessagesPage(QWidget *page, QObject *parent)
    : QObject(parent) {
    GrpIMsg = named(new QGroupBox(QStringLiteral("Instant Text"), page), "GrpIMsg");
    LabLine1 = named(new QLabel(QStringLiteral("Line 1"), GrpIMsg), "LabLine1");
    EdtLine1 = named(new QLineEdit(GrpIMsg), "EdtLine1");
    LabLine2 = named(new QLabel(QStringLiteral("Line 2"), GrpIMsg), "LabLine2");
    EdtLine2 = named(new QLineEdit(GrpIMsg), "EdtLine2");
    LabTimeEx = named(new QLabel(QStringLiteral("Time Exib"), GrpIMsg), "LabTimeEx");
    EdtTimeEx = named(new QLineEdit(GrpIMsg), "EdtTimeEx");
    EdtTimeEx->setFixedWidth(50);
    auto *text = new QGridLayout(GrpIMsg);
    text->addWidget(LabLine1, 0, 0);
    text->addWidget(EdtLine1, 0, 1);
    text->addWidget(LabLine2, 1, 0);
    text->addWidget(EdtLine2, 1, 1);
    text->addWidget(LabTimeEx, 2, 0);
    text->addWidget(EdtTimeEx, 2, 1, Qt::AlignLeft);

    GrpIImg = named(new QGroupBox(QStringLiteral("Instant Image"), page), "GrpIImg");
    EdtIImg = named(new QLineEdit(GrpIImg), "EdtIImg");
    IImg = named(new DisplayImageView(GrpIImg), "IImg");
    auto *image = new QVBoxLayout(GrpIImg);
    image->addWidget(EdtIImg);
    image->addWidget(IImg, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(GrpIMsg);
    layout->addWidget(GrpIImg);
    layout->addStretch(1);
}

} // namespace admin
