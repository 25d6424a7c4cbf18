/*
 * Shows a modal, folders-only dialog over the active window and returns the chosen folder with the
 * platform's separators, or an empty string when the dialog is cancelled.
 */
#include "FolderDialogChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace util {

QString FolderDialogChooser::chooseFolder(const QString &title, const QString &initialDir) {
    QFileDialog dialog(QApplication::activeWindow(), title, initialDir);
    dialog.setObjectName(QStringLiteral("SelectDir"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
}

} // namespace util
