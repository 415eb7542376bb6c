// Where the windows lead: every way from one window to another goes through this interface.
#pragma once

class QWidget;

namespace quorvel {

class Navigator {
public:
    virtual ~Navigator() = default;

    // Creates and shows a new main window (it centres itself).
    virtual void showMain() = 0;
    // Creates and shows the panel of a base (EUR, FFR, USD, DEM); its opening runs.
    virtual void openPanel(int basePosition) = 0;
    // Creates and shows the calculator for the target already set in the context.
    virtual void openCalculator() = 0;
    // Creates and shows the rate editor.
    virtual void openEditor() = 0;
    // Creates and shows the print sheet for the record already filled; `opener` is the window
    // that the sheet brings back when it closes.
    virtual void openPrintSheet(QWidget& opener) = 0;
    // Makes the sheet's opener visible again (it kept its state while hidden).
    virtual void showOpener() = 0;
    // Ends the program at once.
    virtual void quit() = 0;
};

}  // namespace quorvel
