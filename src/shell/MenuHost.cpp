// The popup menus of the main window.
#include "shell/MenuHost.h"

#include <QMenu>

#include "currency/CurrencyTable.h"
#include "ui/Commands.h"
#include "ui/Fonts.h"

namespace quorvel {
namespace {

// An entry that carries what choosing it means: a base position, or a target's number.
void addItem(QMenu* menu, const char* name, const QString& caption, int meaning) {
    // The menu owns the action. The number stored as its data is what chosenMeaning() reads back,
    // so the caption can change freely.
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setData(meaning);
}

// A dismissed popup gives nullopt rather than 0, so an entry whose meaning is 0 still counts as a
// choice.
std::optional<int> chosenMeaning(Commands& commands, QMenu& popup) {
    const QAction* chosen = commands.choose(popup);
    if (!chosen) return std::nullopt;
    return chosen->data().toInt();
}

}  // namespace

MenuHost::MenuHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("FrmMenu"));

    // Made without a parent, both menus have to be deleted in the destructor.
    mnuConversion = new QMenu(QStringLiteral("C&onversion"));
    mnuConversion->setObjectName(QStringLiteral("mnuConversion"));
    addItem(mnuConversion, "mnuEuro", QStringLiteral("&Euro"), EUR);
    addItem(mnuConversion, "mnuFranc", QStringLiteral("&Franc"), FFR);
    addItem(mnuConversion, "mnuDollar", QStringLiteral("&Dollar"), USD);
    addItem(mnuConversion, "mnuMark", QStringLiteral("&Mark"), DEM);

    mnuCalculette = new QMenu(QStringLiteral("&Calculette"));
    mnuCalculette->setObjectName(QStringLiteral("mnuCalculette"));
    // "&Franc" stands in both menus with different meanings: FFR there, a CalcTarget here. The
    // enum is stored as an int and cast back in chooseCalculette().
    addItem(mnuCalculette, "mnuFFR", QStringLiteral("&Franc"), static_cast<int>(CalcTarget::Franc));
    addItem(mnuCalculette, "mnuUSD", QStringLiteral("&Dollar"),
            static_cast<int>(CalcTarget::Dollar));
    addItem(mnuCalculette, "mnuDEM", QStringLiteral("&Mark"), static_cast<int>(CalcTarget::Mark));

    for (QMenu* menu : {mnuConversion, mnuCalculette}) menu->setFont(defaultFont());
}

MenuHost::~MenuHost() {
    delete mnuConversion;
    delete mnuCalculette;
}

std::optional<int> MenuHost::chooseConversion(Commands& commands) {
    return chosenMeaning(commands, *mnuConversion);
}

// The cast back holds because each entry of mnuCalculette was filled from a CalcTarget; an entry
// with another number would break it.
std::optional<CalcTarget> MenuHost::chooseCalculette(Commands& commands) {
    if (const std::optional<int> target = chosenMeaning(commands, *mnuCalculette))
        return static_cast<CalcTarget>(*target);
    return std::nullopt;
}

}  // namespace quorvel
