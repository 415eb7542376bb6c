// The program's navigator: creates the windows, each deleted when it closes.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/AppContext.h"
#include "app/Navigator.h"

namespace quorvel {

class MenuHost;

class AppNavigator final : public Navigator {
public:
    explicit AppNavigator(AppContext& context);
    ~AppNavigator() override;

    void showMain() override;
    void replaceWithMain(QWidget& current) override;
    void replaceWithPanel(QWidget& current, int basePosition) override;
    void replaceWithCalculator(QWidget& current) override;
    void replaceWithEditor(QWidget& current) override;
    void coverWithSheet(QWidget& opener, Cover order) override;
    void uncover(QWidget& sheet) override;
    void quit() override;

    // The windows of the program that still exist.
    QList<QWidget*> windows() const;

private:
    enum class Leaving { Close, Hide };
    enum class Order { CurrentFirst, NextFirst };

    void adopt(QWidget* window);
    void handOver(QWidget& current, Leaving leaving, Order order,
                  const std::function<void()>& showNext);

    AppContext& m_context;
    MenuHost* m_menus = nullptr;  // frmMenu: created with the first popup, never shown
    QList<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_opener;
    QObject* m_closeFilter = nullptr;
};

}  // namespace quorvel
