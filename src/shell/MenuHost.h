// frmMenu: the window that is never shown and only holds the two popup menus of the main window.
#pragma once

#include <QMenu>
#include <QWidget>

namespace quorvel {

// The menus are its own, but not its children: a menu's window would make Qt create a window for
// its parent too, which would then stand in the accessibility tree, hidden, for as long as the
// program runs.
class MenuHost final : public QWidget {
    Q_OBJECT
public:
    explicit MenuHost(QWidget* parent = nullptr);
    ~MenuHost() override;

    QMenu* mnuConversion;
    QAction* mnuEuro;
    QAction* mnuFranc;
    QAction* mnuDollar;
    QAction* mnuMark;

    QMenu* mnuCalculette;
    QAction* mnuFFR;
    QAction* mnuUSD;
    QAction* mnuDEM;
};

}  // namespace quorvel
