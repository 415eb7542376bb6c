// Font requests by family with a fallback.
#include "ui/Fonts.h"

#include <QStringList>

namespace quorvel {

QFont uiFont(double pointSize, bool bold, bool underline) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont defaultFont() { return uiFont(8.25); }

}  // namespace quorvel
