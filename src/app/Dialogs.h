// The message boxes the program shows, as an interface: Qt boxes in the program, a recorder in
// tests.
#pragma once

#include <string>
#include <string_view>

#include "currency/Failure.h"

namespace quorvel {

// The answer to a Yes/No question: a button, or the box closed without one (Escape, or a close
// asked for by the desktop).
enum class Answer { Yes, No, Dismissed };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal box titled "Erreur" with the text "Erreur numéro N ." and one OK button.
    virtual void errorReport(int number) = 0;

    // Modal box with a text, a title, one OK button and no icon ("Division par zero?").
    virtual void message(std::string_view text, std::string_view title) = 0;

    // Modal question with Yes and No buttons (Oui/Non on a French system), Yes as the default
    // button, no icon.
    virtual Answer askYesNo(std::string_view text, std::string_view title) = 0;

    void report(Failure failure) { errorReport(number(failure)); }
};

// The text of an error report: "Erreur numéro 53 .".
std::string errorReportText(int number);

inline constexpr std::string_view ErrorTitle = "Erreur";

}  // namespace quorvel
