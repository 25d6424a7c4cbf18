#pragma once
// The seam through which the operator chooses a folder. The application
// installs the real folder window; tests install pre-answered choosers, so no
// test blocks on a modal window.

#include <QString>

namespace util {

class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // The chosen folder, or empty when the operator cancels.
    virtual QString chooseFolder(const QString &title, const QString &initialDir) = 0;
};

// The installed chooser. Until one is installed, a choice raises util::Error.
FolderChooser &folderChooser();
// Installs a chooser and returns the previous one (may be null); the caller
// keeps ownership.
FolderChooser *setFolderChooser(FolderChooser *chooser);

} // namespace util
