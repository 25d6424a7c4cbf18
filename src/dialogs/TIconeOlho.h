#pragma once
// The eye icon beside a masked field: a white eye drawing that reports a
// click. While the value shows in plain text the eye is struck through.

#include <QWidget>

namespace dialogs {

class TIconeOlho : public QWidget {
    Q_OBJECT
public:
    explicit TIconeOlho(QWidget *parent = nullptr);

    void setValorVisivel(bool visivel);
    bool valorVisivel() const { return valorVisivel_; }

    QSize sizeHint() const override { return {25, 33}; }

Q_SIGNALS:
    void clicado();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool valorVisivel_ = false;
};

} // namespace dialogs
