// The fonts of the windows. The layouts were drawn for "MS Sans Serif" and "System"; Linux has
// neither, so both are served by Liberation Sans, whose metrics match the sans-serif faces the
// layouts expect, with the system's sans-serif as fallback.
#pragma once

#include <QFont>

namespace quorvel {

// The family requested for every caption: "Liberation Sans", falling back to "sans-serif".
QFont uiFont(double pointSize, bool bold = false, bool underline = false);

// The pixel size that stands for a point size of the layouts.
int pixelSize(double pointSize);

// The "MS Sans Serif" 8.25 pt of buttons left in the default font.
QFont defaultFont();

// Draws `characters` in `font` off screen, once at each quarter-pixel phase the toolkit places
// glyphs at, in a widget's paint at `devicePixelRatio`, so that a window's later paints find
// them rasterised in the glyph format of the desktop's own widgets.
void warmGlyphs(const QFont& font, const QString& characters, qreal devicePixelRatio);

}  // namespace quorvel
