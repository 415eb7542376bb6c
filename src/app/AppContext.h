// The program-wide records and the platform services, created once in main and handed to windows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/ClipboardReader.h"
#include "app/Dialogs.h"
#include "app/Services.h"
#include "calculator/CurrencyReadout.h"
#include "currency/RateStore.h"
#include "printing/PrintRequest.h"

namespace quorvel {

struct AppContext {
    AppContext(Dialogs& dialogs, Screen& screen, Printer& printer, std::string separator,
               std::filesystem::path folder = ".")
        : dialogs(dialogs),
          screen(screen),
          printer(printer),
          separator(std::move(separator)),
          folder(std::move(folder)) {}

    // The records shared by all windows for the whole run.
    RateStore rateStore;
    std::optional<CalcTarget> calcTarget;  // empty until the first choice
    PrintRequest printRequest;

    // The services.
    Dialogs& dialogs;
    Screen& screen;
    Printer& printer;
    std::string separator;         // the locale's decimal separator
    std::filesystem::path folder;  // where "Change.txt" lives: the working directory
    // Where the pastes are read: none, the desktop's clipboard (each window reads it through its
    // own ui/Clipboard.h reader); a test sets its double.
    ClipboardReader* clipboard = nullptr;
};

}  // namespace quorvel
