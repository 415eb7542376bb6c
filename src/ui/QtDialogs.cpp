// Modal message boxes with the exact texts and titles of the program.
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

#include "ui/Flags.h"
#include "ui/HeldClicks.h"

namespace quorvel {
namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int runBox(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
           std::string_view text, std::string_view title) {
    // Qt's own texts are wanted for the buttons of the boxes only: loaded with the first box.
    static const bool translated = installSystemTranslations(*QCoreApplication::instance());
    (void)translated;
    // On the heap and watched: should the window behind go away while the box is open, it takes
    // the box with it and the box must not be deleted a second time here.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, qs(title), qs(text), buttons,
                                                QApplication::activeWindow());
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setWindowIcon(appIcon());
    box->setDefaultButton(defaultButton);
    box->setWindowModality(Qt::ApplicationModal);
    HeldClicks held(box);
    const int answer = box->exec();
    delete box.data();
    return answer;
}

}  // namespace

void QtDialogs::errorReport(int number) {
    runBox(QMessageBox::Ok, QMessageBox::Ok, errorReportText(number), ErrorTitle);
}

void QtDialogs::message(std::string_view text, std::string_view title) {
    runBox(QMessageBox::Ok, QMessageBox::Ok, text, title);
}

bool QtDialogs::askYesNo(std::string_view text, std::string_view title) {
    return runBox(QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, text, title) ==
           QMessageBox::Yes;
}

bool installSystemTranslations(QCoreApplication& app, const QLocale& locale) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace quorvel
