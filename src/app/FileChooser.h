// The desktop's file chooser, as an interface: Qt's file dialog in the program, a double in tests.
#pragma once

#include <filesystem>
#include <optional>

// The window the chooser stands over is Qt's own and passes through untouched.
class QWidget;

namespace quorvel {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Asks for one of the central bank's rates files, modal over `parent`: the path chosen, or
    // nothing when the chooser was closed without a file.
    virtual std::optional<std::filesystem::path> chooseRatesFile(QWidget& parent) = 0;
};

}  // namespace quorvel
