#pragma once
// A picture box of the display's size showing a display picture (the image
// list's preview and the instant image); a double click asks for a picture.

#include <QFrame>
#include <QImage>

namespace admin {

class DisplayImageView : public QFrame {
    Q_OBJECT
public:
    explicit DisplayImageView(QWidget *parent = nullptr);

    // The picture shown; null until one is set.
    const QImage &picture() const { return picture_; }
    void setPicture(QImage picture);

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage picture_;
};

} // namespace admin
