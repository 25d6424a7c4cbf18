#include "SelectedTerminal.h"

namespace terminal {

int32_t SelectedTerminal = 0;

} // namespace terminal
