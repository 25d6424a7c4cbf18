#pragma once
// The lines of a text file's bytes: split at LF, a CR before it dropped, the
// last line with or without its ending.

#include <QByteArrayView>

namespace util {

template <typename Visit> void forEachLine(QByteArrayView bytes, const Visit &visit) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        visit(line);
    }
}

} // namespace util
