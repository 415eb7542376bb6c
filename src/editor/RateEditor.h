// frmMiseajour: the rate editor, where the nineteen rates are selected, keyed, saved and printed.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "app/AppContext.h"
#include "app/Navigator.h"
#include "currency/CurrencyTable.h"
#include "editor/RateEditorState.h"
#include "editor/RateLabel.h"
#include "ui/Commands.h"
#include "ui/Figures.h"
#include "ui/Keypad.h"

namespace quorvel {

struct LabelStyle;

class RateEditor final : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its opening: the rates file is read into the store and the
    // labels are filled, every failure reported.
    RateEditor(AppContext& context, Navigator& navigator);

    // The explanatory text, with its two blanks after the first word.
    static const QString ExplanationText;
    // The question asked by Quitter while keyed rates are unsaved (five leading blanks).
    static const QString QuitQuestion;

    const RateEditorState& state() const { return m_state; }

    void onLoad();
    void onOptionClicked(int row);
    void onCmdEnregistrerClicked();
    void onCmdImprimerClicked();
    void onCmdQuitterClicked();

private:
    void build();
    void buildRow(int row, const LabelStyle& onWhite);
    void buildLeftColumn(const LabelStyle& onWhite);
    void wire();
    void setFocusOrder();
    // The save of Enregistrer and of the quit question: the failure, reported, when the file was
    // not written.
    std::optional<Failure> save();
    void showLabels();
    void showColours();

    // Rows 1..19 in table order (FFR .. JPY) at index row - 1.
    std::array<QRadioButton*, RateCount> Option{};   // Option1 .. Option19
    std::array<RateLabel*, RateCount> rateLabels{};  // lblFFR .. lblJPY
    std::array<QLabel*, RateCount> captions{};
    std::array<QLabel*, RateCount> flags{};
    std::array<QLabel*, RateCount> countries{};
    QLabel* emblem;
    QLabel* explanation;
    Keypad* keys;  // Number(0) .. Number(9), Cancel and Decimal
    QPushButton* cmdImprimer;
    QPushButton* cmdEnregistrer;
    QPushButton* cmdQuitter;
    QLabel* Readout;  // never visible: the entry being keyed

    AppContext& m_context;
    Navigator& m_navigator;
    Commands m_commands;
    Figures* m_figures = nullptr;
    RateEditorState m_state;
};

}  // namespace quorvel
