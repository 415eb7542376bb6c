// The Qt side of ui/: twips, fixed windows, centring, flags, the message-box texts and the
// button bevels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "currency/CurrencyTable.h"
#include "support/FakeServices.h"
#include "support/WindowTesting.h"
#include "ui/Flags.h"
#include "ui/SpeedUps.h"
#include "ui/Twips.h"
#include "ui/WindowFrame.h"

namespace quorvel {
namespace {

TEST(Twips, FifteenTwipsAPixelRoundedToTheNearest) {
    struct Case {
        int twips;
        int pixels;
    } cases[] = {{0, 0},      {15, 1},    {7, 0},    {8, 1},    {4590, 306}, {2100, 140},
                 {6765, 451}, {1355, 90}, {-90, -6}, {-60, -4}, {480, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(px(c.twips), c.pixels);
    }
}

TEST(WindowFrame, FixedClientSizeAndNoTitleBarButtons) {
    QWidget window;
    setupFixedWindow(window, QStringLiteral("frmTest"), QStringLiteral("Essai"), 6765, 6900);
    EXPECT_EQ(window.objectName(), QStringLiteral("frmTest"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Essai"));
    EXPECT_EQ(window.minimumSize(), QSize(451, 460));
    EXPECT_EQ(window.maximumSize(), QSize(451, 460));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
        EXPECT_FALSE(flags.testFlag(button)) << button;
    }

    QWidget untitled;
    setupFixedWindow(untitled, QStringLiteral("frmSommaire"), QString(), 4590, 2100,
                     TitleBar::None);
    EXPECT_FALSE(untitled.windowFlags().testFlag(Qt::WindowTitleHint));
    // The program's own icon, in the sizes of title bars and task bars: a window without one
    // would take the application's, a single pixel that only menus and tooltips carry.
    for (const QWidget* shown : {&window, &untitled})
        EXPECT_TRUE(shown->windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST(WindowFrame, CentresTheOuterSizeOnTheScreen) {
    struct Case {
        QSize outer, screen;
        QPoint expected;
    } cases[] = {
        {{306, 140}, {1024, 768}, {359, 314}},
        {{451, 460}, {1920, 1080}, {734, 310}},
        {{451, 460}, {400, 300}, {-25, -80}},  // larger than the screen: centred all the same
        {{307, 141}, {1024, 768}, {358, 313}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredPosition(c.outer, c.screen), c.expected);
    }

    test::FakeScreen screen;
    screen.screenSize = QSize(800, 600);
    QWidget window;
    setupFixedWindow(window, QStringLiteral("frmTest"), QString(), 4590, 2100);
    centreOnScreen(window, screen);
    EXPECT_EQ(window.pos(), QPoint((800 - 306) / 2, (600 - 140) / 2));
}

// The pictures are embedded at 1x and 2x: a screen above 1x gets the 2x one. The Flags tests also
// run under QT_SCALE_FACTOR (tests/ui/CMakeLists.txt), so the ratio is read from there.
int pictureRatio() {
    const double factor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                              ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                              : 1.0;
    return factor <= 1.0 ? 1 : 2;
}

// A pixel of a picture by its device-independent position.
QColor colourAt(const QImage& image, int x, int y) {
    const int ratio = static_cast<int>(image.devicePixelRatio());
    return image.pixelColor(x * ratio, y * ratio);
}

bool isWhite(const QColor& c) {
    return c.alpha() == 255 && c.red() > 230 && c.green() > 230 && c.blue() > 230;
}
bool isYellow(const QColor& c) { return c.red() > 200 && c.green() > 150 && c.blue() < 100; }

TEST(Flags, EveryCurrencyHasItsFlagAtSevenEighthsOfItsSquareWithAClearGapAround) {
    const int ratio = pictureRatio();
    const int side = 32 * ratio;
    // At 1x the 4:3 flag covers 28 x 21 pixels from (2, 5.5); at 2x 56 x 42 from (4, 11).
    const QRect page(2 * ratio, ratio == 1 ? 5 : 11, 28 * ratio, ratio == 1 ? 22 : 42);
    for (const CurrencyInfo& currency : CurrencyTable) {
        SCOPED_TRACE(std::string(currency.code));
        const QPixmap& pixmap = flagPixmap(currency.flag);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));
        EXPECT_EQ(pixmap.size(), QSize(side, side));
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        // The pixels more than a quarter covered span the page exactly (antialiased edges and
        // drawings that stop a fraction of a pixel short of an edge stay inside that), and
        // nothing of the flag spills into the gap around it.
        const QImage image = pixmap.toImage();
        QRect drawn;
        int spilled = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                if (alpha > 64) drawn |= QRect(x, y, 1, 1);
                if (alpha != 0 && !page.contains(x, y)) ++spilled;
            }
        EXPECT_EQ(drawn, page);
        EXPECT_EQ(spilled, 0);
    }
    // Loaded once: the same picture is served again.
    EXPECT_EQ(&flagPixmap("fr"), &flagPixmap("fr"));
    EXPECT_EQ(flagPixmap("fr").cacheKey(), flagPixmap("fr").cacheKey());
}

// At 1x a flag's pixmap holds the embedded pixels themselves: a picture whose pixels the resource
// system left off a pixel's boundary is copied, and then held twice, in the program's pages and
// in its heap.
TEST(Flags, EachPictureAt1xIsReadInPlace) {
    if (pictureRatio() != 1 || !speedUpOn(SpeedUp::Flags)) GTEST_SKIP() << "the PNG pictures";
    std::vector<std::string> codes{"emblem"};
    for (const CurrencyInfo& currency : CurrencyTable) codes.emplace_back(currency.flag);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const QResource resource(
            QStringLiteral(":/flags/%1.argb").arg(QString::fromStdString(code)));
        ASSERT_TRUE(resource.isValid());
        const QPixmap& pixmap = code == "emblem" ? emblemPixmap() : flagPixmap(code);
        const QImage image = pixmap.toImage();
        EXPECT_EQ(image.constBits(), resource.data());
    }
}

TEST(Flags, EachCodeGetsItsOwnFlag) {
    struct Case {
        const char* iso;
        QPoint at;  // device-independent
        bool (*colour)(const QColor&);
    } cases[] = {
        {"fr", {5, 16}, [](const QColor& c) { return c.blue() > 100 && c.red() < 100; }},
        {"fr", {16, 16}, isWhite},
        {"fr", {27, 16}, [](const QColor& c) { return c.red() > 200 && c.blue() < 100; }},
        {"de", {16, 8}, [](const QColor& c) { return c.alpha() == 255 && c.lightness() < 40; }},
        {"de", {16, 24}, isYellow},
        {"jp", {16, 16}, [](const QColor& c) { return c.red() > 150 && c.green() < 60; }},
        {"jp", {4, 8}, isWhite},
        {"eu", {16, 16}, [](const QColor& c) { return c.blue() > 120 && c.red() < 40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.iso) + " at " + std::to_string(c.at.x()) + "," +
                     std::to_string(c.at.y()));
        const QColor colour = colourAt(flagPixmap(c.iso).toImage(), c.at.x(), c.at.y());
        EXPECT_TRUE(c.colour(colour)) << colour.name(QColor::HexArgb).toStdString();
    }
    // A code without a flag keeps its place with an empty square.
    const QPixmap& none = flagPixmap("zz");
    EXPECT_EQ(none.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(qAlpha(none.toImage().pixel(none.width() / 2, none.height() / 2)), 0);
}

TEST(Flags, TheEmblemIsYellowStarsOnWhiteFillingItsSquare) {
    const int ratio = pictureRatio();
    const QPixmap& emblem = emblemPixmap();
    ASSERT_FALSE(emblem.isNull());
    EXPECT_EQ(emblem.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(emblem.size(), QSize(32, 32) * ratio);
    EXPECT_EQ(&emblemPixmap(), &emblem);
    const QImage image = emblem.toImage();
    // The drawing's field stops a fraction of a pixel short of its top and left edges.
    for (const QPoint at : {QPoint(16, 16), QPoint(1, 1), QPoint(31, 31)}) {
        SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
        EXPECT_TRUE(isWhite(colourAt(image, at.x(), at.y())));
    }
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isYellow(image.pixelColor(x, y))) ++yellow;
    EXPECT_GT(yellow, 0);
}

TEST(Flags, TheIconHoldsTheEuropeanFlagAtTheSizesOfTitleAndTaskBars) {
    const QIcon icon = appIcon();
    const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    EXPECT_EQ(icon.availableSizes(), sizes);
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        const QImage image = icon.pixmap(size, 1.0).toImage();
        ASSERT_EQ(image.size(), size);
        // The whole 4:3 flag, centred: blue in the middle, clear above and below.
        const QColor middle = image.pixelColor(size.width() / 2, size.height() / 2);
        EXPECT_TRUE(middle.blue() > 120 && middle.red() < 40) << middle.name().toStdString();
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() - 1)), 0);
    }
}

}  // namespace
}  // namespace quorvel

#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <numeric>

#include "ui/QtDialogs.h"

namespace quorvel {
namespace {

// The program's style copies a bevel it has drawn in the same paint for a button of the same look;
// every bevel must still be Fusion's own, in its place, whatever came before it in that paint.
TEST(Bevels, EveryButtonShowsFusionsOwnBevelWhenTheyShareOnePaint) {
    QPalette other = QApplication::palette();
    other.setColor(QPalette::Button, QColor(0x40, 0x60, 0x90));
    struct Case {
        const char* what;
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        QSize size;
        bool otherPalette;
    };
    const QStyle::State shown = QStyle::State_Enabled | QStyle::State_Raised;
    const std::vector<Case> cases{
        {"a key", shown, {}, {29, 29}, false},
        {"the same key again", shown, {}, {29, 29}, false},
        {"a key held down", QStyle::State_Enabled | QStyle::State_Sunken, {}, {29, 29}, false},
        {"a focused key",
         shown | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange,
         {},
         {29, 29},
         false},
        {"a key under the mouse", shown | QStyle::State_MouseOver, {}, {29, 29}, false},
        {"a disabled key", QStyle::State_Raised, {}, {29, 29}, false},
        {"the default button", shown, QStyleOptionButton::DefaultButton, {29, 29}, false},
        {"another palette", shown, {}, {29, 29}, true},
        {"a wider button", shown, {}, {81, 25}, false},
        {"the wider button again", shown, {}, {81, 25}, false},
        {"a large button", shown, {}, {304, 73}, false},
        {"a flat button held down",
         QStyle::State_Enabled | QStyle::State_Sunken,
         QStyleOptionButton::Flat,
         {29, 29},
         false},
        {"the first key once more", shown, {}, {29, 29}, false},
    };

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    const auto paintAll = [&](const QStyle& style) {
        QImage sheet(420, 40 * static_cast<int>(cases.size()), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        int top = 3;
        for (const Case& c : cases) {
            QStyleOptionButton option;
            option.state = c.state;
            option.features = c.features;
            option.palette = c.otherPalette ? other : QApplication::palette();
            option.rect = QRect(QPoint(5 + top % 7, top), c.size);
            style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
            top += 40;
        }
        return sheet;
    };

    // One paint: no turn of the event loop between the buttons.
    const QImage drawn = paintAll(*QApplication::style());
    const QImage expected = paintAll(*fusion);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const QRect band(0, 40 * static_cast<int>(k), drawn.width(), 40);
        EXPECT_EQ(drawn.copy(band), expected.copy(band)) << cases[k].what;
    }
}

// A key's looks outlive the paint that drew them; each one copied in a later paint, after other
// looks have come and some have gone, must still be Fusion's own for its state, palette and size.
TEST(Bevels, AKeysBevelFromAnEarlierPaintIsFusionsOwn) {
    QPalette other = QApplication::palette();
    other.setColor(QPalette::Button, QColor(0x90, 0x40, 0x40));
    const QStyle::State up = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Active;
    const QStyle::State down = QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_Active;
    struct Look {
        QStyle::State state;
        QSize size;
        bool otherPalette;
    };
    // More looks than are kept, so that the first ones have gone when they come back.
    std::vector<Look> looks;
    for (const QSize size : {QSize(29, 29), QSize(36, 36), QSize(48, 20)}) {
        for (const QStyle::State state :
             {up, down, up | QStyle::State_HasFocus, down | QStyle::State_HasFocus,
              up | QStyle::State_MouseOver}) {
            looks.push_back({state, size, false});
        }
    }
    looks.push_back({up, {29, 29}, true});
    looks.push_back({down, {29, 29}, true});

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    const auto paintOne = [&](const QStyle& style, const Look& look) {
        QImage sheet(60, 60, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        QStyleOptionButton option;
        option.state = look.state;
        option.palette = look.otherPalette ? other : QApplication::palette();
        option.rect = QRect(QPoint(3, 5), look.size);
        style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
        return sheet;
    };

    // Each look in a paint of its own, the event loop turning between them; then all of them
    // again, last first, and once more in the first order.
    std::vector<std::size_t> order(looks.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::size_t> rounds = order;
    rounds.insert(rounds.end(), order.rbegin(), order.rend());
    rounds.insert(rounds.end(), order.begin(), order.end());
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        const Look& look = looks[rounds[round]];
        SCOPED_TRACE(testing::Message() << "paint " << round << ", look " << rounds[round]);
        EXPECT_EQ(paintOne(*QApplication::style(), look), paintOne(*fusion, look));
        QCoreApplication::processEvents();
    }
}

TEST(QtDialogs, AClickStartedBeforeABoxWaitsUntilTheBoxIsAnswered) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("&Annuler"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    button->animateClick();  // what an access key does: the click lands a moment later

    QtDialogs dialogs;
    int clicksWhileOpen = -1;
    bool cameDueWhileOpen = false;
    QString shownText;
    QTimer::singleShot(0, [&] {
        {
            // The click's timer fires while the box is up: the click is due and waits.
            test::TimerEvents buttonTimer(*button);
            cameDueWhileOpen = QTest::qWaitFor([&] { return buttonTimer.count > 0; }, 5000);
        }
        clicksWhileOpen = clicks;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Erreur"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        box->accept();
    });
    dialogs.errorReport(484);
    ASSERT_TRUE(cameDueWhileOpen) << "the animated click never came due while the box was open";
    EXPECT_EQ(clicksWhileOpen, 0);
    EXPECT_EQ(shownText, QStringLiteral("Erreur numéro 484 ."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 2000));
}

TEST(QtDialogs, TheQuestionAnswersYesByDefault) {
    QtDialogs dialogs;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("     Enregistrer avant de quitter ?"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        // Its window carries the program's icon, as the windows do.
        EXPECT_TRUE(box->windowIcon().availableSizes().contains(QSize(32, 32)));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.askYesNo("     Enregistrer avant de quitter ?", "ATTENTION"), Answer::Yes);
}

// Escape and a close asked for by the desktop close the question without an answer; only a click
// on No, or its access key, answers No.
TEST(QtDialogs, TheQuestionTellsADismissedBoxFromNo) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> act;
        Answer answer;
    } cases[] = {
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
         Answer::Dismissed},
        {"a close asked for by the desktop", [](QMessageBox& box) { box.windowHandle()->close(); },
         Answer::Dismissed},
        {"a click on No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); },
         Answer::No},
        {"No's access key",
         [](QMessageBox& box) {
             const QKeySequence key = QKeySequence::mnemonic(box.button(QMessageBox::No)->text());
             ASSERT_FALSE(key.isEmpty());
             test::activate(box);
             QTest::keySequence(&box, key);
         },
         Answer::No},
        {"Return on the default button",
         [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtDialogs dialogs;
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            c.act(*box);
            acted = true;
        });
        EXPECT_EQ(dialogs.askYesNo("     Enregistrer avant de quitter ?", "ATTENTION"), c.answer);
        EXPECT_TRUE(acted);
    }
}

}  // namespace
}  // namespace quorvel

#include <QDialogButtonBox>

namespace quorvel {
namespace {

TEST(QtDialogs, TheQuestionSaysOuiAndNonOnAFrenchSystem) {
    ASSERT_TRUE(installSystemTranslations(*QCoreApplication::instance(), QLocale(QLocale::French)));
    QtDialogs dialogs;
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) captions << button->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.askYesNo("     Enregistrer avant de quitter ?", "ATTENTION"), Answer::No);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Non"), QStringLiteral("&Oui")}));
}

}  // namespace
}  // namespace quorvel
