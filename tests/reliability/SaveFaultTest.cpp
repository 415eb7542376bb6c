// The rate editor saving onto a disk that refuses: a read-only file system, a full one, and a
// folder where the rates file should be. The user sees a report, the old file stays whole, the
// editor keeps the keyed rates and its unsaved mark, and once the disk takes the file again the
// same rates are saved.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QPointer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/RateEditor.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::RecordedBox;

// The test's folder, with a small tmpfs mounted over it when the fault needs one and this process
// may mount one (root).
class Disk {
public:
    Disk(const fs::path& path, const std::string& tmpfsOptions) : m_path(path) {
        m_mounted = !tmpfsOptions.empty() && geteuid() == 0 &&
                    ::mount("tmpfs", path.c_str(), "tmpfs", 0, tmpfsOptions.c_str()) == 0;
        m_ready = tmpfsOptions.empty() || m_mounted;
    }
    ~Disk() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    bool ready() const { return m_ready; }
    const fs::path& path() const { return m_path; }
    fs::path ratesFile() const { return m_path / "Change.txt"; }
    bool remount(unsigned long flags) {
        return ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_REMOUNT | flags, nullptr) == 0;
    }

private:
    fs::path m_path;
    bool m_mounted = false;
    bool m_ready = false;
};

struct Fault {
    std::string name;
    std::string tmpfsOptions;          // the tmpfs mounted over the folder; none when empty
    std::function<void(Disk&)> apply;  // after the editor opened
    std::function<void(Disk&, const std::string& oldBytes)> expectIntact;
    std::function<void(Disk&)> mend;
    std::string report;
    friend void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }
};

void expectOldFile(Disk& disk, const std::string& oldBytes) {
    std::ifstream in(disk.ratesFile(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, oldBytes);
}

const Fault Faults[] = {
    {"ReadOnlyFileSystem", "size=64k", [](Disk& disk) { ASSERT_TRUE(disk.remount(MS_RDONLY)); },
     expectOldFile, [](Disk& disk) { ASSERT_TRUE(disk.remount(0)); }, "Erreur numéro 70 ."},
    {"FullDisk", "size=32k",
     [](Disk& disk) {
         std::ofstream filler(disk.path() / "filler", std::ios::binary);
         const std::string block(4096, 'x');
         while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
             filler.flush();
     },
     expectOldFile, [](Disk& disk) { fs::remove(disk.path() / "filler"); }, "Erreur numéro 61 ."},
    {"AFolderInPlaceOfTheRatesFile", "",
     [](Disk& disk) {
         fs::remove(disk.ratesFile());
         fs::create_directory(disk.ratesFile());
         std::ofstream(disk.ratesFile() / "inside") << "kept";
     },
     [](Disk& disk, const std::string&) {
         EXPECT_TRUE(fs::is_directory(disk.ratesFile()));
         std::ifstream in(disk.ratesFile() / "inside");
         EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
     },
     [](Disk& disk) { fs::remove_all(disk.ratesFile()); }, "Erreur numéro 75 ."},
};

const RecordedBox QuitQuestion{RecordedBox::Question, "     Enregistrer avant de quitter ?",
                               "ATTENTION"};

class SaveFault : public ::testing::TestWithParam<Fault> {};

TEST_P(SaveFault, IsReportedAndTheKeyedRatesStayUntilTheDiskTakesThem) {
    const Fault& fault = GetParam();
    test::TestContext t;
    test::RecordingNavigator navigator;
    Disk disk(t.folder.path(), fault.tmpfsOptions);
    if (!disk.ready()) GTEST_SKIP() << "this process cannot mount a tmpfs (not root?)";
    const std::string old = test::defaultRatesFile();
    t.folder.write(old);
    QPointer<RateEditor> editor = new RateEditor(t.context, navigator);
    struct DeleteLeftOpen {  // an editor a failed test left open goes before its context
        QPointer<RateEditor>& editor;
        ~DeleteLeftOpen() { delete editor.data(); }
    } deleteLeftOpen{editor};
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    ASSERT_TRUE(t.dialogs.boxes.empty());
    fault.apply(disk);
    const auto closed = [&editor] {
        test::processDeferredDeletes();
        return editor.isNull();
    };

    // A long rate, so that no scrap of space left on a full disk could hold the new file.
    ASSERT_TRUE(test::click(*editor, "Option1"));
    ASSERT_TRUE(test::keys(*editor, std::string(60, '5')));
    const QString keyed = QString(60, QLatin1Char('5')) + QLatin1Char('.');
    ASSERT_EQ(test::child<QLabel>(*editor, "lblFFR")->text(), keyed);
    test::click(*editor, "cmdEnregistrer");
    const RecordedBox report{RecordedBox::Error, fault.report, "Erreur"};
    EXPECT_EQ(t.dialogs.boxes, std::vector<RecordedBox>{report});
    fault.expectIntact(disk, old);
    EXPECT_EQ(editor->state().RatesModified, 1);
    EXPECT_EQ(test::child<QLabel>(*editor, "lblFFR")->text(), keyed);
    // The store keeps the values of the opening: C brings back the file's rate.
    EXPECT_EQ(t.context.rateStore.entry(1), RateEntry(6.55957));

    // Quitter asks again; Yes ends in another failed save and the editor stays open.
    t.dialogs.answers = {Answer::Yes};
    test::click(*editor, "cmdQuitter");
    EXPECT_EQ(t.dialogs.boxes, (std::vector<RecordedBox>{report, QuitQuestion, report}));
    fault.expectIntact(disk, old);
    EXPECT_TRUE(navigator.calls.empty());
    ASSERT_FALSE(closed());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(test::child<QLabel>(*editor, "lblFFR")->text(), keyed);

    // Once the disk takes the file again the same keyed rates are saved.
    fault.mend(disk);
    t.dialogs.answers = {Answer::Yes};
    test::click(*editor, "cmdQuitter");
    EXPECT_EQ(t.dialogs.boxes.size(), 4U);
    EXPECT_EQ(t.folder.read(), test::ratesFileWith({{FFR, keyed.toStdString()}}));
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"showMain"});
    EXPECT_TRUE(closed());
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
