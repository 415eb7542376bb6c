// Where the windows lead: every way from one window to another goes through this interface, which
// also takes the window that is left out of sight, so that exactly one window is visible between
// two events whatever window leads where.
#pragma once

class QWidget;

namespace quorvel {

class Navigator {
public:
    virtual ~Navigator() = default;

    // Creates and shows the main window at the program's start (it centres itself).
    virtual void showMain() = 0;

    // Each of these closes `current`, the window whose handler runs (it is deleted once that
    // handler has returned), and shows a new window in its place:
    // a new main window (it centres itself again),
    virtual void replaceWithMain(QWidget& current) = 0;
    // the panel of a base (EUR, FFR, USD, DEM), whose opening runs,
    virtual void replaceWithPanel(QWidget& current, int basePosition) = 0;
    // the calculator for the target already set in the context,
    virtual void replaceWithCalculator(QWidget& current) = 0;
    // the rate editor.
    virtual void replaceWithEditor(QWidget& current) = 0;

    // How an opener gives way to its print sheet: a panel hides before the sheet shows, the rate
    // editor once the sheet is shown.
    enum class Cover { HideFirst, SheetFirst };
    // Hides `opener`, which keeps its state, and shows the print sheet for the record already
    // filled in its place, in the opener's order. Hidden, the opener runs no command (the rule of
    // ui/Commands) until the sheet shows it again.
    virtual void coverWithSheet(QWidget& opener, Cover order) = 0;
    // Makes the sheet's opener visible again, as it was left, and closes `sheet`.
    virtual void uncover(QWidget& sheet) = 0;

    // Ends the program at once.
    virtual void quit() = 0;
};

}  // namespace quorvel
