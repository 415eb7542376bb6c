// The Qt side of ui/: twips, fixed windows, centring, flags and the message-box texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "currency/CurrencyTable.h"
#include "support/FakeServices.h"
#include "ui/Flags.h"
#include "ui/Twips.h"
#include "ui/WindowFrame.h"

namespace quorvel {
namespace {

TEST(Twips, FifteenTwipsAPixelRoundedToTheNearest) {
    struct Case {
        int twips;
        int pixels;
    } cases[] = {{0, 0}, {15, 1}, {7, 0}, {8, 1}, {4590, 306}, {2100, 140}, {6765, 451},
                 {1355, 90}, {-90, -6}, {-60, -4}, {480, 32}};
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
    setupFixedWindow(untitled, QStringLiteral("frmSommaire"), QString(), 4590, 2100, TitleBar::None);
    EXPECT_FALSE(untitled.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(untitled.windowIcon().isNull());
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

TEST(Flags, EveryCurrencyHasADrawnFlagOfThirtyTwoPixels) {
    for (const CurrencyInfo& currency : CurrencyTable) {
        SCOPED_TRACE(std::string(currency.code));
        const QPixmap& pixmap = flagPixmap(currency.flag);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));
        // Something was drawn: the middle of a 4:3 flag is never transparent.
        const QImage image = pixmap.toImage();
        EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
    }
    // Drawn once: the same picture is served again.
    EXPECT_EQ(flagPixmap("fr").cacheKey(), flagPixmap("fr").cacheKey());
}

TEST(Flags, TheEmblemIsYellowStarsOnWhite) {
    const QImage image = emblemPixmap().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(Qt::white));
    bool yellow = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c.red() > 200 && c.green() > 150 && c.blue() < 100) yellow = true;
        }
    EXPECT_TRUE(yellow);
    EXPECT_FALSE(appIcon().isNull());
}

}  // namespace
}  // namespace quorvel

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/QtDialogs.h"

namespace quorvel {
namespace {

TEST(QtDialogs, AClickStartedBeforeABoxWaitsUntilTheBoxIsAnswered) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("&Annuler"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    button->animateClick();  // what an access key does: the click lands a moment later

    QtDialogs dialogs;
    int clicksWhileOpen = -1;
    QString shownText;
    QTimer::singleShot(0, [&] {
        QTest::qWait(300);  // longer than the pressed look of the button lasts
        clicksWhileOpen = clicks;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Erreur"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        box->accept();
    });
    dialogs.errorReport(484);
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
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_TRUE(dialogs.askYesNo("     Enregistrer avant de quitter ?", "ATTENTION"));
}

}  // namespace
}  // namespace quorvel
