// frmImprimer: placeholder until the window is built.
#include "printing/PrintSheet.h"

#include "ui/WindowFrame.h"

namespace quorvel {

PrintSheet::PrintSheet(AppContext& context, Navigator& navigator)
    : m_context(context), m_navigator(navigator) {
    
    setObjectName(QStringLiteral("frmImprimer"));
}

}  // namespace quorvel
