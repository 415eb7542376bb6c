// frmEuro: placeholder until the window is built.
#include "conversion/ConversionPanel.h"

#include "ui/WindowFrame.h"

namespace quorvel {

ConversionPanel::ConversionPanel(int basePosition, AppContext& context, Navigator& navigator)
    : m_context(context), m_navigator(navigator) {
    (void)basePosition;
    setObjectName(QStringLiteral("frmEuro"));
}

}  // namespace quorvel
