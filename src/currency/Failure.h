// Failure numbers shown to the user in "Erreur numéro N ." reports.
#pragma once

namespace quorvel {

// The numbers are the program's own and are documented in the README. A core operation
// returns them as values; the windows turn them into reports.
enum class Failure : int {
    Overflow = 6,           // a number beyond the range of its type (double or four-decimal)
    DivisionByZero = 11,    // a conversion that divides by a zero or missing rate
    BadFileNumber = 52,     // a read after the rates file failed to open
    FileNotFound = 53,      // "Change.txt" does not exist
    DiskFull = 61,          // a save that ran out of space
    InputPastEnd = 62,      // a read beyond the end of the rates file
    PermissionDenied = 70,  // a save or read refused by the system
    PathAccess = 75,        // the rates file exists but cannot be opened or replaced
    PrinterError = 482,     // the printer refused or failed the page
    NoDefaultPrinter = 484  // no default printer is set up
};

constexpr int number(Failure f) { return static_cast<int>(f); }

}  // namespace quorvel
