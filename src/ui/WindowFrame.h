// Top-level windows with a fixed client size, a fixed border and no close, minimise or maximise
// button, and their centring on the screen.
#pragma once

#include <QString>
#include <QWidget>

#include "app/Services.h"

namespace quorvel {

enum class TitleBar { WithCaption, None };

// Sets the object name, the caption, the icon, the fixed client size (in twips) and window flags
// without a system menu or title-bar buttons. TitleBar::None gives a window with no title bar.
// The window reports the window role to accessibility, with its caption as name and icon name
// (the program's name for a window without caption).
void setupFixedWindow(QWidget& window, const QString& objectName, const QString& caption,
                      int clientWidthTwips, int clientHeightTwips,
                      TitleBar titleBar = TitleBar::WithCaption);

// left = (screen width - window width) / 2 and top = (screen height - window height) / 2, with
// the window's outer size (its frame, when the window system has given it one). A window not
// shown yet is centred again by centreWhenFramed.
void centreOnScreen(QWidget& window, const Screen& screen);

// For a window centred before its first showing: once the window manager has framed it, which it
// does only on mapping it, centres it again with the outer size it then has. Nothing moves where
// the outer size when shown is the final one (no window manager, or no frame). Does nothing for a
// window already shown.
void centreWhenFramed(QWidget& window, const Screen& screen);

// Draws the window's background white. The window's palette stays the application's, so its
// buttons share the style's cached bevels with every other window instead of adding bevels keyed
// to a palette of their own at each opening.
void paintBackgroundWhite(QWidget& window);

// Centred position only, for tests and for windows that centre one axis at a time.
QPoint centredPosition(const QSize& outerSize, const QSize& screenSize);
QPoint centredPosition(const QSize& outerSize, ScreenSize screenSize);

}  // namespace quorvel
