// frmMiseajour: placeholder until the window is built.
#pragma once

#include <QWidget>

#include "shell/AppContext.h"
#include "shell/Navigator.h"

namespace quorvel {

class RateEditor final : public QWidget {
    Q_OBJECT
public:
    RateEditor(AppContext& context, Navigator& navigator);

private:
    AppContext& m_context;
    Navigator& m_navigator;
};

}  // namespace quorvel
