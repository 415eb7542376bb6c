// A small box that says a step is under way, with "&Annuler".
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

#include "ui/Commands.h"

namespace quorvel {

// Not modal: the window it stands over goes on answering, and its own commands (Quitter) still
// run. The bar moves to and fro while the step gives no size. "&Annuler" (Escape) runs `cancel`
// under the box's own command rule; the box has no close button, and a close asked for by the
// desktop is an Annuler too. The box is a window of its own over `over`, deleted with it.
class WaitBox final : public QWidget {
    Q_OBJECT
public:
    WaitBox(QWidget& over, const QString& title, const QString& text, std::function<void()> cancel);

    // The share done, when the step knows it (received of total), or none (total <= 0).
    void setProgress(qint64 received, qint64 total);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Label1;
    QProgressBar* Progress;
    QPushButton* cmdAnnuler;
    Commands m_commands;
    std::function<void()> m_cancel;
};

}  // namespace quorvel
