#pragma once
// A flat button drawn with a face image (a rounded bar) under its caption;
// it tells when the pointer enters or leaves it so its owner can swap faces.

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace dialogs {

class TBotaoFace : public QAbstractButton {
    Q_OBJECT
public:
    explicit TBotaoFace(QWidget *parent = nullptr);

    void setFace(const QPixmap &face);
    QPixmap face() const { return face_; }
    void setCorLegenda(const QColor &cor);

    QSize sizeHint() const override { return {109, 28}; }

    // A rounded bar of 105 x 25 px in the given colour, lit from above.
    static QPixmap desenhaFace(const QColor &cor);

Q_SIGNALS:
    void entrou();
    void saiu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap face_;
    QColor corLegenda_{Qt::yellow};
};

} // namespace dialogs
