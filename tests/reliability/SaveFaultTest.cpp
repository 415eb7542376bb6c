// The rate editor saving onto a disk that refuses: a read-only file system, a full one, and a
// folder where the rates file should be. The user sees a report, the old file stays whole and the
// editor keeps the keyed rates and its unsaved mark.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/RateEditor.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"

namespace quorvel {
namespace {

void click(QWidget& window, const QString& name) {
    auto* button = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// A small tmpfs mounted over the test's folder, when this process may mount one (root).
class MountedFolder {
public:
    MountedFolder(const std::filesystem::path& path, const std::string& options) : m_path(path) {
        m_mounted =
            geteuid() == 0 && ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~MountedFolder() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool remountReadOnly() {
        return ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};

class SaveFault : public ::testing::Test {
protected:
    // Opens the editor, keys 5 into the franc row and saves.
    void keyAndSave(RateEditor& editor) {
        editor.show();
        click(editor, QStringLiteral("Option1"));
        for (int i = 0; i < 60; ++i) click(editor, QStringLiteral("Number(5)"));
        t.dialogs.boxes.clear();
        click(editor, QStringLiteral("cmdEnregistrer"));
    }

    // After the failed save the editor still knows the rates are unsaved: quitting asks.
    void expectQuitStillAsks(RateEditor& editor) {
        t.dialogs.boxes.clear();
        t.dialogs.answers = {Answer::No};
        click(editor, QStringLiteral("cmdQuitter"));
        ASSERT_EQ(t.dialogs.boxes.size(), 1U);
        EXPECT_EQ(t.dialogs.boxes[0].kind, test::RecordedBox::Question);
        EXPECT_EQ(t.dialogs.boxes[0].title, "ATTENTION");
    }

    test::TestContext t;
    test::RecordingNavigator navigator;
};

TEST_F(SaveFault, ReadOnlyFileSystem) {
    MountedFolder disk(t.folder.path(), "size=64k");
    if (!disk.mounted()) GTEST_SKIP() << "this process cannot mount a tmpfs (not root?)";
    const std::string old = test::defaultRatesFile();
    t.folder.write(old);
    ASSERT_TRUE(disk.remountReadOnly());

    RateEditor editor(t.context, navigator);
    keyAndSave(editor);
    EXPECT_EQ(t.dialogs.errorNumbers(), std::vector<int>{number(Failure::PermissionDenied)});
    EXPECT_EQ(t.folder.read(), old);
    expectQuitStillAsks(editor);
}

TEST_F(SaveFault, FullDisk) {
    MountedFolder disk(t.folder.path(), "size=32k");
    if (!disk.mounted()) GTEST_SKIP() << "this process cannot mount a tmpfs (not root?)";
    const std::string old = test::defaultRatesFile();
    t.folder.write(old);
    {
        // Fill the rest of the disk.
        std::ofstream filler(t.folder.path() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }

    RateEditor editor(t.context, navigator);
    keyAndSave(editor);
    EXPECT_EQ(t.dialogs.errorNumbers(), std::vector<int>{number(Failure::DiskFull)});
    EXPECT_EQ(t.folder.read(), old);
    expectQuitStillAsks(editor);
}

TEST_F(SaveFault, AFolderInPlaceOfTheRatesFile) {
    std::filesystem::create_directory(t.folder.path() / "Change.txt");
    RateEditor editor(t.context, navigator);
    keyAndSave(editor);
    EXPECT_EQ(t.dialogs.errorNumbers(), std::vector<int>{number(Failure::PathAccess)});
    EXPECT_TRUE(std::filesystem::is_directory(t.folder.path() / "Change.txt"));
    expectQuitStillAsks(editor);
}

}  // namespace
}  // namespace quorvel
