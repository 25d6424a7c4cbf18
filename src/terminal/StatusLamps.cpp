/*
 * Holds the colour of each of the Count lamps, numbered from 1, all green at start. colorChanged
 * is emitted only on a real change, so repeating setColor with the same colour emits nothing.
 */
#include "StatusLamps.h"

#include "util/Error.h"

namespace terminal {

namespace {

// Rejects 0, negatives and numbers above Count before shape - 1 is used as an index.
void checkShape(int shape) {
    if (shape < 1 || shape > StatusLamps::Count)
        throw util::Error(QStringLiteral("Lâmpada de estado inexistente: Shape%1.").arg(shape));
}

} // namespace

StatusLamps::StatusLamps(QObject *parent)
    : QObject(parent) {
    colors_.fill(LampColor::Green);
}

LampColor StatusLamps::color(int shape) const {
    checkShape(shape);
    return colors_[static_cast<size_t>(shape - 1)];
}

void StatusLamps::setColor(int shape, LampColor color) {
    checkShape(shape);
    LampColor &current = colors_[static_cast<size_t>(shape - 1)];
    if (current == color)
        return;
    current = color;
    Q_EMIT colorChanged(shape, color);
}

} // namespace terminal
