// The calculator's operator keys on its keypad, with a comma and with a point as separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "calculator/Calculator.h"
#include "currency/NumberText.h"
#include "support/Keys.h"
#include "support/Separator.h"

namespace quorvel {
namespace {

constexpr Refusal division = Refusal::DivisionByZero;
constexpr Refusal overflow = Refusal::Overflow;

// Texts below are written for a comma; the point run swaps every comma for a point.
std::string localised(const std::string& text, const std::string& sep) {
    return test::withSeparator(text, sep);
}

using test::isOperatorKey;

// The calculator driven by key names, with what its operator keys refused.
class Calculator {
public:
    explicit Calculator(const std::string& sep)
        : calculator(sep), keypad(calculator.keypad), engine(calculator.engine) {}

    quorvel::Calculator calculator;
    AmountKeypad& keypad;
    CalculatorEngine& engine;
    std::vector<Refusal> refusals;  // what the operator keys refused, in order

    // One key: an operator caption, "C", "CE", a digit or "," (the decimal key).
    void press(const std::string& key) {
        if (isOperatorKey(key)) {
            if (const std::optional<Refusal> refused = calculator.operatorKey(key)) {
                refusals.push_back(*refused);
                calculator.goOn();
            }
        } else if (key == "C") {
            calculator.cancel();
        } else if (key == "CE") {
            calculator.cancelEntry();
        } else if (key == ",") {
            calculator.decimal();
        } else {
            calculator.digit(key[0] - '0');
        }
    }

    // A key sequence of the tests' alphabet: "12,5 + 3 =".
    void keys(const std::string& keys) {
        for (const std::string& key : test::keySequence(keys)) press(key);
    }
};

class CalculatorEngineTest : public ::testing::TestWithParam<std::string> {
protected:
    std::string sep = GetParam();
    std::string loc(const std::string& text) const { return localised(text, sep); }
};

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
        Calculator calc(sep);
        calc.keys(c.keys);
        EXPECT_EQ(calc.keypad.Readout, loc(c.readout));
        EXPECT_EQ(text(calc.keypad.state), text(c.state));
        EXPECT_EQ(calc.refusals, c.refused);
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
        Calculator calc(sep);
        calc.keys(c.setup);
        if (std::string(c.key) == "x")
            EXPECT_EQ(calc.engine.operatorKey(c.key), std::nullopt);
        else
            calc.press(c.key);

        EXPECT_EQ(calc.engine.OperandCount, c.count);
        EXPECT_EQ(text(calc.keypad.state), text(c.state));
        EXPECT_EQ(calc.engine.PendingOperator, c.pending);
        EXPECT_EQ(calc.keypad.Readout, loc(c.readout));
        Operand first = c.first;
        if (auto* s = std::get_if<std::string>(&first)) *s = loc(*s);
        EXPECT_TRUE(calc.engine.FirstOperand == first) << "FirstOperand differs";
        EXPECT_TRUE(calc.refusals.empty());
    }
}

TEST_P(CalculatorEngineTest, ARefusedKeyWaitsUntilItsRefusalHasBeenShown) {
    quorvel::Calculator calc(sep);
    for (const char* key : {"8", "/", "0"}) {
        if (key[0] >= '0' && key[0] <= '9')
            calc.digit(key[0] - '0');
        else
            ASSERT_FALSE(calc.operatorKey(key));
    }
    EXPECT_EQ(calc.operatorKey("="), Refusal::DivisionByZero);
    // While the box is up the readout shows the operand taken.
    EXPECT_EQ(calc.keypad.Readout, loc("0,"));
    EXPECT_EQ(text(calc.keypad.state), "NUMS");
    calc.goOn();
    EXPECT_EQ(calc.keypad.Readout, loc("8,"));
    EXPECT_EQ(text(calc.keypad.state), "OPS");
    EXPECT_EQ(calc.engine.OperandCount, 1);
    EXPECT_EQ(calc.engine.PendingOperator, "=");
    calc.goOn();  // nothing waits any more
    EXPECT_EQ(calc.keypad.Readout, loc("8,"));

    // An operator key finishes a refused key that still waits before it is handled itself.
    calc.digit(0);
    EXPECT_EQ(calc.operatorKey("/"), std::nullopt);  // "=" pending: 0 is taken alone
    calc.digit(0);
    EXPECT_EQ(calc.operatorKey("+"), Refusal::DivisionByZero);
    EXPECT_EQ(calc.operatorKey("1"), std::nullopt);  // not an operator: nothing at all
    EXPECT_EQ(calc.keypad.Readout, loc("0,"));
    EXPECT_EQ(calc.operatorKey("="), std::nullopt);
    EXPECT_EQ(calc.keypad.Readout, "0");  // the first operand written back, as a number
    EXPECT_EQ(calc.engine.PendingOperator, "=");
}

TEST_P(CalculatorEngineTest, ResetLeavesTheOperandsAndClearOperandsTheRest) {
    Calculator calc(sep);
    calc.keys("1,5 + 2 X");  // FirstOperand 3.5, pending X, point keyed on the way
    calc.keys("4");
    calc.engine.reset();
    EXPECT_EQ(calc.keypad.Readout, loc("0,"));
    EXPECT_FALSE(calc.keypad.PointKeyed);
    EXPECT_EQ(text(calc.keypad.state), "NONE");
    EXPECT_EQ(calc.engine.OperandCount, 0);
    EXPECT_EQ(calc.engine.PendingOperator, " ");
    EXPECT_TRUE(calc.engine.FirstOperand == Operand(3.5));

    calc.keys("1,");
    calc.engine.clearOperands();
    EXPECT_EQ(calc.keypad.Readout, loc("0,"));
    EXPECT_TRUE(calc.engine.FirstOperand == Operand(0.0));
    EXPECT_TRUE(calc.engine.SecondOperand == Operand(0.0));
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
        Calculator calc(sep);
        calc.keys(c.keys);
        EXPECT_EQ(calc.keypad.Readout, loc(c.readout));
        EXPECT_EQ(text(calc.keypad.state), "OPS");
        EXPECT_EQ(calc.engine.OperandCount, 1);
        EXPECT_EQ(calc.refusals, c.refused);

        calc.keys(c.thenKeys);
        EXPECT_EQ(calc.keypad.Readout, loc(c.thenReadout));
        EXPECT_EQ(calc.refusals, c.refused) << "no further refusal once the values fit";
    }
}

// Random key sequences: after every key the readout is something the calculator's converted
// display can read (a number, or a lone minus sign waiting for its amount) and the engine state
// is one the keys can reach.
TEST_P(CalculatorEngineTest, RandomSequencesKeepTheReadoutANumber) {
    const std::vector<std::string> keySet = {"0", "1", "2", "3",  "4", "5", "6", "7", "8",
                                             "9", ",", "C", "CE", "/", "+", "X", "-", "="};
    const std::vector<std::string> pendings = {" ", "/", "+", "X", "-", "="};
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        Calculator calc(sep);
        std::string keyed;
        std::string problem;
        for (int step = 0; step < 80 && problem.empty(); ++step) {
            const std::string& key = keySet[rng() % keySet.size()];
            keyed += key + " ";
            try {
                calc.press(key);
            } catch (const std::exception& e) {
                problem = std::string("threw ") + e.what();
                break;
            } catch (...) {
                problem = "threw";
                break;
            }
            const std::string& r = calc.keypad.Readout;
            std::string lower = r;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            const CalculatorEngine& eng = calc.engine;
            if (r != "-" && !parseLocaleNumber(r, sep))
                problem = "readout '" + r + "' is not a number";
            else if (lower.find("inf") != std::string::npos ||
                     lower.find("nan") != std::string::npos)
                problem = "readout '" + r + "' shows a non-number";
            else if (eng.OperandCount != 0 && eng.OperandCount != 1)
                problem = "operand count " + std::to_string(eng.OperandCount);
            else if (std::find(pendings.begin(), pendings.end(), eng.PendingOperator) ==
                     pendings.end())
                problem = "pending operator '" + eng.PendingOperator + "'";
            else if (calc.keypad.state == EntryState::NEG &&
                     r != (eng.OperandCount == 0 ? loc("-0,") : std::string("-")))
                problem = "minus sign shown as '" + r + "'";
            else if (r == "-" && calc.keypad.state != EntryState::NEG)
                problem = "a lone minus outside NEG";
            else if (isOperatorKey(key) && calc.keypad.state == EntryState::OPS &&
                     eng.OperandCount == 1) {
                // The display shows the running result: the text taken, or the number computed.
                const auto* firstText = std::get_if<std::string>(&eng.FirstOperand);
                const auto* firstNumber = std::get_if<double>(&eng.FirstOperand);
                const std::string shown = firstText ? *firstText
                                          : firstNumber
                                              ? formatGeneral(*firstNumber, sep).value_or("?")
                                              : "?";
                if (shown != r) problem = "readout '" + r + "' is not the result '" + shown + "'";
            }
        }
        if (!problem.empty()) {
            ADD_FAILURE() << "seed " << seed << ", separator '" << sep << "', keys: " << keyed
                          << "-> " << problem;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, CalculatorEngineTest, ::testing::Values(",", "."),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param == "," ? std::string("Comma") : std::string("Point");
                         });

}  // namespace
}  // namespace quorvel
