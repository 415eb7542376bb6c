// The box of a step under way.
#include "ui/WaitBox.h"

#include <QCloseEvent>
#include <algorithm>

#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"
#include "ui/WindowFrame.h"

namespace quorvel {

WaitBox::WaitBox(QWidget& over, const QString& title, const QString& text,
                 std::function<void()> cancel)
    : QWidget(&over), m_commands(*this), m_cancel(std::move(cancel)) {
    setupFixedWindow(*this, QStringLiteral("frmAttente"), title, 4440, 1560);
    setWindowModality(Qt::NonModal);
    const QFont font = defaultFont();
    LabelStyle style;
    style.font = font;
    Label1 = makeLabel(this, QStringLiteral("Label1"), text, 240, 180, 3960, 255, style);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(twipsRect(240, 540, 3960, 255));
    Progress->setTextVisible(false);
    Progress->setRange(0, 0);
    Progress->setAccessibleName(text);
    cmdAnnuler = makeButton(this, QStringLiteral("cmdAnnuler"), QStringLiteral("&Annuler"), 1612,
                            1020, 1215, 375, font);
    m_commands.command(cmdAnnuler, [this] { m_cancel(); });
    m_commands.standardKey(QKeySequence::Cancel, cmdAnnuler);
    cmdAnnuler->setFocus();
}

void WaitBox::setProgress(qint64 received, qint64 total) {
    if (total <= 0) {
        Progress->setRange(0, 0);
        return;
    }
    // In thousandths, which an int holds for any size.
    Progress->setRange(0, 1000);
    Progress->setValue(static_cast<int>(std::min<qint64>(received, total) * 1000 / total));
}

void WaitBox::closeEvent(QCloseEvent* event) {
    // The desktop's close is the box's Annuler; the box goes when its owner ends the step.
    if (!event->spontaneous()) return;
    event->ignore();
    cmdAnnuler->click();
}

}  // namespace quorvel
