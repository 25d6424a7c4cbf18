#pragma once
// The terminal the operator chose in the connected-terminal list: the target
// of every command that addresses one terminal. Read and written on the
// user-interface thread only.

#include <cstdint>

namespace terminal {

// The value of SelectedTerminal while no terminal is chosen. Commands refuse
// to run while it is below 0.
inline constexpr int32_t NoTerminal = -1;

// 0 when the program loads; start-up sets it to NoTerminal.
extern int32_t SelectedTerminal;

} // namespace terminal
