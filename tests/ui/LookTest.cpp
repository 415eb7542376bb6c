// The held look: every colour role is the light look's, whatever palette the desktop gives.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace quorvel {
namespace {

constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};

// A desktop's own scheme, dark, with an accent of its own: in every role of every group a colour
// that the light look has nowhere (a blue of 0x90 over red 0x20).
QColor desktopColour(int role) { return QColor(0x20, 0x30 + role, 0x90); }

QPalette desktopPalette() {
    QPalette desktop;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            desktop.setColor(static_cast<QPalette::ColorGroup>(group),
                             static_cast<QPalette::ColorRole>(role), desktopColour(role));
    }
    return desktop;
}

// Checks that every role of every group of `palette` is the light look's (the style's own
// palette, which the program's style holds), and that none is a desktop colour.
void expectLight(const QPalette& palette, const char* what) {
    const QPalette light = QApplication::style()->standardPalette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        for (const QPalette::ColorGroup group : Groups) {
            const QColor colour = palette.color(group, r);
            EXPECT_EQ(colour.rgba(), light.color(group, r).rgba())
                << what << ", role " << role << ", group " << group;
            EXPECT_FALSE(colour.red() == 0x20 && colour.blue() == 0x90)
                << what << ", role " << role << ", group " << group << ": the desktop's colour";
        }
    }
}

TEST(Look, TheLightLookIsQtsLightPalette) {
    // A few roles as the windows were drawn: grey windows, white boxes, black text, the blue of
    // a selection, greyed text when disabled.
    const QPalette light = QApplication::style()->standardPalette();
    EXPECT_EQ(light.color(QPalette::Active, QPalette::Window).rgba(), 0xFFEFEFEFu);
    EXPECT_EQ(light.color(QPalette::Active, QPalette::Base).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(light.color(QPalette::Inactive, QPalette::WindowText).rgba(), 0xFF000000u);
    EXPECT_EQ(light.color(QPalette::Active, QPalette::Highlight).rgba(), 0xFF308CC6u);
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        EXPECT_EQ(light.color(QPalette::Disabled, text).rgba(), 0xFFBEBEBEu) << "role " << text;
    }
    EXPECT_EQ(light.color(QPalette::Active, QPalette::ToolTipBase).rgba(), 0xFFFFFFDCu);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt 6.6 adds the accent colour, which desktops set to their own: the light look's is its
    // highlight, in every group.
    for (const QPalette::ColorGroup group : Groups)
        EXPECT_EQ(light.color(group, QPalette::Accent).rgba(),
                  light.color(group, QPalette::Highlight).rgba())
            << "group " << group;
#endif
}

TEST(Look, EveryRoleIsTheLightLooksWhateverTheDesktopGives) {
    expectLight(QApplication::palette(), "the application's palette");
    expectLight(QToolTip::palette(), "the tooltips' palette");

    // Qt has the style polish the palette a desktop's theme gives, when the application starts
    // and each time the theme changes.
    QPalette fromDesktop = desktopPalette();
    QApplication::style()->polish(fromDesktop);
    expectLight(fromDesktop, "the desktop's palette polished by the style");
}

// The darkest grey of the pixels of the menu's picture inside `area`, its frame left out: where a
// text is drawn, its colour.
int darkestGrey(const QMenu& menu, const QImage& image, const QRect& area) {
    const int frame = menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu) + 1;
    int darkest = 255;
    const QRect inside = area & image.rect().adjusted(frame, frame, -frame, -frame);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

TEST(Look, AMenusDisabledEntryIsDrawnGreyedAndItsOthersBlack) {
    // As the calculator's menu shows its current target: the entry disabled, its neighbours not.
    QMenu menu;
    QAction* enabled = menu.addAction(QStringLiteral("&Franc"));
    QAction* disabled = menu.addAction(QStringLiteral("&Dollar"));
    disabled->setEnabled(false);
    menu.adjustSize();
    const QImage picture = menu.grab().toImage();
    ASSERT_FALSE(picture.isNull());

    // Black text, however antialiased: its darkest pixels are black or nearly.
    EXPECT_LT(darkestGrey(menu, picture, menu.actionGeometry(enabled)), 0x40);
    // The disabled text in the light look's grey, not darker: antialiasing only lightens it.
    const int greyed = darkestGrey(menu, picture, menu.actionGeometry(disabled));
    EXPECT_GE(greyed, 0xB0) << "the disabled entry is drawn darker than the light look's grey";
    EXPECT_LE(greyed, 0xC8) << "the disabled entry shows no text";
}

}  // namespace
}  // namespace quorvel
