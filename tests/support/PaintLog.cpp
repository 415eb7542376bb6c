// The paint log: an application-wide filter on the paint events of one window's controls.
#include "support/PaintLog.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

namespace quorvel::test {

PaintLog::PaintLog(QWidget& window) : m_window(window), m_mark(new QWidget(&window)) {
    m_mark->setObjectName(QStringLiteral("paintLogMark"));
    m_mark->setGeometry(0, 0, 1, 1);
    m_mark->show();
    qApp->installEventFilter(this);
}

PaintLog::~PaintLog() {
    qApp->removeEventFilter(this);
    delete m_mark;
}

bool PaintLog::settle() {
    const int before = m_markPaints;
    m_mark->update();
    return QTest::qWaitFor([&] { return m_markPaints > before; }, 5000);
}

std::vector<int> PaintLog::paintsOf(std::string_view name) const {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    std::vector<int> found;
    for (const Paint& paint : m_paints)
        if (paint.name == wanted) found.push_back(paint.windowPaint);
    return found;
}

bool PaintLog::eventFilter(QObject* watched, QEvent* event) {
    // The window draws its controls while it handles its update request: one request, one paint.
    if (watched == &m_window && event->type() == QEvent::UpdateRequest) ++m_windowPaints;
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &m_window) return false;
    if (widget == m_mark)
        ++m_markPaints;
    else
        m_paints.push_back({widget->objectName(), m_windowPaints});
    return false;
}

}  // namespace quorvel::test
