// The message boxes of the program as modal QMessageBox dialogs.
#pragma once

#include "ui/Dialogs.h"

class QCoreApplication;

namespace quorvel {

class QtDialogs final : public Dialogs {
public:
    void errorReport(int number) override;
    void message(std::string_view text, std::string_view title) override;
    bool askYesNo(std::string_view text, std::string_view title) override;
};

// Loads Qt's own translations for the system locale (Oui/Non on a French system).
void installSystemTranslations(QCoreApplication& app);

}  // namespace quorvel
