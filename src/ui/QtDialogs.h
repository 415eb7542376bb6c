// The message boxes of the program as modal QMessageBox dialogs.
#pragma once

#include <QLocale>

#include "app/Dialogs.h"

class QCoreApplication;

namespace quorvel {

class QtDialogs final : public Dialogs {
public:
    void errorReport(int number) override;
    void message(std::string_view text, std::string_view title) override;
    Answer askYesNo(std::string_view text, std::string_view title) override;
};

// Loads Qt's own translations for a locale, the system's by default (Oui/Non on a French
// system); the first box does it. Returns false when Qt has no translation for it (the buttons
// then stay in English).
bool installSystemTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

}  // namespace quorvel
