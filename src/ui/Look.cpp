// The program's own look, held whatever the desktop's theme.
#include "ui/Look.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <iterator>
#include <vector>

#include "ui/SpeedUps.h"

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
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Qt 6.6 adds the accent colour, which desktops set to their own: the light look's is its
    // highlight.
    {QPalette::Accent, 0xFF308CC6, 0xFF919191},
#endif
};

// Each role of the Qt the program is built with, once: a role left out would keep the desktop's
// colour.
constexpr bool holdsEveryRole() {
    bool seen[QPalette::NColorRoles] = {};
    for (const RoleColours& colours : LightColours) {
        if (colours.role < 0 || colours.role >= QPalette::NColorRoles || seen[colours.role])
            return false;
        seen[colours.role] = true;
    }
    return std::size(LightColours) == QPalette::NColorRoles;
}
static_assert(holdsEveryRole());

// Every role of every group, so that nothing falls back on the desktop's colours. Made once:
// the style asks for it each time the application's palette is made anew.
const QPalette& lightPalette() {
    static const QPalette palette = [] {
        // A palette made by default starts as the application's, which holds the desktop's
        // colours: every role is cleared first, so that none of them can stay.
        QPalette made;
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                made.setColor(static_cast<QPalette::ColorGroup>(group),
                              static_cast<QPalette::ColorRole>(role), Qt::transparent);
        }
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

// Fusion draws a push button's bevel whole into a picture of its own and copies that picture into
// the window; with Qt's pixmap cache off (Application.cpp) it does so for every button it paints,
// though a keypad's twelve keys share one size and one look. A picture drawn here is kept until
// the event loop turns again, so the rest of that paint copies it. A key's few looks (up, held
// down, focused) stay longer, a dozen small pictures at most, since a key clicked draws its bevel
// twice, held and released: a few kilobytes against two bevels drawn anew on every key, 0.17
// million instructions each (a digit clicked on a panel, 3.03 million instead of 3.37). The
// picture is Fusion's own, drawn onto a clear one of the same size, so every pixel is what Fusion
// would have put there. QUORVEL_WITHOUT=bevels leaves every bevel to Fusion.
class BevelPictures {
public:
    // The pictures go when the event loop next turns, or with owner.
    explicit BevelPictures(QObject& owner) : m_owner(owner) {}

    // Draws the bevel of option with draw (the base style's), or copies it when this paint has
    // drawn it already; false where Fusion draws it straight into the window or the picture would
    // be large, which the caller then leaves to the base style.
    template <typename Draw>
    bool paint(const QStyleOption& option, QPainter& painter, Draw draw) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
        if (!button || (button->features & QStyleOptionButton::Flat) || option.rect.isEmpty() ||
            option.rect.width() * option.rect.height() > MaxPixels)
            return false;
        if ((painter.deviceTransform().type() | painter.worldTransform().type()) >
                QTransform::TxTranslate ||
            painter.device()->devicePixelRatio() != 1.0 || qApp->devicePixelRatio() != 1.0)
            return false;

        const Key key{static_cast<unsigned>(option.state.toInt()), option.direction,
                      option.palette.cacheKey(), option.rect.size(),
                      (button->features & QStyleOptionButton::DefaultButton) != 0};
        for (const auto& [kept, picture] : m_pictures) {
            if (kept == key) {
                painter.drawPixmap(option.rect.topLeft(), picture);
                return true;
            }
        }
        for (auto kept = m_keys.begin(); kept != m_keys.end(); ++kept) {
            if (kept->first == key) {
                // The most recently used goes last, so the oldest look is the one dropped.
                std::rotate(kept, kept + 1, m_keys.end());
                painter.drawPixmap(option.rect.topLeft(), m_keys.back().second);
                return true;
            }
        }

        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        {
            QStyleOptionButton atOrigin(*button);
            atOrigin.rect.moveTopLeft(QPoint(0, 0));
            QPainter into(&image);
            draw(&atOrigin, &into);
        }
        QPixmap picture = QPixmap::fromImage(std::move(image));
        painter.drawPixmap(option.rect.topLeft(), picture);
        if (option.rect.width() <= KeySide && option.rect.height() <= KeySide) {
            if (m_keys.size() == KeptKeys) m_keys.erase(m_keys.begin());
            m_keys.emplace_back(key, std::move(picture));
        } else {
            if (m_pictures.empty()) QTimer::singleShot(0, &m_owner, [this] { m_pictures.clear(); });
            m_pictures.emplace_back(key, std::move(picture));
        }
        return true;
    }

private:
    // What Fusion's bevel depends on: the state, direction and palette (its own cache's key),
    // the size, and whether the button is the default one.
    struct Key {
        unsigned state;
        Qt::LayoutDirection direction;
        qint64 palette;
        QSize size;
        bool isDefault;
        bool operator==(const Key&) const = default;
    };

    // A keypad's key is 29 by 29 pixels and a panel's buttons 81 by 25; a large bevel is drawn
    // once a window anyway.
    static constexpr int MaxPixels = 64 * 64;
    // The keys of the panels, the calculator and the rate editor are 29 pixels square; the main
    // window's buttons are wider.
    static constexpr int KeySide = 48;
    static constexpr std::size_t KeptKeys = 12;

    QObject& m_owner;
    std::vector<std::pair<Key, QPixmap>> m_pictures;  // until the event loop turns
    std::vector<std::pair<Key, QPixmap>> m_keys;      // the keys' looks, oldest first
};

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

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelButtonCommand && option && painter && m_keepBevels &&
            m_bevels.paint(*option, *painter, [&](const QStyleOption* at, QPainter* into) {
                QProxyStyle::drawPrimitive(element, at, into, widget);
            }))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonLayout) return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    const bool m_keepBevels = speedUpOn(SpeedUp::Bevels);
    mutable BevelPictures m_bevels{*this};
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
