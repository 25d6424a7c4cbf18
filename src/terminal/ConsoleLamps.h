#pragma once
// Creates the console's twelve status lamps Shape1 to Shape12 on the tab pages
// that hold their groups, each drawing its lamp of the StatusLamps model.

#include "terminal/StatusLamp.h"

#include <array>

namespace terminal {

struct LampPages {
    QWidget *configuration; // "Configuration": Shape5 to Shape9
    QWidget *wifi;          // "WiFi": Shape10, Shape11
    QWidget *messages;      // "Messages": Shape1 to Shape4, Shape12
};

// The lamps are children of their pages, named "Shape1" to "Shape12", and
// follow `model` for as long as both live. Element i is Shape(i + 1).
std::array<StatusLamp *, StatusLamps::Count> createStatusLamps(const LampPages &pages,
                                                               const StatusLamps &model);

} // namespace terminal
