// frmSommaire: the main window, with the program's title, the twenty flags and four buttons.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>

#include "app/AppContext.h"
#include "app/Navigator.h"
#include "shell/MenuHost.h"
#include "ui/Commands.h"

namespace quorvel {

class MainWindow final : public QWidget {
    Q_OBJECT
public:
    // `menus` gives frmMenu, created the first time a popup opens.
    MainWindow(AppContext& context, Navigator& navigator, std::function<MenuHost&()> menus);

    // The title caption, 118 characters with its runs of blanks.
    static const QString TitleCaption;

    void onLoad();
    void onCmdCalculetteClicked();
    void onCmdConversionClicked();
    void onCmdMAJClicked();
    void onCmdQuitterClicked();

    // The popup items, as the popup runs them.
    void onConversionItem(int basePosition);
    void onCalculetteItem(CalcTarget target);

private:
    void wire();

    QPushButton* Command1;
    QLabel* Command1Text;  // the caption drawn on three centred lines inside the disabled button
    QPushButton* cmdCalculette;
    QPushButton* cmdConversion;
    QPushButton* cmdMAJ;
    QPushButton* cmdQuitter;
    std::array<QLabel*, 20> flags{};  // in CurrencyTable order

    AppContext& m_context;
    Navigator& m_navigator;
    std::function<MenuHost&()> m_menus;
    Commands m_commands;
};

}  // namespace quorvel
