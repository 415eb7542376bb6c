// The amount keypad's key rules, with a comma and with a point as the locale's separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/AmountKeypad.h"
#include "currency/NumberText.h"
#include "support/BySeparator.h"
#include "support/Keys.h"

namespace quorvel {
namespace {

using test::press;

// Texts below are written for a comma; the point run swaps every comma for a point.
class AmountKeypadTest : public test::BySeparator {};

// One key from each state the keypad can be in. States NEG and OPS are set by the calculator's
// operator keys, so the rows put the keypad in them directly, as the engine does.
struct Transition {
    const char* name;
    const char* readout;  // before the key
    bool pointKeyed;
    EntryState state;
    const char* key;
    const char* expectedReadout;
    bool expectedPoint;
    EntryState expectedState;
};

const Transition transitions[] = {
    {"digit after opening", "0,", false, EntryState::NONE, "5", "5,", false, EntryState::NUMS},
    {"digit replaces a result after an operator", "12", false, EntryState::OPS, "5", "5,", false,
     EntryState::NUMS},
    {"digit replaces a result with decimals", "0,125", false, EntryState::OPS, "5", "5,", false,
     EntryState::NUMS},
    // An operator key leaves PointKeyed as it was; a new amount still starts before the point.
    {"digit after an operator forgets the point", "1,5", true, EntryState::OPS, "5", "5,", false,
     EntryState::NUMS},
    {"digit after CE", "0,", false, EntryState::CE, "5", "5,", false, EntryState::NUMS},
    {"digit goes before the trailing separator", "12,", false, EntryState::NUMS, "5", "125,", false,
     EntryState::NUMS},
    {"digit appended after the point", "12,3", true, EntryState::NUMS, "5", "12,35", true,
     EntryState::NUMS},
    {"digit right after the decimal key", "12,", true, EntryState::NUMS, "5", "12,5", true,
     EntryState::NUMS},
    {"digit in a signed amount stays signed", "-5,", false, EntryState::NUMS, "3", "-53,", false,
     EntryState::NUMS},
    {"digit after a lone minus", "-", false, EntryState::NEG, "5", "-5,", false, EntryState::NUMS},
    {"digit after a minus in front of zero", "-0,", false, EntryState::NEG, "5", "-5,", false,
     EntryState::NUMS},
    {"decimal after opening", "0,", false, EntryState::NONE, ",", "0,", true, EntryState::NUMS},
    {"decimal replaces a result", "12", false, EntryState::OPS, ",", "0,", true, EntryState::NUMS},
    {"decimal after CE", "0,", false, EntryState::CE, ",", "0,", true, EntryState::NUMS},
    {"decimal keeps the digits keyed", "12,", false, EntryState::NUMS, ",", "12,", true,
     EntryState::NUMS},
    {"second decimal changes nothing", "12,3", true, EntryState::NUMS, ",", "12,3", true,
     EntryState::NUMS},
    {"decimal after a lone minus", "-", false, EntryState::NEG, ",", "-0,", true, EntryState::NUMS},
    {"C from NUMS with point", "12,3", true, EntryState::NUMS, "C", "0,", false, EntryState::NONE},
    {"C from NEG", "-", false, EntryState::NEG, "C", "0,", false, EntryState::NONE},
    {"C from OPS", "12", false, EntryState::OPS, "C", "0,", false, EntryState::NONE},
    {"CE from NUMS with point", "12,3", true, EntryState::NUMS, "CE", "0,", false, EntryState::CE},
    {"CE from NEG", "-", false, EntryState::NEG, "CE", "0,", false, EntryState::CE},
    {"CE from OPS", "12", false, EntryState::OPS, "CE", "0,", false, EntryState::CE},
    {"CE from NONE", "0,", false, EntryState::NONE, "CE", "0,", false, EntryState::CE},
};

TEST_P(AmountKeypadTest, EachKeyFromEachState) {
    for (const Transition& t : transitions) {
        SCOPED_TRACE(t.name);
        AmountKeypad keypad(sep());
        keypad.Readout = loc(t.readout);
        keypad.PointKeyed = t.pointKeyed;
        keypad.state = t.state;

        press(keypad, t.key);

        EXPECT_EQ(keypad.Readout, loc(t.expectedReadout));
        EXPECT_EQ(keypad.PointKeyed, t.expectedPoint);
        EXPECT_EQ(text(keypad.state), text(t.expectedState));
    }
}

// Key sequences from a freshly opened keypad, with the readout after every key.
struct Sequence {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> readouts;
};

const Sequence sequences[] = {
    {"digits, decimal, trailing zero kept",
     {"1", "2", ",", "5", "0"},
     {"1,", "12,", "12,", "12,5", "12,50"}},
    {"decimal first", {",", "5"}, {"0,", "0,5"}},
    {"leading zeros stay", {"0", "0", "7"}, {"0,", "00,", "007,"}},
    {"decimal pressed twice", {"3", ",", ",", "1", ","}, {"3,", "3,", "3,", "3,1", "3,1"}},
    {"C then a new amount", {"4", ",", "2", "C", "7", "1"}, {"4,", "4,", "4,2", "0,", "7,", "71,"}},
    {"C forgets the point", {",", "C", "8", "9"}, {"0,", "0,", "8,", "89,"}},
    {"CE then a new amount",
     {"4", ",", "2", "CE", "7", ",", "1"},
     {"4,", "4,", "4,2", "0,", "7,", "7,", "7,1"}},
};

TEST_P(AmountKeypadTest, SequencesFromOpening) {
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        AmountKeypad keypad(sep());
        EXPECT_EQ(keypad.Readout, loc("0,"));
        ASSERT_EQ(s.keys.size(), s.readouts.size());
        for (std::size_t i = 0; i < s.keys.size(); ++i) {
            SCOPED_TRACE("after key " + std::to_string(i + 1) + " '" + s.keys[i] + "'");
            press(keypad, s.keys[i]);
            EXPECT_EQ(keypad.Readout, loc(s.readouts[i]));
            // Every text the keypad builds is a number for the locale's reader.
            EXPECT_TRUE(parseLocaleNumber(keypad.Readout, sep()).has_value()) << keypad.Readout;
        }
    }
}

TEST_P(AmountKeypadTest, InitialiseAndCancelStartAFreshEntry) {
    AmountKeypad keypad(sep());
    EXPECT_EQ(keypad.Readout, loc("0,"));
    EXPECT_FALSE(keypad.PointKeyed);
    EXPECT_EQ(text(keypad.state), "NONE");
    EXPECT_EQ(keypad.decimalCaption(), sep());

    for (const std::string key : {"1", ",", "2"}) press(keypad, key);
    keypad.initialise();
    press(keypad, "3");
    EXPECT_EQ(keypad.Readout, loc("3,")) << "initialise() must forget the point";

    for (const std::string key : {",", "2"}) press(keypad, key);
    keypad.cancel();
    EXPECT_EQ(keypad.Readout, loc("0,"));
    EXPECT_EQ(text(keypad.state), "NONE");
    press(keypad, "4");
    EXPECT_EQ(keypad.Readout, loc("4,"));
}

TEST_P(AmountKeypadTest, NoLimitOnTheNumberOfDigits) {
    AmountKeypad keypad(sep());
    std::string digits;
    for (int i = 0; i < 400; ++i) {
        keypad.digit(i % 10);
        digits += static_cast<char>('0' + i % 10);
    }
    EXPECT_EQ(keypad.Readout, digits + sep());
    keypad.decimal();
    for (int i = 0; i < 400; ++i) keypad.digit(9);
    EXPECT_EQ(keypad.Readout, digits + sep() + std::string(400, '9'));
}

TEST_P(AmountKeypadTest, KeyOutsideTheDigitsIsIgnored) {
    AmountKeypad keypad(sep());
    keypad.digit(1);
    for (int bad : {-1, 10, 42}) keypad.digit(bad);
    EXPECT_EQ(keypad.Readout, loc("1,"));
    EXPECT_EQ(text(keypad.state), "NUMS");
}

// Keys from a freshly opened keypad, "<" standing for Backspace, and the readout after them; then
// one more digit, which shows whether the point is still keyed and whether a new amount began.
struct Erased {
    const char* keys;
    const char* readout;
    const char* state;
    const char* afterSeven;
};

const Erased erasures[] = {
    {"123<", "12,", "NUMS", "127,"},
    {"123,<", "123,", "NUMS", "1237,"},  // the separator keyed is erased, the text keeps its mark
    {"123,<<", "12,", "NUMS", "127,"},
    {"12,5<", "12,", "NUMS", "12,7"},  // the point stays keyed: the next digit is a decimal
    {"12,50<", "12,5", "NUMS", "12,57"},
    {"12,5<<<", "1,", "NUMS", "17,"},
    {"5<", "0,", "NONE", "7,"},  // one digit left gives the zero text, and a fresh amount
    {"12<<", "0,", "NONE", "7,"},
    {"12<<<<", "0,", "NONE", "7,"},
    {",<", "0,", "NUMS", "07,"},  // the decimal key left the zero it shows: that digit stands
    {",<<", "0,", "NONE", "7,"},
    {"<", "0,", "NONE", "7,"},  // nothing keyed: nothing to erase
    {"4C<", "0,", "NONE", "7,"},
    {"007<", "00,", "NUMS", "007,"},
};

TEST_P(AmountKeypadTest, BackspaceErasesTheLastKeyedCharacter) {
    for (const Erased& e : erasures) {
        SCOPED_TRACE(e.keys);
        AmountKeypad keypad(sep());
        for (const char key : std::string_view(e.keys)) {
            if (key == '<')
                keypad.backspace();
            else
                press(keypad, std::string(1, key));
        }
        EXPECT_EQ(keypad.Readout, loc(e.readout));
        EXPECT_EQ(text(keypad.state), e.state);
        press(keypad, "7");
        EXPECT_EQ(keypad.Readout, loc(e.afterSeven));
    }
}

// On the calculator nothing is being keyed after an operator, "=" or CE, and a lone "-" waits
// for its amount: Backspace leaves all of it. Erasing the whole operand keyed after an operator
// leaves the entry as CE does, so the operand counted stays as it was.
TEST_P(AmountKeypadTest, BackspaceOutsideAnAmountBeingKeyedChangesNothing) {
    struct Case {
        const char* readout;
        bool pointKeyed;
        EntryState state;
    } cases[] = {{"12", false, EntryState::OPS},
                 {"1,5", true, EntryState::OPS},
                 {"0,", false, EntryState::CE},
                 {"-", false, EntryState::NEG},
                 {"-0,", false, EntryState::NEG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readout);
        AmountKeypad keypad(sep());
        keypad.Readout = loc(c.readout);
        keypad.PointKeyed = c.pointKeyed;
        keypad.state = c.state;
        keypad.backspace();
        EXPECT_EQ(keypad.Readout, loc(c.readout));
        EXPECT_EQ(keypad.PointKeyed, c.pointKeyed);
        EXPECT_EQ(text(keypad.state), text(c.state));
    }
    struct Begun {
        const char* key;
        int backspaces;  // a digit goes at once, the decimal key's zero after its mark
    } const begins[] = {{"3", 1}, {",", 2}};
    for (const EntryState begun : {EntryState::OPS, EntryState::CE, EntryState::NEG}) {
        for (const Begun& b : begins) {
            SCOPED_TRACE(std::string(text(begun)) + " then " + b.key);
            AmountKeypad keypad(sep());
            keypad.Readout = loc("12");
            keypad.state = begun;
            press(keypad, b.key);
            for (int i = 0; i < b.backspaces; ++i) keypad.backspace();
            EXPECT_EQ(keypad.Readout, loc("0,"));
            EXPECT_EQ(text(keypad.state), "CE");
        }
    }
}

// A paste is the amount cleared and its keys typed, from every state the keypad can be in.
TEST_P(AmountKeypadTest, PasteTypesItsKeysInPlaceOfTheAmountBeingKeyed) {
    struct Case {
        const char* keyedBefore;  // from opening, or "" for the state set below
        const char* readout;
        bool pointKeyed;
        EntryState state;
        const char* pasted;
        const char* expected;
        bool expectedPoint;
    } cases[] = {
        {"", "0,", false, EntryState::NONE, "250", "250,", false},
        {"", "0,", false, EntryState::NONE, "12.5", "12,5", true},
        {"", "0,", false, EntryState::NONE, ".5", "0,5", true},
        {"", "0,", false, EntryState::NONE, "5.", "5,", true},
        {"", "0,", false, EntryState::NONE, "007", "007,", false},
        {"98,7", "", false, EntryState::NUMS, "3", "3,", false},  // the keyed point forgotten
        {"98", "", false, EntryState::NUMS, "1.25", "1,25", true},
        {"", "12", false, EntryState::OPS, "3", "3,", false},
        {"", "1,5", true, EntryState::OPS, "3", "3,", false},
        {"", "0,", false, EntryState::CE, "3.5", "3,5", true},
        {"", "-", false, EntryState::NEG, "3", "-3,", false},  // the lone minus waits for it
        {"", "-", false, EntryState::NEG, ".5", "-0,5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyedBefore) + c.readout + " then " + c.pasted);
        AmountKeypad keypad(sep());
        if (*c.keyedBefore) {
            for (const char key : std::string_view(c.keyedBefore))
                press(keypad, std::string(1, key));
        } else {
            keypad.Readout = loc(c.readout);
            keypad.PointKeyed = c.pointKeyed;
            keypad.state = c.state;
        }
        keypad.paste(c.pasted);
        EXPECT_EQ(keypad.Readout, loc(c.expected));
        EXPECT_EQ(keypad.PointKeyed, c.expectedPoint);
        EXPECT_EQ(text(keypad.state), "NUMS");
    }
    // An amount keyed after a lone "-" keeps it in front when a paste replaces its digits.
    AmountKeypad signedAmount(sep());
    signedAmount.Readout = "-";
    signedAmount.state = EntryState::NEG;
    press(signedAmount, "5");
    signedAmount.paste("3");
    EXPECT_EQ(signedAmount.Readout, loc("-3,"));

    // A pasted amount is keyed like any other: the next digit goes on, Backspace erases it.
    AmountKeypad keypad(sep());
    keypad.paste("12");
    press(keypad, "3");
    EXPECT_EQ(keypad.Readout, loc("123,"));
    for (int i = 0; i < 3; ++i) keypad.backspace();
    EXPECT_EQ(keypad.Readout, loc("0,"));
    EXPECT_EQ(text(keypad.state), "NONE");
}

TEST(AmountKeypadChanges, EachOperationTellsOnceWhenItIsDone) {
    // What the keypad's view hears: once per operation, a paste of several keys included, with
    // the readout as the operation left it.
    struct Case {
        const char* what;
        std::function<void(AmountKeypad&)> operation;
        const char* readout;
    } cases[] = {
        {"initialise", [](AmountKeypad& k) { k.initialise(); }, "0,"},
        {"digit", [](AmountKeypad& k) { k.digit(4); }, "124,"},
        {"decimal", [](AmountKeypad& k) { k.decimal(); }, "12,"},
        {"cancel", [](AmountKeypad& k) { k.cancel(); }, "0,"},
        {"cancel entry", [](AmountKeypad& k) { k.cancelEntry(); }, "0,"},
        {"backspace", [](AmountKeypad& k) { k.backspace(); }, "1,"},
        {"paste", [](AmountKeypad& k) { k.paste("3.25"); }, "3,25"},
        {"an operator's readout", [](AmountKeypad& k) { k.setReadout("-"); }, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmountKeypad keypad(",");
        keypad.digit(1);
        keypad.digit(2);
        std::vector<std::string> told;
        keypad.onChange([&] { told.push_back(keypad.Readout); });
        c.operation(keypad);
        EXPECT_EQ(told, std::vector<std::string>{c.readout});
    }
}

TEST(AmountKeypadChanges, ACopyTellsNoneButItsOwnFunction) {
    AmountKeypad keypad(",");
    int original = 0;
    keypad.onChange([&] { ++original; });
    AmountKeypad copy = keypad;
    copy.digit(5);
    EXPECT_EQ(original, 0);
    EXPECT_EQ(copy.Readout, "5,");

    AmountKeypad other(",");
    int others = 0;
    other.onChange([&] { ++others; });
    other = copy;  // the value, not the function
    EXPECT_EQ(other.Readout, "5,");
    other.digit(6);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(original, 0);
}

INSTANTIATE_TEST_SUITE_P(Separators, AmountKeypadTest, test::separators(), test::separatorName);

}  // namespace
}  // namespace quorvel
