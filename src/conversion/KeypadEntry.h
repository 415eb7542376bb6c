// What an amount keypad keys into.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The entry behind a window's keypad: the amount of a panel or of the calculator, or the rate of
// the editor's selected row. The keypad applies its keys, Backspace and a paste to it, shows its
// decimal caption and announces its readout; the entry tells it, through the function given to
// onChange(), each time its readout may have changed, whoever changed it.
class KeypadEntry {
public:
    using Changed = std::function<void()>;

    virtual ~KeypadEntry() = default;

    virtual void digit(int d) = 0;  // 0..9
    virtual void decimal() = 0;
    virtual void cancel() = 0;  // the C key
    virtual void backspace() = 0;
    // The keys of pastedKeys() ('0' to '9', '.' the decimal key) in place of the amount.
    virtual void paste(std::string_view keys) = 0;

    // The text Ctrl+C puts on the clipboard when no figure is selected; nothing when there is
    // none to copy.
    virtual std::optional<std::string> copied() const = 0;
    virtual const std::string& readout() const = 0;
    virtual const std::string& decimalCaption() const = 0;

    // `changed` runs after every change of the entry from now on (one function at a time).
    virtual void onChange(Changed changed) = 0;

protected:
    KeypadEntry() = default;
    KeypadEntry(const KeypadEntry&) = default;
    KeypadEntry& operator=(const KeypadEntry&) = default;
};

}  // namespace quorvel
