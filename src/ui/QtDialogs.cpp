// Modal message boxes with the exact texts and titles of the program.
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

#include "ui/Flags.h"

namespace quorvel {
namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// While a box is open the user can only answer it, but a click that a key press started before
// the box opened (an access key presses its button and releases it a moment later, on a timer)
// would still land on a button of the window behind, and run a second handler of that window
// while the first waits for the answer: it could close the window under the running handler.
// Such clicks wait until the box is answered.
class HeldButtonClicks final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Timer && qobject_cast<QAbstractButton*>(watched) &&
               !isInBox(watched);
    }

private:
    static bool isInBox(QObject* object) {
        for (; object; object = object->parent())
            if (qobject_cast<QMessageBox*>(object)) return true;
        return false;
    }
};

int runBox(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
           std::string_view text, std::string_view title) {
    // On the heap and watched: should the window behind go away while the box is open, it takes
    // the box with it and the box must not be deleted a second time here.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, qs(title), qs(text), buttons,
                                                QApplication::activeWindow());
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setWindowIcon(appIcon());
    box->setDefaultButton(defaultButton);
    box->setWindowModality(Qt::ApplicationModal);
    HeldButtonClicks held;
    qApp->installEventFilter(&held);
    const int answer = box->exec();
    qApp->removeEventFilter(&held);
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
