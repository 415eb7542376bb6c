// frmMiseajour: placeholder until the window is built.
#include "editor/RateEditor.h"

#include "ui/WindowFrame.h"

namespace quorvel {

RateEditor::RateEditor(AppContext& context, Navigator& navigator)
    : m_context(context), m_navigator(navigator) {
    
    setObjectName(QStringLiteral("frmMiseajour"));
}

}  // namespace quorvel
