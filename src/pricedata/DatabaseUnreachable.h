#pragma once
// The error of a database that cannot be reached: the server stopped or shut
// the database down, or the connection to it was lost. The text is the
// client's own, as for any other database error.

#include "util/Error.h"

namespace pricedata {

class DatabaseUnreachable : public util::Error {
public:
    using util::Error::Error;
};

} // namespace pricedata
