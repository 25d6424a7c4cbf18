#pragma once
// The window's file and font dialogs as the console's pages use them. The
// program gives the real dialogs; tests answer them in advance.

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

namespace admin {

// The picture-open dialog: the chosen file, or empty when the operator
// cancels.
using PictureChooser = std::function<QString(const QString &initialDir, const QString &filter)>;

// The font dialog, opened on `current`: the chosen font, or none.
using FontChooser = std::function<std::optional<QFont>(const QFont &current)>;

// The bitmap save dialog, opened on `fileName` with the filter "Bitmap
// (*.bmp)" and the default extension ".bmp": the chosen file, or empty. It
// does not ask about overwriting; its caller does.
using BitmapSaveChooser = std::function<QString(const QString &fileName)>;

// The CSV save dialog, opened on `fileName` with the filter "CSV (*.csv)": the
// chosen file, or empty. The dialog itself asks before overwriting.
using CsvSaveChooser = std::function<QString(const QString &fileName)>;

} // namespace admin
