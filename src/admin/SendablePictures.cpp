/*
 * Caches, per path, the file to send together with the modification time and size it was judged
 * by, and looks again when either changes. examine() passes through bitmaps the terminal library
 * decodes and converts the rest into numbered bitmaps in a temporary folder made on first need.
 * One mutex guards the cache, the folder and the counter.
 */
#include "SendablePictures.h"

#include "Bitmap.h"
#include "admin/DisplayImage.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace admin {

SendablePictures::SendablePictures() = default;
SendablePictures::~SendablePictures() = default;

std::optional<QString> SendablePictures::fileFor(const QString &path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    // The lock is held across examine(), so conversions run one at a time and each gets its own
    // number.
    std::lock_guard lock(mutex_);
    const auto known = known_.constFind(path);
    if (known != known_.cend() && known->modified == modified && known->size == size)
        return known->file;
    std::optional<QString> file = examine(path);
    // Failures are cached too, so a picture that does not decode is not read again until its time
    // or size changes.
    known_.insert(path, Known{modified, size, file});
    return file;
}

int SendablePictures::converted() const {
    std::lock_guard lock(mutex_);
    return converted_;
}

std::optional<QString> SendablePictures::examine(const QString &path) {
    QFile source(path);
    // A file that is too large is refused before anything is read.
    if (source.size() > qint64(termlib::bitmap::kMaxFileSize) || !source.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = source.readAll();
    std::string ignored;
    if (termlib::bitmap::displayPixelsFromBmp(
            {reinterpret_cast<const uint8_t *>(bytes.constData()), std::size_t(bytes.size())},
            ignored))
        return path;
    try {
        const QImage display = displayImageFromBytes(bytes, path);
        if (!folder_) {
            folder_ = std::make_unique<QTemporaryDir>(
                QDir(QDir::tempPath()).filePath(QStringLiteral("servidor-varev-XXXXXX")));
            if (!folder_->isValid())
                return std::nullopt;
        }
        const QString file =
            folder_->filePath(QStringLiteral("picture-%1.bmp").arg(converted_ + 1));
        saveDisplayImage(display, file);
        // The counter rises only after a save succeeds. After two conversions, the next file is
        // picture-3.bmp.
        ++converted_;
        return file;
    } catch (const util::Error &) {
        return std::nullopt;
    }
}

} // namespace admin
