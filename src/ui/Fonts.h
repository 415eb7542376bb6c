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

}  // namespace quorvel
