// The held look: every colour role is the light look's, whatever palette the desktop gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QToolTip>

namespace quorvel {
namespace {

struct RoleColours {
    QPalette::ColorRole role;
    QRgb shown;     // active and inactive windows
    QRgb disabled;  // disabled controls
};

// Qt's own light palette, as the windows were drawn with it.
const RoleColours Light[] = {
    {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Button, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},
    {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Text, 0xFF000000, 0xFFBEBEBE},
    {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Base, 0xFFFFFFFF, 0xFFEFEFEF},
    {QPalette::Window, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Link, 0xFF0000FF, 0xFF0000FF},
    {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
    {QPalette::NoRole, 0xFF000000, 0xFF000000},
    {QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt 6.6 adds the accent colour; the light look's is its highlight.
    {QPalette::Accent, 0xFF308CC6, 0xFF919191},
#endif
};

// Checks each role of each group of the palette against the light look, and that the light
// look names every role of this Qt.
void expectLight(const QPalette& palette, const char* what) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const RoleColours* light = nullptr;
        for (const RoleColours& colours : Light) {
            if (colours.role == role) light = &colours;
        }
        ASSERT_NE(light, nullptr) << "role " << role << " of this Qt has no light colour here";
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QRgb expected = group == QPalette::Disabled ? light->disabled : light->shown;
            EXPECT_EQ(palette.color(group, light->role).rgba(), expected)
                << what << ", role " << role << ", group " << group;
        }
    }
}

// A desktop's own scheme, dark, with an accent of its own: a colour in every role of every group
// that the light look has nowhere.
QPalette desktopPalette() {
    QPalette desktop;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            desktop.setColor(static_cast<QPalette::ColorGroup>(group),
                             static_cast<QPalette::ColorRole>(role),
                             QColor(0x20, 0x30 + role, 0x90));
    }
    return desktop;
}

TEST(Look, EveryRoleIsTheLightLooksWhateverTheDesktopGives) {
    expectLight(QApplication::palette(), "the application's palette");
    expectLight(QToolTip::palette(), "the tooltips' palette");
    expectLight(QApplication::style()->standardPalette(), "the style's own palette");

    // Qt has the style polish the palette a desktop's theme gives, when the application starts
    // and each time the theme changes.
    QPalette fromDesktop = desktopPalette();
    QApplication::style()->polish(fromDesktop);
    expectLight(fromDesktop, "the desktop's palette polished by the style");
}

}  // namespace
}  // namespace quorvel
