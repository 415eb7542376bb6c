// The bank's rates file chosen in Qt's file dialog.
#include "ui/QtFileChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include "ui/Flags.h"
#include "ui/HeldClicks.h"

namespace quorvel {

// Runs the open dialog modally over the caller's window and returns the chosen path, or nothing
// when it is closed without a choice. The starting folder is settled on the first call, with the
// home folder as fallback, and then moves only when a file is accepted, so a cancelled dialog
// leaves it unchanged.
const QString QtFileChooser::RatesFilter =
    QStringLiteral("Cours de la BCE (*.xml *.csv *.zip *.XML *.CSV *.ZIP)");
const QString QtFileChooser::AllFilesFilter = QStringLiteral("Tous les fichiers (*)");

std::optional<std::filesystem::path> QtFileChooser::chooseRatesFile(QWidget& parent) {
    if (m_folder.isEmpty()) {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (m_folder.isEmpty() || !QDir(m_folder).exists()) m_folder = QDir::homePath();
    }
    // On the heap and watched, as the message boxes: the window behind may take it with it.
    QPointer<QFileDialog> dialog =
        new QFileDialog(&parent, QStringLiteral("Importer les cours BCE"), m_folder);
    dialog->setObjectName(QStringLiteral("FileChooser"));
    dialog->setWindowIcon(appIcon());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({RatesFilter, AllFilesFilter});
    dialog->setWindowModality(Qt::ApplicationModal);
    std::optional<std::filesystem::path> chosen;
    {
        const HeldClicks held(dialog);
        // exec() runs its own event loop, in which the parent can delete the dialog: the pointer
        // is tested again before the selection is read.
        if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty()) {
            const QString file = dialog->selectedFiles().constFirst();
            m_folder = QFileInfo(file).absolutePath();
            chosen = std::filesystem::path(QFile::encodeName(file).toStdString());
        }
    }
    // Null when the parent has already deleted the dialog, and deleting null does nothing.
    delete dialog.data();
    return chosen;
}

}  // namespace quorvel
