// Quorvel: converts amounts between the euro and nineteen national currencies.
//
// How the program is put together. Everything that decides something lives in quorvel_core, in
// plain C++ without Qt: the currency table, the rate store and its file "Change.txt", the
// cross rates, the four-decimal number and the locale number texts, the amount keypad, the
// calculator engine and the print record. The windows (quorvel_widgets) only wire their
// controls to those objects and copy texts into labels; they reach the platform through small
// seams (message boxes, screen size, printer, decimal separator) so tests can replace each one.
// One AppContext, made here, holds the program-wide records (the rates, the calculator's target,
// the print record) and the services; the navigator creates each window with it, and every
// window that leaves closes itself (deleted once its handler has returned) and asks the
// navigator for the next one, so exactly one window is visible between two events.

#include <QApplication>

#include "app/AppContext.h"
#include "shell/AppNavigator.h"
#include "ui/Application.h"
#include "ui/QtDialogs.h"
#include "ui/QtServices.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const quorvel::FontListReader fonts;
    quorvel::setUpApplication(app);

    quorvel::QtDialogs dialogs;
    quorvel::QtScreen screen;
    quorvel::QtPrinter printer;
    quorvel::AppContext context(dialogs, screen, printer, quorvel::systemDecimalSeparator());
    quorvel::AppNavigator navigator(context);
    navigator.showMain();
    return QApplication::exec();
}
