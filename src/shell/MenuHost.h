// frmMenu: the window that is never shown and only holds the two popup menus of the main window.
#pragma once

#include <QWidget>
#include <optional>

#include "calculator/CurrencyReadout.h"

class QMenu;

namespace quorvel {

class Commands;

// The menus are its own, but not its children: a menu's window would make Qt create a window for
// its parent too, which would then stand in the accessibility tree, hidden, for as long as the
// program runs.
class MenuHost final : public QWidget {
    Q_OBJECT
public:
    explicit MenuHost(QWidget* parent = nullptr);
    ~MenuHost() override;

    // Each shows its popup as a command of `commands` (Commands::choose) and gives the entry
    // chosen: nothing when the popup was dismissed or the window has meanwhile gone.
    // "C&onversion": the base of the panel to open (EUR, FFR, USD, DEM).
    std::optional<int> chooseConversion(Commands& commands);
    // "&Calculette": the calculator's target.
    std::optional<CalcTarget> chooseCalculette(Commands& commands);

private:
    QMenu* mnuConversion;
    QMenu* mnuCalculette;
};

}  // namespace quorvel
