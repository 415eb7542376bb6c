// The rate editor bringing the central bank's rates in: its context menu and keys, the file
// chooser (the double and Qt's own dialog), a dropped file, and downloads from a server the test
// runs on 127.0.0.1; what fills the rows, what is refused and leaves the editor as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHostAddress>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/RateEditor.h"
#include "support/BankFiles.h"
#include "support/FakeServices.h"
#include "support/LoopbackServer.h"
#include "support/NestingDialogs.h"
#include "support/OpenWindow.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"
#include "support/ZipWriting.h"
#include "ui/QtFileChooser.h"
#include "ui/WaitBox.h"

namespace quorvel {
namespace {

using test::RecordedBox;

const std::string Title(ImportTitle);
// The rows of the currencies the tests look at.
constexpr int CHF = 13;
constexpr int JPY = 19;
const std::string FilledMessage =
    "Cours de référence de la BCE du 2 janvier 2027 : USD, DKK, GBP, CHF, SEK, NOK, CAD et JPY "
    "remplis. Enregistrez-les pour les garder.";

// The shipped rates file with the bank's day in its eight floating rows: what a save writes
// after an import.
std::string ratesFileOfTheBanksDay() {
    std::vector<std::string> lines;
    const std::string shipped = test::defaultRatesFile();
    for (std::size_t at = 0; at < shipped.size();) {
        const std::size_t end = shipped.find("\r\n", at);
        lines.push_back(shipped.substr(at, end - at));
        at = end + 2;
    }
    for (const auto& [row, text] : test::BankDayRows)
        lines[static_cast<std::size_t>(row - 1)] = text;
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The editor opened over the shipped rates, with the rates module of the build and a folder for
// the bank's files.
struct Editor : test::OpenWindow<RateEditor> {
    Editor() : OpenWindow(",", test::defaultRatesFile()) {
        t.context.reference.module = QUORVEL_TEST_RATES_MODULE;
        open();
        test::activate(*window);
    }
    RateEditor& editor() { return *window; }
    // A file of the bank's folder; its path.
    std::filesystem::path bankFile(std::string_view bytes,
                                   std::string_view name = "eurofxref-daily.xml") const {
        files.write(bytes, name);
        return files.path() / name;
    }
    // The next file the chooser gives.
    void choose(const std::filesystem::path& path) { t.chooser.answers.push_back(path); }
    void importWithCtrlO() { test::type(editor(), Qt::Key_O, Qt::ControlModifier); }

    test::TempFolder files;
};

QString text(RateEditor& editor, int row) {
    return test::child<QLabel>(editor, currencyAt(row).valueLabel)->text();
}

std::array<QString, RateCount> texts(RateEditor& editor) {
    std::array<QString, RateCount> all;
    for (int row = 1; row <= RateCount; ++row)
        all[static_cast<std::size_t>(row - 1)] = text(editor, row);
    return all;
}

QColor colour(RateEditor& editor, int row) {
    return test::child<QLabel>(editor, currencyAt(row).valueLabel)
        ->palette()
        .color(QPalette::WindowText);
}

// Every row of the editor shows the shipped rate but the eight floating ones, which show the
// bank's day.
void expectTheBanksDay(RateEditor& editor) {
    const std::string shipped = test::defaultRatesFile();
    const std::string banks = ratesFileOfTheBanksDay();
    std::size_t at = 0;
    for (int row = 1; row <= RateCount; ++row) {
        const std::size_t end = banks.find("\r\n", at);
        EXPECT_EQ(text(editor, row), QString::fromStdString(banks.substr(at, end - at)))
            << currencyAt(row).code;
        at = end + 2;
    }
    EXPECT_NE(shipped, banks);
}

// What the next popup menu showed: whether one opened within a moment, its name and its entries
// with whether each could be chosen. The entry of `letter` is chosen in it; Escape closes it when
// there is none. Looked for every 10 ms, as a popup opens only once the keys that open it have
// gone through Qt, which may run the posted events meanwhile.
struct Popup {
    bool answered = false;  // opened and answered, or given up on
    bool opened = false;
    QString name;
    std::vector<std::pair<QString, bool>> entries;
};
std::shared_ptr<Popup> answerNextPopup(char letter = 0) {
    auto seen = std::make_shared<Popup>();
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [seen, letter, timer, tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && ++*tries < 30) return;
        timer->stop();
        timer->deleteLater();
        seen->answered = true;
        if (!menu) return;
        seen->opened = true;
        seen->name = menu->objectName();
        for (QAction* entry : menu->actions())
            seen->entries.emplace_back(entry->text(), entry->isEnabled());
        if (letter)
            QTest::keyClick(menu, letter);
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    timer->start(10);
    return seen;
}
// Waits until the popup armed has been answered or given up on.
const Popup& settled(const std::shared_ptr<Popup>& popup) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->answered; }, 3000));
    return *popup;
}

// The editor's ground: a point of the window that no control covers.
QPoint ground(RateEditor& editor) {
    const QPoint point(4, 150);
    EXPECT_EQ(editor.childAt(point), nullptr);
    return point;
}

void rightClick(QWidget& widget, QPoint at) {
    // Through the window system, which turns the right button into a context menu.
    QWindow* handle = widget.window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    QTest::mouseClick(handle, Qt::RightButton, {}, widget.mapTo(widget.window(), at));
}

// Drags `file` over the editor and drops it there, as the desktop's file manager does; whether
// the editor took the drag.
bool dropOn(RateEditor& editor, const std::filesystem::path& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint at(200, 200);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&editor, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&editor, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// The menu's entries, both offered.
std::vector<std::pair<QString, bool>> menuEntries() {
    return {{RateEditor::ImportEntry, true}, {RateEditor::DownloadEntry, true}};
}

TEST(RateEditorImport, TheRightButtonTheMenuKeyAndShiftF10OpenTheMenu) {
    struct Case {
        const char* how;
        std::function<void(RateEditor&)> open;
    } cases[] = {
        {"the right button on the ground",
         [](RateEditor& editor) { rightClick(editor, ground(editor)); }},
        {"the right button on a caption",
         [](RateEditor& editor) {
             QWidget* caption = test::child(editor, "Label5");
             rightClick(*caption, caption->rect().center());
         }},
        {"the right button on a key",
         [](RateEditor& editor) {
             QWidget* key = test::child(editor, "Number(5)");
             rightClick(*key, key->rect().center());
         }},
        {"the Menu key", [](RateEditor& editor) { test::type(editor, Qt::Key_Menu); }},
        {"Shift+F10",
         [](RateEditor& editor) { test::type(editor, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Editor open;
        const std::array<QString, RateCount> before = texts(open.editor());
        const auto popup = answerNextPopup();
        c.open(open.editor());
        EXPECT_TRUE(settled(popup).opened);
        EXPECT_EQ(popup->name, QStringLiteral("mnuCours"));
        EXPECT_EQ(popup->entries, menuEntries());
        // Closed without a choice: nothing happened.
        EXPECT_EQ(texts(open.editor()), before);
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
        EXPECT_TRUE(open.t.chooser.parents.empty());
        EXPECT_EQ(open.editor().state().RatesModified, 0);
    }
}

TEST(RateEditorImport, ARateFigureKeepsItsOwnMenuAndOtherKeysOpenNone) {
    Editor open;
    RateEditor& editor = open.editor();
    QWidget* figure = test::child(editor, "lblUSD");
    auto popup = answerNextPopup();
    rightClick(*figure, figure->rect().center());
    EXPECT_TRUE(settled(popup).opened);
    EXPECT_EQ(popup->entries,
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("Copier"), true}}));

    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ControlModifier)},
          std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        SCOPED_TRACE(QKeySequence(modifiers | key).toString().toStdString());
        popup = answerNextPopup();
        test::type(editor, key, modifiers);
        EXPECT_FALSE(settled(popup).opened);
    }
    // The X11 platform sends a context menu of the keyboard ahead of the Menu key itself, which
    // opens the menu: that one opens nothing.
    popup = answerNextPopup();
    QWidget* quitter = test::child(editor, "cmdQuitter");
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                   quitter->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(quitter, &fromKeyboard);
    EXPECT_FALSE(settled(popup).opened);
    // The letter of an entry outside the menu is no key of the editor's.
    test::type(editor, Qt::Key_I);
    EXPECT_TRUE(open.t.chooser.parents.empty());
}

// Ctrl+O, the menu's import entry and a dropped file import alike: the eight floating rows take
// the bank's day, the eleven others keep their rates, and nothing is written until a save.
TEST(RateEditorImport, CtrlOTheMenuAndADropFillTheEightRowsAlike) {
    struct Case {
        const char* how;
        bool asksTheChooser;
        std::function<void(Editor&, const std::filesystem::path&)> import;
    } cases[] = {
        {"Ctrl+O", true,
         [](Editor& open, const std::filesystem::path& file) {
             open.choose(file);
             open.importWithCtrlO();
         }},
        {"the menu's entry by its letter", true,
         [](Editor& open, const std::filesystem::path& file) {
             open.choose(file);
             const auto popup = answerNextPopup('i');
             test::type(open.editor(), Qt::Key_Menu);
             EXPECT_TRUE(settled(popup).opened);
         }},
        {"a dropped file", false,
         [](Editor& open, const std::filesystem::path& file) {
             EXPECT_TRUE(dropOn(open.editor(), file));
         }},
    };
    for (const Case& c : cases) {
        for (const auto& [name, bytes] :
             {std::pair{"eurofxref-daily.xml", test::dailyXml()},
              std::pair{"eurofxref.csv", test::dailyCsv()},
              std::pair{"eurofxref.zip", test::zipOf({{"eurofxref.csv", test::dailyCsv()}})}}) {
            SCOPED_TRACE(std::string(c.how) + ", " + name);
            Editor open;
            c.import(open, open.bankFile(bytes, name));
            if (c.asksTheChooser) {
                ASSERT_EQ(open.t.chooser.parents.size(), 1u);
                EXPECT_EQ(open.t.chooser.parents[0], &open.editor());
            }
            expectTheBanksDay(open.editor());
            EXPECT_EQ(open.t.dialogs.boxes,
                      (std::vector<RecordedBox>{{RecordedBox::Message, FilledMessage, Title}}));
            EXPECT_EQ(open.editor().state().RatesModified, 1);
            EXPECT_EQ(open.t.folder.read(), test::defaultRatesFile());
        }
    }
}

TEST(RateEditorImport, ImportedRatesAreSavedAndQuitterAsksFirst) {
    {
        Editor open;
        open.choose(open.bankFile(test::dailyXml()));
        open.importWithCtrlO();
        test::click(open.editor(), "cmdEnregistrer");
        EXPECT_EQ(open.t.folder.read(), ratesFileOfTheBanksDay());
        EXPECT_EQ(open.editor().state().RatesModified, 0);
        // Saved: the editor leaves without a question.
        test::click(open.editor(), "cmdQuitter");
        EXPECT_EQ(open.t.dialogs.boxes.size(), 1u);
        EXPECT_TRUE(open.closed());
    }
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Oui" : "Non");
        Editor open;
        open.choose(open.bankFile(test::dailyXml()));
        open.importWithCtrlO();
        open.t.dialogs.answers = {answer};
        test::click(open.editor(), "cmdQuitter");
        ASSERT_EQ(open.t.dialogs.boxes.size(), 2u);
        EXPECT_EQ(open.t.dialogs.boxes[1].kind, RecordedBox::Question);
        EXPECT_EQ(open.t.dialogs.boxes[1].text, RateEditor::QuitQuestion.toStdString());
        EXPECT_EQ(open.t.folder.read(),
                  answer == Answer::Yes ? ratesFileOfTheBanksDay() : test::defaultRatesFile());
        EXPECT_TRUE(open.closed());
    }
}

// The save keeps the imported rows over what another program wrote meanwhile, as it keeps keyed
// rows, and every other row takes the file's value.
TEST(RateEditorImport, ASaveKeepsTheImportedRowsOverAnotherProgramsChange) {
    Editor open;
    open.choose(open.bankFile(test::dailyXml()));
    open.importWithCtrlO();
    open.t.folder.write(test::ratesFileWith({{FFR, "7"}, {USD, "9.99"}, {JPY, "8.88"}}));
    test::click(open.editor(), "cmdEnregistrer");
    std::string expected = ratesFileOfTheBanksDay();
    expected.replace(0, expected.find("\r\n"), "7");
    EXPECT_EQ(open.t.folder.read(), expected);
    EXPECT_EQ(text(open.editor(), FFR), QStringLiteral("7"));
    EXPECT_EQ(text(open.editor(), USD), QStringLiteral("1.1617"));
}

// After an import the row chosen stays chosen and red, and the next digit begins a new entry
// in it, as after a click on its option button.
TEST(RateEditorImport, TheSelectionStaysAndTheNextDigitBeginsANewEntry) {
    Editor open;
    RateEditor& editor = open.editor();
    test::click(editor, "Option2");
    test::type(editor, Qt::Key_5);
    test::type(editor, Qt::Key_Comma);
    open.choose(open.bankFile(test::dailyXml()));
    open.importWithCtrlO();
    EXPECT_EQ(text(editor, USD), QStringLiteral("1.1617"));
    EXPECT_TRUE(test::child<QRadioButton>(editor, "Option2")->isChecked());
    EXPECT_EQ(colour(editor, USD), QColor(255, 0, 0));
    EXPECT_EQ(colour(editor, JPY), QColor(0, 0, 0));
    EXPECT_EQ(test::child<QLabel>(editor, "Readout")->text(), QStringLiteral("0,"));
    test::type(editor, Qt::Key_7);
    EXPECT_EQ(text(editor, USD), QStringLiteral("7."));
    EXPECT_EQ(text(editor, JPY), QStringLiteral("1.8524"));
}

std::string crcFlipped() {
    std::string zip = test::zipOf({{"eurofxref.csv", test::dailyCsv()}});
    test::flipFirstCrc(zip);
    return zip;
}

// A refused file is said why, and the editor stays exactly as it was: rows, selection, colours,
// mark and the entry being keyed, which the next digit goes on with.
TEST(RateEditorImport, ARefusedFileSaysWhyAndChangesNothing) {
    struct Case {
        const char* what;
        std::string bytes;  // the file's; none: `path` is given as it is
        std::string name;
        std::string said;  // in the message
    } cases[] = {
        {"an HTML page", "<!DOCTYPE html><html><body>Un instant...</body></html>", "daily.xml",
         "n'est pas un fichier de cours de la BCE"},
        {"an empty file", "", "eurofxref.csv", "vide"},
        {"a text", "Bonjour\n", "notes.txt", "n'est pas un fichier de cours de la BCE"},
        {"a day without JPY", test::dailyXml(test::BankDay, {{"JPY", ""}}), "eurofxref-daily.xml",
         "huit devises"},
        {"a day after tomorrow", test::dailyXml("2027-01-06"), "eurofxref-daily.xml", "demain"},
        {"a damaged zip", std::string("PK\x03\x04", 4) + "pas une archive", "eurofxref.zip", "zip"},
        {"a zip whose CRC is wrong", crcFlipped(), "eurofxref.zip", "CRC"},
        {"a missing file", {}, "absent.xml", "introuvable"},
        {"a folder", {}, ".", "fichier ordinaire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor open;
        RateEditor& editor = open.editor();
        test::click(editor, "Option13");
        test::type(editor, Qt::Key_4);
        test::type(editor, Qt::Key_Comma);
        const std::array<QString, RateCount> before = texts(editor);
        const int modified = editor.state().RatesModified;
        const std::filesystem::path path =
            c.what == std::string("a missing file") || c.what == std::string("a folder")
                ? open.files.path() / c.name
                : open.bankFile(c.bytes, c.name);
        open.choose(path);
        open.importWithCtrlO();
        ASSERT_EQ(open.t.dialogs.boxes.size(), 1u);
        const RecordedBox& box = open.t.dialogs.boxes[0];
        EXPECT_EQ(box.kind, RecordedBox::Message);
        EXPECT_EQ(box.title, Title);
        EXPECT_NE(box.text.find(c.said), std::string::npos) << box.text;
        EXPECT_EQ(texts(editor), before);
        EXPECT_EQ(editor.state().RatesModified, modified);
        EXPECT_EQ(editor.state().selectedRow(), 13);
        EXPECT_EQ(colour(editor, CHF), QColor(255, 0, 0));
        test::type(editor, Qt::Key_5);
        EXPECT_EQ(text(editor, CHF), QStringLiteral("4.5"));
        EXPECT_EQ(open.t.folder.read(), test::defaultRatesFile());
    }
}

TEST(RateEditorImport, AChooserClosedWithoutAFileChangesNothing) {
    Editor open;
    const std::array<QString, RateCount> before = texts(open.editor());
    open.importWithCtrlO();
    EXPECT_EQ(open.t.chooser.parents.size(), 1u);
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
    EXPECT_EQ(texts(open.editor()), before);
    EXPECT_EQ(open.editor().state().RatesModified, 0);
}

// Drags that bring no single local file are not taken.
TEST(RateEditorImport, OnlyOneLocalFileIsTakenFromADrag) {
    Editor open;
    const std::filesystem::path file = open.bankFile(test::dailyXml());
    const QUrl local = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    const QList<QUrl> twoFiles{local, local};
    struct Case {
        const char* what;
        std::function<void(QMimeData&)> fill;
    } cases[] = {
        {"two files", [&](QMimeData& data) { data.setUrls(twoFiles); }},
        {"a web address",
         [](QMimeData& data) {
             data.setUrls({QUrl(QStringLiteral("https://127.0.0.1/eurofxref-daily.xml"))});
         }},
        {"a text", [&](QMimeData& data) { data.setText(local.toLocalFile()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        c.fill(data);
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        enter.setAccepted(false);
        QApplication::sendEvent(&open.editor(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&open.editor(), &drop);
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
        EXPECT_EQ(open.editor().state().RatesModified, 0);
    }
}

// The menu, Ctrl+O and a drop follow the command rule: nothing behind the print sheet, nothing
// while another command of the editor has a box open.
TEST(RateEditorImport, NoImportBehindTheSheetOrInsideAnotherCommand) {
    {
        Editor open;
        RateEditor& editor = open.editor();
        test::click(editor, "cmdImprimer");
        ASSERT_FALSE(editor.isVisible());
        open.choose(open.bankFile(test::dailyXml()));
        const auto popup = answerNextPopup();
        QTest::keyClick(&editor, Qt::Key_Menu);
        QTest::keyClick(&editor, Qt::Key_O, Qt::ControlModifier);
        QContextMenuEvent late(QContextMenuEvent::Mouse, ground(editor),
                               editor.mapToGlobal(ground(editor)));
        QApplication::sendEvent(&editor, &late);
        dropOn(editor, open.bankFile(test::dailyXml()));
        EXPECT_FALSE(settled(popup).opened);
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
        EXPECT_TRUE(open.t.chooser.parents.empty());
    }
    test::TempFolder folder;
    folder.write(test::defaultRatesFile());
    test::NestingDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    test::FakeFileChooser chooser;
    AppContext context(dialogs, screen, printer, ",", folder.path());
    context.reference.chooser = &chooser;
    context.reference.module = QUORVEL_TEST_RATES_MODULE;
    context.reference.today = [] { return test::TestToday; };
    test::RecordingNavigator navigator;
    RateEditor editor(context, navigator);
    editor.show();
    test::activate(editor);
    folder.write(test::dailyXml(), "daily.xml");
    const std::filesystem::path file = folder.path() / "daily.xml";
    std::shared_ptr<Popup> popup;
    // While the import's own message is up, the menu, Ctrl+O and a drop do nothing.
    dialogs.whileOpen = [&] {
        popup = answerNextPopup();
        test::type(editor, Qt::Key_Menu);
        settled(popup);
        chooser.answers.push_back(file);
        test::type(editor, Qt::Key_O, Qt::ControlModifier);
        dropOn(editor, file);
    };
    chooser.answers.push_back(file);
    test::type(editor, Qt::Key_O, Qt::ControlModifier);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->opened);
    EXPECT_EQ(chooser.parents.size(), 1u);
    EXPECT_EQ(dialogs.recorded.boxes.size(), 1u);
}

// Qt's own file dialog, as the program shows it where the desktop has none of its own: the bank's
// files offered first, every file too; a file typed in and confirmed is imported, Escape imports
// nothing.
TEST(RateEditorImport, QtsFileDialogImportsTheFileTypedIn) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "Return" : "Escape");
        Editor open;
        QtFileChooser chooser;
        open.t.context.reference.chooser = &chooser;
        const std::filesystem::path file = open.bankFile(test::dailyXml());
        QStringList filters;
        bool found = false;
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            found = true;
            filters = dialog->nameFilters();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name || !confirm) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            // Typed key by key, the name would open the completer's popup, which takes Return.
            name->setText(QString::fromStdString(file.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // Looked for every 10 ms until it shows; given up on with the test.
        timer->start(10);
        QTimer::singleShot(10000, timer, [timer] { timer->deleteLater(); });
        open.importWithCtrlO();
        ASSERT_TRUE(found);
        EXPECT_EQ(filters,
                  (QStringList{QtFileChooser::RatesFilter, QtFileChooser::AllFilesFilter}));
        if (confirm) {
            expectTheBanksDay(open.editor());
            EXPECT_EQ(open.t.dialogs.boxes.size(), 1u);
        } else {
            EXPECT_EQ(text(open.editor(), USD), QStringLiteral("1.1789"));
            EXPECT_TRUE(open.t.dialogs.boxes.empty());
        }
    }
}

// A server's answer: the head announcing the whole of `body`, half of the body, then the
// connection closed.
test::LoopbackServer::Answer cutShort(QByteArray body) {
    return [body](QTcpSocket& socket, const QByteArray&) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body.left(body.size() / 2));
        socket.disconnectFromHost();
    };
}

std::string addressOf(const test::LoopbackServer& server) {
    return server.url(QStringLiteral("/stats/eurofxref/eurofxref-daily.xml"))
        .toString()
        .toStdString();
}

std::size_t requests(const test::LoopbackServer& server) {
    return static_cast<std::size_t>(server.paths().size());
}

// Waits for the download to end, the window going on meanwhile.
bool downloadEnds(RateEditor& editor) {
    return QTest::qWaitFor([&] { return !editor.downloading(); }, 15000);
}

void downloadFromTheMenu(RateEditor& editor) {
    const auto popup = answerNextPopup('t');
    test::type(editor, Qt::Key_Menu);
    EXPECT_TRUE(settled(popup).opened);
}

TEST(RateEditorDownload, ADownloadFillsTheRowsOrSaysWhyAndChangesNothing) {
    const QByteArray daily = QByteArray::fromStdString(test::dailyXml());
    struct Case {
        const char* what;
        test::LoopbackServer::Answer answer;
        std::string said;  // in the message; none: the rows are filled
    } cases[] = {
        {"the daily file", test::respond(200, daily, {"Content-Type: text/xml"}), {}},
        {"404",
         test::respond(404, "<html><body>Not found</body></html>", {"Content-Type: text/html"}),
         "HTTP 404"},
        {"an HTML page",
         test::respond(200, "<!DOCTYPE html><html><head><title>Un instant</title></head></html>",
                       {"Content-Type: text/html"}),
         "n'est pas un fichier de cours de la BCE"},
        {"a server slower than the limit", test::silence(), "n'a pas abouti"},
        {"a connection closed mid-body", cutShort(daily), "coupée avant la fin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LoopbackServer server(c.answer);
        Editor open;
        RateEditor& editor = open.editor();
        open.t.context.reference.address = addressOf(server);
        open.t.context.reference.timeoutMs = 600;
        test::click(editor, "Option19");
        test::type(editor, Qt::Key_2);
        const std::array<QString, RateCount> before = texts(editor);
        downloadFromTheMenu(editor);
        ASSERT_TRUE(downloadEnds(editor));
        EXPECT_EQ(requests(server), 1u);
        ASSERT_EQ(open.t.dialogs.boxes.size(), 1u);
        const RecordedBox& box = open.t.dialogs.boxes[0];
        EXPECT_EQ(box.title, Title);
        if (c.said.empty()) {
            expectTheBanksDay(editor);
            EXPECT_EQ(box.text, FilledMessage);
        } else {
            EXPECT_NE(box.text.find(c.said), std::string::npos) << box.text;
            EXPECT_EQ(texts(editor), before);
            // The entry goes on.
            test::type(editor, Qt::Key_3);
            EXPECT_EQ(text(editor, JPY), QStringLiteral("23."));
        }
        EXPECT_EQ(editor.state().RatesModified, 1);
        EXPECT_EQ(open.t.folder.read(), test::defaultRatesFile());
    }
}

// A download that lasts shows its box after half a second while the editor goes on answering;
// the menu offers no second download meanwhile; Annuler ends it without a word.
TEST(RateEditorDownload, ALongDownloadShowsItsBoxAndAnnulerEndsItSilently) {
    test::LoopbackServer server(test::silence());
    Editor open;
    RateEditor& editor = open.editor();
    open.t.context.reference.address = addressOf(server);
    downloadFromTheMenu(editor);
    ASSERT_TRUE(editor.downloading());
    QPointer<WaitBox> box;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            box = editor.findChild<WaitBox*>(QStringLiteral("frmAttente"));
            return box && box->isVisible();
        },
        5000));
    EXPECT_EQ(box->windowTitle(), QString::fromStdString(Title));
    EXPECT_EQ(test::child<QLabel>(*box, "Label1")->text(), RateEditor::DownloadText);
    EXPECT_EQ(editor.cursor().shape(), Qt::BusyCursor);

    // The editor goes on: a row is keyed.
    test::click(editor, "Option2");
    test::type(editor, Qt::Key_8);
    EXPECT_EQ(text(editor, USD), QStringLiteral("8."));
    // One download at a time: the menu's entry is off, and asked again nothing starts.
    const auto popup = answerNextPopup();
    test::type(editor, Qt::Key_Menu);
    EXPECT_EQ(settled(popup).entries,
              (std::vector<std::pair<QString, bool>>{{RateEditor::ImportEntry, true},
                                                     {RateEditor::DownloadEntry, false}}));
    editor.onDownloadEntry();
    QTest::qWait(100);
    EXPECT_EQ(requests(server), 1u);

    test::click(*box, "cmdAnnuler");
    EXPECT_FALSE(editor.downloading());
    test::processDeferredDeletes();
    EXPECT_TRUE(box.isNull());
    EXPECT_NE(editor.cursor().shape(), Qt::BusyCursor);
    QTest::qWait(200);
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
    EXPECT_EQ(text(editor, USD), QStringLiteral("8."));
    // Another can start.
    downloadFromTheMenu(editor);
    EXPECT_TRUE(editor.downloading());
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests(server) == 2; }, 5000));
}

// Quitter, Imprimer (the editor gives way to the sheet) and Escape in the box end a download
// under way without a word: the time limit, short here, never comes to say anything.
TEST(RateEditorDownload, QuitterImprimerAndEscapeEndADownloadSilently) {
    struct Case {
        const char* how;
        std::function<void(Editor&)> end;
        bool editorStays;
    } cases[] = {
        {"Quitter", [](Editor& open) { test::click(open.editor(), "cmdQuitter"); }, false},
        {"Quitter, the question dismissed",
         [](Editor& open) {
             test::click(open.editor(), "Option2");
             test::type(open.editor(), Qt::Key_4);
             open.t.dialogs.answers = {Answer::Dismissed};
             test::click(open.editor(), "cmdQuitter");
             open.t.dialogs.boxes.clear();
         },
         true},
        {"Imprimer", [](Editor& open) { test::click(open.editor(), "cmdImprimer"); }, true},
        {"Escape in the box",
         [](Editor& open) {
             WaitBox* box = nullptr;
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return (box = open.editor().findChild<WaitBox*>()) && box->isVisible(); },
                 5000));
             test::activate(*box);
             test::type(*box, Qt::Key_Escape);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        test::LoopbackServer server(test::silence());
        Editor open;
        open.t.context.reference.address = addressOf(server);
        // Past the box's half second, short enough to be waited for.
        open.t.context.reference.timeoutMs = 1200;
        downloadFromTheMenu(open.editor());
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests(server) == 1; }, 5000));
        c.end(open);
        EXPECT_EQ(open.closed(), !c.editorStays);
        if (c.editorStays) {
            EXPECT_FALSE(open.editor().downloading());
        }
        QTest::qWait(1500);
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
    }
}

// A download that ends while a box of another command is up (a failed save's report) waits for
// it: its rates and message come once the box has closed, never inside it.
TEST(RateEditorDownload, ADownloadEndingUnderAnotherCommandsBoxWaitsForIt) {
    test::LoopbackServer server(test::respond(200, QByteArray::fromStdString(test::dailyXml()),
                                              {"Content-Type: text/xml"}));
    test::TempFolder folder;
    test::NestingDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    AppContext context(dialogs, screen, printer, ",", folder.path());
    context.reference.module = QUORVEL_TEST_RATES_MODULE;
    context.reference.address = addressOf(server);
    context.reference.today = [] { return test::TestToday; };
    // A folder in the place of the rates file: the save fails and reports it.
    std::filesystem::create_directory(folder.path() / "Change.txt");
    test::RecordingNavigator navigator;
    RateEditor editor(context, navigator);
    editor.show();
    test::activate(editor);
    dialogs.recorded.boxes.clear();
    std::size_t boxesInside = 0;
    QString usdInside;
    dialogs.whileOpen = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.downloading(); }, 10000));
        QTest::qWait(300);
        boxesInside = dialogs.recorded.boxes.size();
        usdInside = text(editor, USD);
    };
    downloadFromTheMenu(editor);
    test::click(editor, "cmdEnregistrer");
    EXPECT_EQ(boxesInside, 1u);
    EXPECT_EQ(usdInside, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.recorded.boxes.size() == 2; }, 5000));
    EXPECT_EQ(dialogs.recorded.boxes[0].kind, RecordedBox::Error);
    EXPECT_EQ(dialogs.recorded.boxes[1], (RecordedBox{RecordedBox::Message, FilledMessage, Title}));
    EXPECT_EQ(text(editor, USD), QStringLiteral("1.1617"));
}

// Without an address the editor says so and reaches nothing.
TEST(RateEditorDownload, NoAddressNoDownload) {
    Editor open;
    downloadFromTheMenu(open.editor());
    EXPECT_FALSE(open.editor().downloading());
    ASSERT_EQ(open.t.dialogs.boxes.size(), 1u);
    EXPECT_EQ(open.t.dialogs.boxes[0].title, Title);
}

}  // namespace
}  // namespace quorvel
