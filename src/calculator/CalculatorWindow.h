// frmCalc: placeholder until the window is built.
#pragma once

#include <QWidget>

#include "shell/AppContext.h"
#include "shell/Navigator.h"

namespace quorvel {

class CalculatorWindow final : public QWidget {
    Q_OBJECT
public:
    CalculatorWindow(AppContext& context, Navigator& navigator);

private:
    AppContext& m_context;
    Navigator& m_navigator;
};

}  // namespace quorvel
