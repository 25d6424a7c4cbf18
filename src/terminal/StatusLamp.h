#pragma once
// One round status lamp of the console: green at rest, yellow while its
// request is unanswered.

#include "terminal/StatusLamps.h"

#include <QColor>
#include <QWidget>

namespace terminal {

class StatusLamp : public QWidget {
    Q_OBJECT
public:
    static constexpr int Diameter = 14;

    explicit StatusLamp(QWidget *parent = nullptr);

    LampColor color() const { return color_; }
    void setColor(LampColor color);

    // The fill of each state: red 0 green 128 blue 0, red 255 green 255 blue 0.
    static QColor fill(LampColor color);

    QSize sizeHint() const override { return {Diameter, Diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LampColor color_ = LampColor::Green;
};

} // namespace terminal
