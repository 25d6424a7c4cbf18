#pragma once
// The file the terminal library is given for a picture of the image list. A
// bitmap file the library reads goes as it is; any other picture (PNG, JPEG,
// a compressed bitmap) is converted once, by the display-image conversion the
// preview shows, into a one-bit bitmap in a temporary folder that lives as
// long as this object, and that file goes instead. So a terminal shows what
// the preview shows. Thread-safe: the workers share one.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <optional>

namespace admin {

class SendablePictures {
public:
    SendablePictures();
    ~SendablePictures();

    // The file to send for the picture at `path`; none when it is not there
    // or does not decode. A file that changes is looked at again.
    std::optional<QString> fileFor(const QString &path);

    // Pictures converted so far.
    int converted() const;

private:
    struct Known {
        QDateTime modified;
        qint64 size = -1;
        std::optional<QString> file;
    };
    std::optional<QString> examine(const QString &path);

    mutable std::mutex mutex_;
    QHash<QString, Known> known_;
    std::unique_ptr<QTemporaryDir> folder_; // made at the first conversion
    int converted_ = 0;
};

} // namespace admin
