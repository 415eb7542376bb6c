// The program's navigator: creates the windows, each deleted when it closes.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "app/AppContext.h"
#include "app/Navigator.h"

namespace quorvel {

class MenuHost;

class AppNavigator final : public Navigator {
public:
    explicit AppNavigator(AppContext& context);
    ~AppNavigator() override;

    void showMain() override;
    void openPanel(int basePosition) override;
    void openCalculator() override;
    void openEditor() override;
    void openPrintSheet(QWidget& opener) override;
    void showOpener() override;
    void quit() override;

    // The windows of the program that still exist.
    QList<QWidget*> windows() const;

private:
    void adopt(QWidget* window);

    AppContext& m_context;
    MenuHost* m_menus = nullptr;  // frmMenu: created with the first popup, never shown
    QList<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_opener;
    QObject* m_closeFilter = nullptr;
};

}  // namespace quorvel
