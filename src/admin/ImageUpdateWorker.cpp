/*
 * Sends one terminal its picture list as a fixed sequence of library calls, checking the stop flag
 * before each call, and returns how many rows were sent and skipped and whether the closing
 * picture went out. A terminal whose type is below PictureListTerminalType, or a stop already set,
 * gives an empty result. Each row's file is resolved to library bytes through the shared
 * SendablePictures.
 */
#include "ImageUpdateWorker.h"

#include "admin/DisplayImage.h"
#include "admin/DisplayValues.h"
#include "admin/ImageFolder.h"
#include "admin/LibraryPath.h"
#include "admin/SendablePictures.h"

#include <QDir>

namespace admin {

namespace {

// The update picture's slot, the pause that shows it while the list goes
// out, and the slot whose empty picture clears the stored list.
constexpr int32_t InstantSlot = 0;
constexpr int32_t UpdatingPause = 254;
constexpr int32_t ClearListSlot = 255;

// The bytes of a row's picture file as the library takes them.
std::optional<QByteArray> pictureOfRow(const GridRow &row, const QString &programDir,
                                       SendablePictures &pictures) {
    // An empty path means the row's name cannot be used as a picture in the images folder.
    const QString path = imageFilePath(programDir, row[0]);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QString> file = pictures.fileFor(path);
    // The row gets no picture when SendablePictures gives no file for it, or when that file's path
    // does not fit the library.
    return file ? libraryPath(*file) : std::nullopt;
}

} // namespace

ImageUpdateResult ImageUpdateWorker(terminal::TerminalLibrary &library, int32_t terminal,
                                    const ImageList &rows, const QString &programDir,
                                    SendablePictures &pictures, const std::atomic<bool> &stop) {
    ImageUpdateResult result;
    if (stop || library.iTypeTerm(terminal) < PictureListTerminalType)
        return result;
    const std::optional<QByteArray> upd =
        libraryPath(QDir(programDir).filePath(QStringLiteral("upd.bmp")));
    // When upd.bmp's path cannot reach the library, nothing is sent and every row is counted as
    // skipped, with complete left false.
    if (!upd) {
        result.skipped = int(rows.size());
        return result;
    }
    if (stop)
        return result;
    library.bSendImageFromFile(terminal, upd->constData(), DisplayWidth, DisplayHeight, InstantSlot,
                               0, UpdatingPause, 1);
    if (stop)
        return result;
    // A 0 x 0 picture to slot 255 clears the terminal's stored list before the rows go out.
    library.bSendImageFromFile(terminal, upd->constData(), 0, 0, ClearListSlot, 0, 0, 0);
    // Rows past ImageSlots are neither sent nor counted as skipped.
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(ImageSlots); ++i) {
        if (stop)
            return result;
        const std::optional<int> loop = displayValue(rows[i][1]);
        const std::optional<int> pause = displayValue(rows[i][2]);
        const std::optional<QByteArray> picture =
            loop && pause ? pictureOfRow(rows[i], programDir, pictures) : std::nullopt;
        if (!picture) {
            ++result.skipped;
            continue;
        }
        library.bSendImageFromFile(terminal, picture->constData(), DisplayWidth, DisplayHeight,
                                   int32_t(i) + 1, *loop, *pause, 1);
        ++result.pictures;
    }
    if (stop)
        return result;
    // Pause 0 ends the updating picture that slot 0 showed with pause 254.
    library.bSendImageFromFile(terminal, upd->constData(), DisplayWidth, DisplayHeight, InstantSlot,
                               0, 0, 1);
    result.complete = true;
    return result;
}

} // namespace admin
