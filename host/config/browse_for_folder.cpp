#include "config/browse_for_folder.h"

#include <QFileDialog>

// A cancelled dialog gives an empty QString, which converts to the empty result.
std::string browseForFolder(QWidget* owner, const std::string& prompt) {
    return QFileDialog::getExistingDirectory(owner, QString::fromStdString(prompt), QString(),
                                             QFileDialog::ShowDirsOnly)
        .toStdString();
}
