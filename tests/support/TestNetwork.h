#pragma once
// Small helpers shared by the tests and benchmarks that run real programs and
// sockets: where the built binaries are, a free loopback port, and whether a
// port is listening.

#include <QString>
#include <QtGlobal>

namespace testing_support {

// A file of the build's binary folder (PS_BIN_DIR).
QString binPath(const QString &name);

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
quint16 freePort();

// Whether something accepts connections on 127.0.0.1:port.
bool listening(quint16 port);

} // namespace testing_support
