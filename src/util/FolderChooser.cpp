/*
 * Holds the installed folder chooser behind a global pointer. While none is installed,
 * folderChooser returns a static fallback whose chooseFolder raises Error naming the title.
 */
#include "FolderChooser.h"

#include "Error.h"

namespace util {

namespace {

FolderChooser *installed = nullptr;

class NoChooser final : public FolderChooser {
public:
    QString chooseFolder(const QString &title, const QString &) override {
        throw Error(QStringLiteral("Nenhuma janela de escolha de pasta instalada: %1").arg(title));
    }
};

} // namespace

FolderChooser &folderChooser() {
    static NoChooser none;
    return installed ? *installed : none;
}

FolderChooser *setFolderChooser(FolderChooser *chooser) {
    FolderChooser *previous = installed;
    // The pointer is stored as given and never deleted here. Passing null restores the fallback.
    installed = chooser;
    return previous;
}

} // namespace util
