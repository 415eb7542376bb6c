// The calculator's operator keys on its keypad, with a comma and with a point as separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calculator/CalculatorEngine.h"
#include "conversion/AmountKeypad.h"
#include "currency/NumberText.h"
#include "support/BySeparator.h"
#include "support/Keys.h"

namespace quorvel {
namespace {

constexpr Refusal division = Refusal::DivisionByZero;
constexpr Refusal overflow = Refusal::Overflow;

using test::isOperatorKey;
using test::press;
using test::pressKeys;

// Texts below are written for a comma; the point run swaps every comma for a point.
class CalculatorEngineTest : public test::BySeparator {};

struct KeyedCase {
    const char* keys;
    const char* readout;
    EntryState state;
    std::vector<Refusal> refused;
};

const std::vector<KeyedCase>& keyedCases() {
    static const std::vector<KeyedCase> cases = {
        {"1 2 + 3 =", "15", EntryState::OPS, {}},
        {"2 + 3 X 4 =", "20", EntryState::OPS, {}},
        {"1 / 8 =", "0,125", EntryState::OPS, {}},
        {"1 / 3 =", "0,333333333333333", EntryState::OPS, {}},
        {"-", "-0,", EntryState::NEG, {}},
        {"- 5", "-5,", EntryState::NUMS, {}},
        {"- 5 X 2 =", "-10", EntryState::OPS, {}},
        {"- , 5 X 2 =", "-1", EntryState::OPS, {}},
        {"5 + -", "-", EntryState::NEG, {}},
        {"5 + - 3 =", "2", EntryState::OPS, {}},
        {"5 - - 3 =", "8", EntryState::OPS, {}},
        {"5 X - 2 =", "-10", EntryState::OPS, {}},
        {"- - 5 =", "-5,", EntryState::OPS, {}},
        {"5 + - = 3 =", "2", EntryState::OPS, {}},
        {"5 + 3 = - 2 =", "6", EntryState::OPS, {}},
        {"5 + 3 = 7 + 1 =", "8", EntryState::OPS, {}},
        {"5 + X 2 =", "10", EntryState::OPS, {}},
        {"+ 5 X 2 =", "10", EntryState::OPS, {}},
        {"5 + 3 CE 4 =", "9", EntryState::OPS, {}},
        {"5 + 3 CE =", "0,", EntryState::OPS, {}},
        {"1 / 3 X 3 =", "1", EntryState::OPS, {}},
        {"1 / 3 = X 3 =", "0,999999999999999", EntryState::OPS, {}},
        {"1,5 + 2,25 =", "3,75", EntryState::OPS, {}},
        {"10000000 X 100000000 = / 10 =", "100000000000000", EntryState::OPS, {}},
        {"8 / 0 =", "8,", EntryState::OPS, {division}},
        {"8 / 0 = + 1 =", "9", EntryState::OPS, {division}},
        {"8 / 0,00 =", "8,", EntryState::OPS, {division}},
        {"8 / - 0 =", "8,", EntryState::OPS, {division}},
        {"2 + 6 / 0 =", "8", EntryState::OPS, {division}},
        {"1 / 0 + 0 / 0 =", "1", EntryState::OPS, {division, division}},
        {"5 = =", "5,", EntryState::OPS, {}},
        {"5 + 3 C", "0,", EntryState::NONE, {}},
        {"5 + 3 C 2 =", "2,", EntryState::OPS, {}},
        {"5 X 3 C - 4 + 1 =", "-3", EntryState::OPS, {}},
        {"5 + - C 2 =", "2,", EntryState::OPS, {}},
    };
    return cases;
}

TEST_P(CalculatorEngineTest, KeySequences) {
    for (const KeyedCase& c : keyedCases()) {
        SCOPED_TRACE(c.keys);
        AmountKeypad keypad(sep());
        CalculatorEngine calc(keypad);
        EXPECT_EQ(pressKeys(calc, c.keys), c.refused);
        EXPECT_EQ(keypad.Readout, loc(c.readout));
        EXPECT_EQ(text(keypad.state), text(c.state));
    }
}

// One row per line of the engine's state table: the keys that reach the state, the operator key
// pressed there, and the whole engine state afterwards.
struct StateCase {
    const char* name;
    const char* setup;
    const char* key;
    std::int16_t count;
    EntryState state;
    const char* pending;
    const char* readout;
    Operand first;  // texts written with a comma
};

const std::vector<StateCase>& stateCases() {
    static const std::vector<StateCase> cases = {
        {"0 NUMS: the amount becomes the first operand", "7", "X", 1, EntryState::OPS, "X", "7,",
         std::string("7,")},
        {"0 NONE, minus: signs the zero text", "", "-", 0, EntryState::NEG, " ", "-0,", 0.0},
        {"0 OPS, minus: signs the zero text, pending kept", "+", "-", 0, EntryState::NEG, "+",
         "-0,", 0.0},
        {"0 CE, minus: signs the zero text", "CE", "-", 0, EntryState::NEG, " ", "-0,", 0.0},
        {"0 NONE, plus: only pending", "", "+", 0, EntryState::OPS, "+", "0,", 0.0},
        {"0 NONE, equals: only pending", "", "=", 0, EntryState::OPS, "=", "0,", 0.0},
        {"0 NEG: nothing", "-", "X", 0, EntryState::NEG, " ", "-0,", 0.0},
        {"0 NEG, minus again: nothing", "-", "-", 0, EntryState::NEG, " ", "-0,", 0.0},
        {"1 NUMS: operation, result kept as a number", "5 + 3", "X", 1, EntryState::OPS, "X", "8",
         8.0},
        {"1 NUMS after equals: operand replaces result", "5 + 3 = 7", "-", 1, EntryState::OPS, "-",
         "7", 7.0},
        {"1 OPS, minus: begins the second operand", "5 +", "-", 1, EntryState::NEG, "+", "-",
         std::string("5,")},
        {"1 CE, minus: begins the second operand", "5 + 3 CE", "-", 1, EntryState::NEG, "+", "-",
         std::string("0,")},
        {"1 OPS, minus after equals: subtracts", "5 + 3 =", "-", 1, EntryState::OPS, "-", "8",
         std::string("8")},
        {"1 OPS, other key: replaces pending", "5 +", "/", 1, EntryState::OPS, "/", "5,",
         std::string("5,")},
        {"1 CE, equals: zero text becomes the operand", "5 + 3 CE", "=", 1, EntryState::OPS, "=",
         "0,", std::string("0,")},
        {"1 NEG: nothing", "5 + -", "=", 1, EntryState::NEG, "+", "-", std::string("5,")},
        {"C: operands back to 0", "5 + 3 X", "C", 0, EntryState::NONE, " ", "0,", 0.0},
        {"unknown caption: nothing", "5 +", "x", 1, EntryState::OPS, "+", "5,", std::string("5,")},
    };
    return cases;
}

TEST_P(CalculatorEngineTest, StateTable) {
    for (const StateCase& c : stateCases()) {
        SCOPED_TRACE(c.name);
        AmountKeypad keypad(sep());
        CalculatorEngine calc(keypad);
        EXPECT_TRUE(pressKeys(calc, c.setup).empty());
        if (std::string(c.key) == "x")
            EXPECT_EQ(calc.operatorKey(c.key), std::nullopt);
        else
            EXPECT_EQ(press(calc, c.key), std::nullopt);

        EXPECT_EQ(calc.OperandCount, c.count);
        EXPECT_EQ(text(keypad.state), text(c.state));
        EXPECT_EQ(calc.PendingOperator, c.pending);
        EXPECT_EQ(keypad.Readout, loc(c.readout));
        Operand first = c.first;
        if (auto* s = std::get_if<std::string>(&first)) *s = loc(*s);
        EXPECT_TRUE(calc.FirstOperand == first) << "FirstOperand differs";
    }
}

TEST_P(CalculatorEngineTest, ARefusedKeyWaitsUntilItsRefusalHasBeenShown) {
    AmountKeypad keypad(sep());
    CalculatorEngine calc(keypad);
    for (const char* key : {"8", "/", "0"}) {
        if (key[0] >= '0' && key[0] <= '9')
            keypad.digit(key[0] - '0');
        else
            ASSERT_FALSE(calc.operatorKey(key));
    }
    EXPECT_EQ(calc.operatorKey("="), Refusal::DivisionByZero);
    // While the box is up the readout shows the operand taken.
    EXPECT_EQ(keypad.Readout, loc("0,"));
    EXPECT_EQ(text(keypad.state), "NUMS");
    calc.goOn();
    EXPECT_EQ(keypad.Readout, loc("8,"));
    EXPECT_EQ(text(keypad.state), "OPS");
    EXPECT_EQ(calc.OperandCount, 1);
    EXPECT_EQ(calc.PendingOperator, "=");
    calc.goOn();  // nothing waits any more
    EXPECT_EQ(keypad.Readout, loc("8,"));

    // An operator key finishes a refused key that still waits before it is handled itself.
    keypad.digit(0);
    EXPECT_EQ(calc.operatorKey("/"), std::nullopt);  // "=" pending: 0 is taken alone
    keypad.digit(0);
    EXPECT_EQ(calc.operatorKey("+"), Refusal::DivisionByZero);
    EXPECT_EQ(calc.operatorKey("1"), std::nullopt);  // not an operator: nothing at all
    EXPECT_EQ(keypad.Readout, loc("0,"));
    EXPECT_EQ(calc.operatorKey("="), std::nullopt);
    EXPECT_EQ(keypad.Readout, "0");  // the first operand written back, as a number
    EXPECT_EQ(calc.PendingOperator, "=");
}

TEST_P(CalculatorEngineTest, ResetLeavesTheOperandsAndClearOperandsTheRest) {
    AmountKeypad keypad(sep());
    CalculatorEngine calc(keypad);
    pressKeys(calc, "1,5 + 2 X");  // FirstOperand 3.5, pending X, point keyed on the way
    pressKeys(calc, "4");
    calc.reset();
    EXPECT_EQ(keypad.Readout, loc("0,"));
    EXPECT_FALSE(keypad.PointKeyed);
    EXPECT_EQ(text(keypad.state), "NONE");
    EXPECT_EQ(calc.OperandCount, 0);
    EXPECT_EQ(calc.PendingOperator, " ");
    EXPECT_TRUE(calc.FirstOperand == Operand(3.5));

    pressKeys(calc, "1,");
    calc.clearOperands();
    EXPECT_EQ(keypad.Readout, loc("0,"));
    EXPECT_TRUE(calc.FirstOperand == Operand(0.0));
    EXPECT_TRUE(calc.SecondOperand == Operand(0.0));
}

// Amounts too long for a double, and results beyond its range, are refused with error 6; the
// first operand is shown again and the calculation goes on.
struct OverflowCase {
    std::string name;
    std::string keys;
    std::string readout;
    std::vector<Refusal> refused;
    std::string thenKeys;
    std::string thenReadout;
};

std::vector<OverflowCase> overflowCases() {
    const std::string tooLong(400, '7');                   // beyond any double
    const std::string e308 = "1" + std::string(308, '0');  // 1E+308, still a double
    // The largest double: shown to 15 digits it would read 1,79769313486232E+308, beyond range.
    const std::string largest = "17976931348623157" + std::string(292, '0');
    return {
        {"first operand text too long",
         tooLong + " + 1 =",
         tooLong + ",",
         {overflow},
         "2 + 3 =",
         "5"},
        {"second operand text too long", "5 + " + tooLong + " =", "5,", {overflow}, "+ 1 =", "6"},
        {"operand too long after equals", "5 = " + tooLong + " =", "5,", {overflow}, "X 2 =", "10"},
        {"product overflows", e308 + " X 10 =", e308 + ",", {overflow}, "+ 1 =", "1E+308"},
        // Refused at "/": the running result stays a number and is divided next.
        {"running result overflows", e308 + " X 1 X 10 /", "1E+308", {overflow}, "10 =", "1E+307"},
        {"difference overflows downwards",
         "- " + e308 + " - " + e308 + " =",
         "-" + e308 + ",",
         {overflow},
         "+ 1 =",
         "-1E+308"},
        {"quotient overflows", e308 + " / 0,1 =", e308 + ",", {overflow}, "X 0 =", "0"},
        {"sum overflows", e308 + " + " + e308 + " =", e308 + ",", {overflow}, "- 1 =", "1E+308"},
        {"result whose text would not read back",
         largest + " + 0 =",
         largest + ",",
         {overflow},
         "- " + e308 + " =",
         "7,97693134862316E+307"},
        {"division by zero comes before the first operand is read",
         tooLong + " / 0 =",
         tooLong + ",",
         {division},
         "2 =",
         "2"},
    };
}

TEST_P(CalculatorEngineTest, OverflowIsRefusedAndTheCalculationGoesOn) {
    for (const OverflowCase& c : overflowCases()) {
        SCOPED_TRACE(c.name);
        AmountKeypad keypad(sep());
        CalculatorEngine calc(keypad);
        EXPECT_EQ(pressKeys(calc, c.keys), c.refused);
        EXPECT_EQ(keypad.Readout, loc(c.readout));
        EXPECT_EQ(text(keypad.state), "OPS");
        EXPECT_EQ(calc.OperandCount, 1);

        EXPECT_TRUE(pressKeys(calc, c.thenKeys).empty())
            << "no further refusal once the values fit";
        EXPECT_EQ(keypad.Readout, loc(c.thenReadout));
    }
}

// The keypad's and the operator keys' rules as they are documented, written again apart from
// the calculator, with the C library's conversions (strtod, "%.15G") for texts and numbers: the
// reference that random key sequences are checked against, key by key.
class DocumentedRules {
public:
    explicit DocumentedRules(std::string separator) : sep(std::move(separator)) {}

    std::string sep;
    std::string readout = zero();
    bool pointKeyed = false;
    EntryState state = EntryState::NONE;
    int count = 0;
    std::string pending = " ";
    Operand first = 0.0;

    // One key of test::CalculatorKeys; what the operator key refused, if anything.
    std::optional<Refusal> press(std::string_view key) {
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            if (state != EntryState::NUMS) {
                readout = (state == EntryState::NEG ? "-" : "") + std::string(key) + sep;
                pointKeyed = false;
            } else if (pointKeyed) {
                readout += key;
            } else {
                readout.insert(readout.size() - sep.size(), key);
            }
            state = EntryState::NUMS;
        } else if (key == ",") {
            if (state != EntryState::NUMS) readout = (state == EntryState::NEG ? "-" : "") + zero();
            pointKeyed = true;
            state = EntryState::NUMS;
        } else if (key == "C") {
            first = 0.0;
            readout = zero();
            pointKeyed = false;
            state = EntryState::NONE;
            count = 0;
            pending = " ";
        } else if (key == "CE") {
            readout = zero();
            pointKeyed = false;
            state = EntryState::CE;
        } else {
            return operatorKey(std::string(key));
        }
        return std::nullopt;
    }

private:
    std::string zero() const { return "0" + sep; }

    // The locale's text to number: a trailing separator is allowed; nothing beyond a double.
    std::optional<double> number(std::string text) const {
        if (const std::size_t at = text.find(sep); at != std::string::npos)
            text.replace(at, sep.size(), ".");
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (*end != '\0' || (errno == ERANGE && std::isinf(value))) return std::nullopt;
        return value;
    }
    // The general form: 15 significant digits, exponent from 1E+15 and below 1E-04, "0" for zero.
    std::string text(double value) const {
        if (value == 0) return "0";
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15G", value);
        std::string out = buffer;
        if (const std::size_t at = out.find('.'); at != std::string::npos) out.replace(at, 1, sep);
        return out;
    }
    std::string text(const Operand& operand) const {
        const auto* number = std::get_if<double>(&operand);
        return number ? text(*number) : std::get<std::string>(operand);
    }
    std::optional<double> number(const Operand& operand) const {
        const auto* value = std::get_if<double>(&operand);
        return value ? *value : number(std::get<std::string>(operand));
    }

    std::optional<Refusal> operatorKey(const std::string& key) {
        if (state == EntryState::NEG) return std::nullopt;  // a lone sign waits for its amount
        std::optional<Refusal> refused;
        const std::string r = readout;
        if (state == EntryState::NUMS) ++count;
        if (count == 0) {
            if (key == "-") {
                readout = "-" + r;
                state = EntryState::NEG;
                return std::nullopt;
            }
        } else if (count == 1) {
            first = r;
            if (key == "-" && state != EntryState::NUMS && pending != "=") {
                readout = "-";
                state = EntryState::NEG;
                return std::nullopt;
            }
        } else {
            refused = operate(r);
            readout = text(first);
            count = 1;
        }
        state = EntryState::OPS;
        pending = key;
        return refused;
    }

    // FirstOperand op R by the pending operator, or the refusal that keeps FirstOperand.
    std::optional<Refusal> operate(const std::string& r) {
        const std::optional<double> b = number(r);
        if (!b) return Refusal::Overflow;
        if (pending == "/" && *b == 0) return Refusal::DivisionByZero;
        if (pending != "+" && pending != "-" && pending != "X" && pending != "/") {
            first = *b;  // "=": the operand just keyed starts afresh
            return std::nullopt;
        }
        const std::optional<double> a = number(first);
        if (!a) return Refusal::Overflow;
        const double result = pending == "+"   ? *a + *b
                              : pending == "-" ? *a - *b
                              : pending == "X" ? *a * *b
                                               : *a / *b;
        if (!std::isfinite(result) || !number(text(result))) return Refusal::Overflow;
        first = result;
        return std::nullopt;
    }
};

// Random key sequences, key by key against the documented rules: the readout, the entry state,
// the operand count, the pending operator and every refusal. The readout is also always
// something the calculator's converted display can read: a number, or a lone minus sign.
TEST_P(CalculatorEngineTest, RandomSequencesFollowTheDocumentedRules) {
    int refusals = 0;
    int results = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        AmountKeypad keypad(sep());
        CalculatorEngine calc(keypad);
        DocumentedRules rules(sep());
        std::string keyed;
        std::string problem;
        for (int step = 0; step < 80 && problem.empty(); ++step) {
            const std::string_view key = test::CalculatorKeys[rng() % test::CalculatorKeys.size()];
            keyed += std::string(key) + " ";
            std::optional<Refusal> refused;
            try {
                refused = press(calc, key);
            } catch (const std::exception& e) {
                problem = std::string("threw ") + e.what();
                break;
            } catch (...) {
                problem = "threw";
                break;
            }
            const std::optional<Refusal> expected = rules.press(key);
            if (expected) ++refusals;
            if (std::holds_alternative<double>(rules.first)) ++results;
            const std::string& r = keypad.Readout;
            std::string lower = r;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            const CalculatorEngine& eng = calc;
            if (r != "-" && !parseLocaleNumber(r, sep()))
                problem = "readout '" + r + "' is not a number";
            else if (lower.find("inf") != std::string::npos ||
                     lower.find("nan") != std::string::npos)
                problem = "readout '" + r + "' shows a non-number";
            else if (r != rules.readout)
                problem = "readout '" + r + "', the rules give '" + rules.readout + "'";
            else if (keypad.state != rules.state)
                problem = "state " + std::string(text(keypad.state)) + ", the rules give " +
                          std::string(text(rules.state));
            else if (keypad.PointKeyed != rules.pointKeyed)
                problem = "point keyed differs from the rules";
            else if (eng.OperandCount != rules.count)
                problem = "operand count " + std::to_string(eng.OperandCount) +
                          ", the rules give " + std::to_string(rules.count);
            else if (eng.PendingOperator != rules.pending)
                problem =
                    "pending '" + eng.PendingOperator + "', the rules give '" + rules.pending + "'";
            else if (refused != expected)
                problem = "the refusal differs from the rules";
        }
        if (!problem.empty()) {
            ADD_FAILURE() << "seed " << seed << ", separator '" << sep() << "', keys: " << keyed
                          << "-> " << problem;
        }
    }
    // The sequences reach computed results and refusals, not only keyed amounts.
    EXPECT_GT(results, 1000);
    EXPECT_GT(refusals, 10);
}

// A paste or Backspace between keys: the pasted number is the operand being keyed, Backspace
// erases within it only, and the operators take what results as a keyed operand.
TEST_P(CalculatorEngineTest, PasteAndBackspaceActOnTheOperandBeingKeyed) {
    struct Case {
        const char* before;
        const char* pasted;  // the keys of a paste, or nullptr
        int backspaces;
        const char* after;
        const char* readout;
    } cases[] = {
        {"1 2 +", "3", 0, "=", "15"},
        {"1 2 + 9 9", "3", 0, "=", "15"},  // the operand keyed is replaced
        {"1 2 + 3", "4.5", 0, "=", "16,5"},
        {"5 + -", "3", 0, "=", "2"},  // the lone minus stays in front
        {"", "12", 0, "+ 3 =", "15"},
        {"1 2 + 3 4", nullptr, 1, "=", "15"},
        {"1 2 + 3 , 5", nullptr, 1, "5 =", "15,5"},
        {"1 2 +", nullptr, 1, "3 =", "15"},   // after an operator there is nothing to erase
        {"1 2 + 3 =", nullptr, 2, "", "15"},  // nor after "="
        {"1 2 + 3", nullptr, 1, "=", "0,"},   // erased whole: as after CE
        {"1 2 3", nullptr, 1, "+ 1 =", "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " | " + (c.pasted ? c.pasted : "") + " <" +
                     std::to_string(c.backspaces) + " | " + c.after);
        AmountKeypad keypad(sep());
        CalculatorEngine calc(keypad);
        EXPECT_TRUE(pressKeys(calc, c.before).empty());
        if (c.pasted) keypad.paste(c.pasted);
        for (int i = 0; i < c.backspaces; ++i) keypad.backspace();
        EXPECT_TRUE(pressKeys(calc, c.after).empty());
        EXPECT_EQ(keypad.Readout, loc(c.readout));
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, CalculatorEngineTest, test::separators(), test::separatorName);

}  // namespace
}  // namespace quorvel
