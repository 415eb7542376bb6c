// The program-wide records and the platform services, created once in main and handed to windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/ClipboardReader.h"
#include "app/Dialogs.h"
#include "app/FileChooser.h"
#include "app/Services.h"
#include "calculator/CurrencyReadout.h"
#include "currency/RateStore.h"
#include "currency/ReferenceRates.h"
#include "editor/RateImport.h"
#include "printing/PrintRequest.h"

namespace quorvel {

// Where the editor brings the central bank's rates in from, on the user's request: the file
// chooser, the address and bounds of a download, the rates module that reads and downloads, and
// the machine's date that a file's day is checked against.
struct ReferenceAccess {
    FileChooser* chooser = nullptr;  // none: an import asks for no file
    std::string address;             // none: no download is started
    int timeoutMs = 20'000;
    std::int64_t maxBytes = std::int64_t{1} << 20;
    std::filesystem::path module;  // none: the module beside the program
    std::function<CalendarDay()> today = localToday;
};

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
    ReferenceAccess reference;
};

}  // namespace quorvel
