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
// Raises util::Error (a branch that is not a number fails with the database's
// conversion error).
PriceTable loadPriceTable(FbConnection &connection, const QString &filial,
                          std::size_t expectedRows = 0, std::size_t expectedTextBytes = 0);

// Whether DIVERSOS has a row for the branch. Raises util::Error.
bool branchExists(FbConnection &connection, const QString &filial);

} // namespace pricedata
