// Modal message boxes with the exact texts and titles of the program.
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "ui/Flags.h"

namespace quorvel {
namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int runBox(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
           std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::NoIcon, qs(title), qs(text), buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowIcon(appIcon());
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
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

void installSystemTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace quorvel
