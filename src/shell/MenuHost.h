// frmMenu: the window that is never shown and only holds the two popup menus of the main window.
#pragma once

#include <QMenu>
#include <QWidget>

namespace quorvel {

class MenuHost final : public QWidget {
    Q_OBJECT
public:
    explicit MenuHost(QWidget* parent = nullptr);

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
