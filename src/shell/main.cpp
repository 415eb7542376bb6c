// Quorvel: converts amounts between the euro and nineteen national currencies.
//
// Makes the services and the program-wide context, and shows the main window; from then on the
// navigator makes every window. docs/architecture.md draws the floors and how things travel.

#include <QApplication>

#include "app/AppContext.h"
#include "shell/AppNavigator.h"
#include "ui/Application.h"
#include "ui/QtDialogs.h"
#include "ui/QtFileChooser.h"
#include "ui/QtServices.h"
#include "ui/ReferenceFiles.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const quorvel::FontListReader fonts;
    quorvel::setUpApplication(app);

    quorvel::QtDialogs dialogs;
    quorvel::QtScreen screen;
    quorvel::QtPrinter printer;
    quorvel::AppContext context(dialogs, screen, printer, quorvel::systemDecimalSeparator());
    // The bank's rates, brought in only when the editor asks: the module that reads and
    // downloads them is loaded then.
    quorvel::QtFileChooser chooser;
    context.reference.chooser = &chooser;
    context.reference.address = quorvel::referenceRatesAddress().toString().toStdString();
    quorvel::AppNavigator navigator(context);
    navigator.showMain();
    return QApplication::exec();
}
