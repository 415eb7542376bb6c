// frmEuro, frmFranc, frmAllem, frmEtats: the conversion panels, one window type with four settings.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <string>

#include "app/AppContext.h"
#include "app/Navigator.h"
#include "conversion/AmountKeypad.h"
#include "conversion/ComputeEquivalents.h"
#include "currency/CurrencyTable.h"
#include "printing/PrintRequest.h"
#include "ui/Commands.h"
#include "ui/Figures.h"
#include "ui/Keypad.h"

namespace quorvel {

// What tells the four panels apart.
struct PanelSettings {
    int base;                   // EUR, FFR, USD or DEM
    const char* objectName;     // "frmEuro"
    const char* caption;        // the window's caption
    const char* title;          // Label39, with the runs of blanks that place its line breaks
    const char* keyedCurrency;  // Label40, under the keypad
    int flagTop;                // top of the base currency's flag, in twips
    const char* euroCaption;    // the caption of the euro row ("EUR -Euro" on frmEtats)
    int euroCaptionLeft;        // where the euro row's caption starts, in twips
    int euroCaptionWidth;
    Opener openerId;  // the panel as the print sheet's opener
};

// The settings of the panel of a base (EUR, FFR, USD, DEM).
const PanelSettings& panelSettings(int basePosition);

class ConversionPanel final : public QWidget {
    Q_OBJECT
public:
    // Builds the panel of `basePosition` (EUR, FFR, USD or DEM) and runs its opening.
    ConversionPanel(int basePosition, AppContext& context, Navigator& navigator);

    const PanelSettings& settings() const { return m_settings; }

    // Opening: centres the window, starts Timer1, initialises the keypad and reads the rates;
    // a failed read is reported and the panel opens all the same.
    void onLoad();
    // Puts the nineteen equivalents of the keyed amount into the value labels; draws nothing
    // when no row changed since the last refresh.
    void onTimer1Tick();
    // Hands the figures shown to the print sheet, hides the panel and opens the sheet.
    void onCmdImprimerClicked();
    // Closes the panel and brings back the main window.
    void onCmdQuitterClicked();

private:
    void buildRows();
    void buildLeftColumn();
    void wire();
    void showEquivalents();

    // The rows, in the panel's row order: value label, currency caption, flag and country name.
    std::array<QLabel*, RateCount> valueLabels{};
    std::array<QLabel*, RateCount> captionLabels{};
    std::array<QLabel*, RateCount> flagPictures{};
    std::array<QLabel*, RateCount> countryLabels{};

    QLabel* baseFlag;
    QLabel* Label39;
    QLabel* Label40;
    QLabel* Readout;
    Keypad* keys;  // Number(0) .. Number(9), Cancel and Decimal
    QPushButton* cmdImprimer;
    QPushButton* cmdQuitter;
    QTimer* Timer1;

    const PanelSettings& m_settings;
    AppContext& m_context;
    Navigator& m_navigator;
    Commands m_commands;
    Figures* m_figures = nullptr;
    AmountKeypad m_entry;  // what the keys key
    // The value labels' texts, as last set: what the print sheet gets.
    Equivalents m_equivalents;
    std::array<std::string, RateCount> m_shownTexts{};
};

}  // namespace quorvel
