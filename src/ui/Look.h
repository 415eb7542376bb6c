// The program's own look, held whatever the desktop's theme: the style, the colours and the
// fonts the windows were drawn with.
#pragma once

namespace quorvel {

// Makes the application's style Fusion with Qt's own light palette (tooltips included), its
// default font Qt's own, and the icons and order of the message boxes' buttons those they have
// without a desktop theme, in place of whatever a desktop's theme (a dark colour scheme, a style
// of its own, its fonts, its icons, its button order) would give. Called once the application
// exists and before any window is made.
void holdLook();

}  // namespace quorvel
