// The popup menus of the main window.
#include "shell/MenuHost.h"

#include "ui/Fonts.h"

namespace quorvel {
namespace {

// Builds the two popup menus and names their actions. The main window runs a menu and compares the
// action it gets back with the pointers kept here, so captions can change without touching that
// choice.
QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

MenuHost::MenuHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("FrmMenu"));

    mnuConversion = new QMenu(QStringLiteral("C&onversion"));
    mnuConversion->setObjectName(QStringLiteral("mnuConversion"));
    mnuEuro = addItem(mnuConversion, "mnuEuro", QStringLiteral("&Euro"));
    mnuFranc = addItem(mnuConversion, "mnuFranc", QStringLiteral("&Franc"));
    mnuDollar = addItem(mnuConversion, "mnuDollar", QStringLiteral("&Dollar"));
    mnuMark = addItem(mnuConversion, "mnuMark", QStringLiteral("&Mark"));

    mnuCalculette = new QMenu(QStringLiteral("&Calculette"));
    mnuCalculette->setObjectName(QStringLiteral("mnuCalculette"));
    mnuFFR = addItem(mnuCalculette, "mnuFFR", QStringLiteral("&Franc"));
    mnuUSD = addItem(mnuCalculette, "mnuUSD", QStringLiteral("&Dollar"));
    mnuDEM = addItem(mnuCalculette, "mnuDEM", QStringLiteral("&Mark"));

    // Without a parent the menus inherit no font from this window, so each is given its own.
    for (QMenu* menu : {mnuConversion, mnuCalculette}) menu->setFont(defaultFont());
}

MenuHost::~MenuHost() {
    // No parent deletes the menus, so it happens here; the actions belong to their menu and go
    // with it.
    delete mnuConversion;
    delete mnuCalculette;
}

}  // namespace quorvel
