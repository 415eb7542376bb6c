// Which controls of a window are drawn, and in which of the window's paints.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <string_view>
#include <vector>

namespace quorvel::test {

// Records every paint of the controls of one shown window, each with the number of the window's
// paint it belongs to: all that the window draws on one turn of the event loop is one paint, its
// controls drawn one after the other. A pixel of the log's own, in the window's corner, tells
// when the window has drawn what it was asked to; its paints are not recorded.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QWidget& window);
    ~PaintLog() override;
    PaintLog(const PaintLog&) = delete;
    PaintLog& operator=(const PaintLog&) = delete;

    // Waits until the window has drawn everything asked of it so far; false when it never does.
    bool settle();
    // Forgets the paints recorded so far.
    void clear() { m_paints.clear(); }

    // The window's paints in which the control of that object name was drawn, in order, one
    // entry each time it was drawn.
    std::vector<int> paintsOf(std::string_view name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Paint {
        QString name;
        int windowPaint;
    };
    QWidget& m_window;
    QWidget* m_mark;
    int m_markPaints = 0;
    int m_windowPaints = 0;
    std::vector<Paint> m_paints;
};

}  // namespace quorvel::test
