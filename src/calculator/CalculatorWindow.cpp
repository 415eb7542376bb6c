// frmCalc: placeholder until the window is built.
#include "calculator/CalculatorWindow.h"

#include "ui/WindowFrame.h"

namespace quorvel {

CalculatorWindow::CalculatorWindow(AppContext& context, Navigator& navigator)
    : m_context(context), m_navigator(navigator) {
    
    setObjectName(QStringLiteral("frmCalc"));
}

}  // namespace quorvel
