// Modal message boxes with the exact texts and titles of the program.
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

#include "ui/Flags.h"
#include "ui/HeldClicks.h"
#include "ui/Text.h"

namespace quorvel {
namespace {

// Notes whether a box was closed without an answer. Qt takes Escape, and a close asked for by the
// desktop, as a click on the box's escape button (No, in a question): the box does not tell them
// from the click itself.
class Dismissal final : public QObject {
public:
    explicit Dismissal(QMessageBox& box) {
        QObject::connect(&box, &QMessageBox::buttonClicked, this, [this] { m_answered = true; });
        box.installEventFilter(this);
    }
    bool dismissed() const { return m_dismissed; }

    bool eventFilter(QObject*, QEvent* event) override {
        if (m_answered) return false;
        if (event->type() == QEvent::Close ||
            (event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)))
            m_dismissed = true;
        return false;
    }

private:
    bool m_answered = false;
    bool m_dismissed = false;
};

struct BoxResult {
    int button;      // the standard button clicked, or Qt's for a dismissed box
    bool dismissed;  // closed by Escape or by the desktop, without a click on a button
};

BoxResult runBox(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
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
    // A desktop theme may give OK an access key (GNOME's underlines its O); Qt's own text has
    // none, as the boxes were drawn.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
    box->setWindowModality(Qt::ApplicationModal);
    HeldClicks held(box);
    const Dismissal dismissal(*box);
    const int button = box->exec();
    delete box.data();
    return {button, dismissal.dismissed()};
}

}  // namespace

void QtDialogs::errorReport(int number) {
    runBox(QMessageBox::Ok, QMessageBox::Ok, errorReportText(number), ErrorTitle);
}

void QtDialogs::message(std::string_view text, std::string_view title) {
    runBox(QMessageBox::Ok, QMessageBox::Ok, text, title);
}

Answer QtDialogs::askYesNo(std::string_view text, std::string_view title) {
    const BoxResult result =
        runBox(QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, text, title);
    if (result.dismissed) return Answer::Dismissed;
    return result.button == QMessageBox::Yes ? Answer::Yes : Answer::No;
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
