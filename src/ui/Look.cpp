// The program's own look, held whatever the desktop's theme.
#include "ui/Look.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <iterator>

namespace quorvel {
namespace {

struct RoleColours {
    QPalette::ColorRole role;
    QRgb shown;     // active and inactive windows
    QRgb disabled;  // disabled controls
};

// Qt's own light palette, which the windows were drawn with and show on a desktop without a
// theme: grey windows and buttons, white boxes, black text, the disabled text greyed.
constexpr RoleColours LightColours[] = {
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
};
static_assert(std::size(LightColours) == QPalette::NColorRoles);

// Every role of every group, so that nothing falls back on the desktop's colours. Made once:
// the style asks for it each time the application's palette is made anew.
const QPalette& lightPalette() {
    static const QPalette palette = [] {
        QPalette made;
        for (const RoleColours& colours : LightColours) {
            const QColor shown = QColor::fromRgba(colours.shown);
            made.setColor(QPalette::Active, colours.role, shown);
            made.setColor(QPalette::Inactive, colours.role, shown);
            made.setColor(QPalette::Disabled, colours.role, QColor::fromRgba(colours.disabled));
        }
        return made;
    }();
    return palette;
}

// Fusion with the light palette, whatever colours the desktop's theme offers, and with the
// buttons of message boxes in the order they have without a desktop theme (Yes before No).
class HeldStyle final : public QProxyStyle {
public:
    HeldStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    QPalette standardPalette() const override { return lightPalette(); }

    // Qt has the style polish the application's palette, made from the desktop's: the light
    // palette replaces it. It goes in with no role marked as set, like the palette Qt makes
    // itself, so every widget shares it. A palette set with QApplication::setPalette would be
    // copied into each widget under a key of its own, and the style's pixmap cache, keyed by
    // palette, would fill with bevels drawn anew for every window.
    void polish(QPalette& palette) override {
        palette = lightPalette();
        palette.setResolveMask(0);
    }
    using QProxyStyle::polish;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonLayout) return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void holdLook() {
    // The style first: setting one makes the application's palette anew through the style, and
    // resets the fonts of the widget classes to the theme's.
    QApplication::setStyle(new HeldStyle);
    QToolTip::setPalette(lightPalette());
    // Qt's default font, for the texts whose control sets none (message boxes, tooltips, the
    // calculator's menu); a desktop's theme gives its own, in another size. Setting it also
    // drops the fonts the theme gives to widget classes (menus, tooltips).
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    // The icons of the message boxes' buttons are the style's own, as without a desktop theme:
    // the base icon theme has none of them, where the desktop's would give its own.
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

}  // namespace quorvel
