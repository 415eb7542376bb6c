// frmCalc, "Calculette": the four-function calculator with its readout converted into a currency.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>

#include "app/AppContext.h"
#include "app/Navigator.h"
#include "calculator/CalculatorEngine.h"
#include "calculator/CalculatorReports.h"
#include "calculator/CurrencyReadout.h"
#include "ui/Commands.h"
#include "ui/Figures.h"
#include "ui/Keypad.h"

namespace quorvel {

class CalculatorWindow final : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its load sequence for the target already in the context.
    CalculatorWindow(AppContext& context, Navigator& navigator);

    // The load sequence, also the window's reset: centring the first time only, Timer1 at
    // 100 ms, the target's rate read afresh (each failure reported), labels, menu entries and
    // flag of the target, engine and readout reset.
    void onLoad();
    // Refreshes ReadOut2 from the readout; a failed conversion leaves it empty and is reported
    // once per failing state.
    void onTimer1Tick();
    void onOperatorClicked(int index);
    // C: clears the calculation and runs the load sequence; the direction stays.
    void onCancelClicked();
    void onCancelEntryClicked();
    // Permuter: clears the calculation, runs the load sequence and names the two currencies in
    // the new direction. Raised also when a currency entry turns the box off.
    void onCheck1Click();
    // "&Franc", "&Dollar", "&Mark": a new target, Permuter off, a fresh calculation.
    void onCurrencyEntry(CalcTarget target);
    // "&Reduire": minimises the window; the ticks go on.
    void onCmdReduireClicked();
    // "&Quitter": closes the calculator and brings back the main window.
    void onCmdQuitterClicked();

private:
    void buildKeys();
    void buildDisplays();
    void buildBottomRow();
    void buildMenu();
    void wire();
    void typeOwnKeys();
    std::optional<ReadoutConversion> showConversion();
    void showTarget(const CalcTargetInfo& target);
    void setLabels(const ReadoutLabels& labels);
    std::optional<CalcTargetInfo> target() const;

    // The client area below the menu bar, 3270 x 4845 twips, which holds every control.
    QWidget* client;
    QMenuBar* menuBar;

    Keypad* keys;                            // Number(0) .. Number(9), Cancel and Decimal
    std::array<QPushButton*, 5> Operator{};  // "/", "+", "X", "-", "="
    QPushButton* CancelEntry;
    std::array<QLabel*, 18> keyFrames{};  // Image1 .. Image18
    QLabel* Readout;
    QLabel* lbl1;
    QLabel* ReadOut2;
    QLabel* lbl2;
    std::array<QWidget*, 4> lines{};  // Line1 .. Line4
    QLabel* Image19;                  // the European flag
    QLabel* lblResultat;
    QCheckBox* Check1;                     // Permuter
    std::array<QLabel*, 3> targetFlags{};  // Image20, Image21, Image22, by target
    QTimer* Timer1;

    QMenu* cmdProgramme;
    QAction* cmdFranc;
    QAction* cmdDollar;
    QAction* cmdMark;
    QAction* cmdBarre1;
    QAction* cmdReduire;
    QAction* cmdBarre2;
    QAction* cmdQuitter;

    AppContext& m_context;
    Navigator& m_navigator;
    Commands m_commands;
    Figures* m_figures = nullptr;
    CalculatorReports m_reports;
    AmountKeypad m_entry;  // what the keys key
    CalculatorEngine m_engine;
    int WindowCentred = 0;  // 1 once the load sequence has centred the window, until Quitter
};

}  // namespace quorvel
