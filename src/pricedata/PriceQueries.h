#pragma once
// The two statements the server runs: the current branch's price table and the
// check that a branch exists. The branch is always a bound parameter, so a
// value such as "1 OR 1=1" cannot change what a statement selects.

#include "pricedata/FbConnection.h"
#include "pricedata/PriceTable.h"

#include <QString>
#include <cstddef>

namespace pricedata {

// The price statement; both "?" take the branch.
extern const char PriceStatement[];
extern const char BranchStatement[];

// Fetches the branch's prices into a new open table, with room made first for
// the rows and text bytes expected (those of the table the load replaces).
// A branch that is not a 32-bit number names no branch: an empty table.
// Raises util::Error.
PriceTable loadPriceTable(FbConnection &connection, const QString &filial,
                          std::size_t expectedRows = 0, std::size_t expectedTextBytes = 0);

// Whether DIVERSOS has a row for the branch; never for a branch that is not a
// 32-bit number. Raises util::Error.
bool branchExists(FbConnection &connection, const QString &filial);

} // namespace pricedata
