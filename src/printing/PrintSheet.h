// frmImprimer: the print sheet that shows an opener's figures and prints its own image.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "app/AppContext.h"
#include "app/Navigator.h"
#include "currency/CurrencyTable.h"
#include "ui/Commands.h"

namespace quorvel {

class PrintSheet final : public QWidget {
    Q_OBJECT
public:
    // Builds the sheet and runs its Load: centred, filled from context.printRequest.
    PrintSheet(AppContext& context, Navigator& navigator);

    // Centres the sheet and copies the print request into its labels, as the texts stand.
    void onLoad();
    // Back to the opener without printing.
    void onCmdAnnulerClicked();
    // Hides both buttons, prints the sheet's image as one page, then goes back to the opener;
    // each step is reported on failure before the next one runs.
    void onCmdImprimerClicked();

private:
    void buildRows();
    void wire();
    void goBack();

    // Rows 1..19: country Label1..Label19, figure box lblFFR..lblJPY, caption Label20..Label38.
    std::array<QLabel*, RateCount> countryLabels{};
    std::array<QLabel*, RateCount> figureBoxes{};
    std::array<QLabel*, RateCount> captionLabels{};
    QLabel* Label39;
    QPushButton* cmdAnnuler;
    QPushButton* cmdImprimer;

    AppContext& m_context;
    Navigator& m_navigator;
    Commands m_commands;
};

}  // namespace quorvel
