#pragma once
// The folder chooser the application installs: the platform's folder window
// through Qt (the system's own folder window where the platform has one, Qt's
// folder window elsewhere), owned by the active window.

#include "util/FolderChooser.h"

namespace util {

class FolderDialogChooser final : public FolderChooser {
public:
    QString chooseFolder(const QString &title, const QString &initialDir) override;
};

} // namespace util
