// The desktop's file chooser as Qt's file dialog.
#pragma once

#include <QString>

#include "app/FileChooser.h"

namespace quorvel {

// The dialog the desktop gives through Qt (its own where the desktop has one, Qt's otherwise),
// filtered to the bank's files with every file offered too; it opens in the folder of the last
// file chosen, at first the user's downloads.
class QtFileChooser final : public FileChooser {
public:
    std::optional<std::filesystem::path> chooseRatesFile(QWidget& parent) override;

    // The filters, the bank's files first.
    static const QString RatesFilter;
    static const QString AllFilesFilter;

private:
    QString m_folder;
};

}  // namespace quorvel
