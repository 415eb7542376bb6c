// The window-test toolkit itself: a click or a key that cannot be made fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "support/Keys.h"
#include "support/WindowTesting.h"

namespace quorvel::test {
namespace {

// Checks the window-test helpers against small widgets built in each test, where the expected
// failures are themselves the results under test. The first two tests share a window whose one key
// counts its clicks, so a refused click shows both as a reported failure and as an unchanged
// count. The last two resize labels and a button around the measured width of their text and ask
// captionProblem for a verdict, where an empty string means that the caption fits.
struct Window {
    Window() {
        window.setObjectName(QStringLiteral("window"));
        key = new QPushButton(QStringLiteral("7"), &window);
        key->setObjectName(QStringLiteral("Number(7)"));
        QObject::connect(key, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }
    QWidget window;
    QPushButton* key;
    int clicks = 0;
};

TEST(WindowTesting, ClickFailsUnlessTheControlIsThereShownAndEnabled) {
    Window w;
    EXPECT_TRUE(click(w.window, "Number(7)"));
    EXPECT_EQ(w.clicks, 1);

    // EXPECT_NONFATAL_FAILURE passes only if the statement reports exactly one failure and its
    // message contains the given text.
    EXPECT_NONFATAL_FAILURE(click(w.window, "Number(8)"), "no control Number(8)");
    w.key->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(click(w.window, "Number(7)"), "disabled");
    // Enabled again so that hiding the window is the only reason left to refuse the click.
    w.key->setEnabled(true);
    w.window.hide();
    EXPECT_NONFATAL_FAILURE(click(w.window, "Number(7)"), "not visible");
    EXPECT_EQ(w.clicks, 1) << "nothing clicked";
}

TEST(WindowTesting, KeysFollowOneAlphabet) {
    EXPECT_EQ(keySequence("1 2 , 5"), (std::vector<std::string>{"1", "2", ",", "5"}));
    EXPECT_EQ(keySequence("12,5"), keySequence("1 2 , 5"));
    // CE comes out as one key, not as C followed by an E.
    EXPECT_EQ(keySequence("5 + 3 CE C ="),
              (std::vector<std::string>{"5", "+", "3", "CE", "C", "="}));
    const std::pair<const char*, const char*> names[] = {
        {"0", "Number(0)"},   {"9", "Number(9)"},    {",", "Decimal"},
        {"C", "Cancel"},      {"CE", "CancelEntry"}, {"/", "Operator(0)"},
        {"X", "Operator(2)"}, {"=", "Operator(4)"},  {"S", ""},
    };
    for (const auto& [key, name] : names) EXPECT_EQ(keyName(key), name) << key;

    Window w;
    EXPECT_TRUE(keys(w.window, "7 7"));
    EXPECT_EQ(w.clicks, 2);
    // The first 7 raises the count from 2 to 3 and S stops the run; a count of 4 would mean that
    // the last 7 was pressed too.
    EXPECT_NONFATAL_FAILURE(keys(w.window, "7 S 7"), "'S' is no key");
    EXPECT_EQ(w.clicks, 3) << "stops at the key that is none";
}

TEST(WindowTesting, ACaptionTooWideForItsControlIsFound) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Permuter"), &window);
    label->resize(label->fontMetrics().horizontalAdvance(label->text()) + 1, 40);
    EXPECT_EQ(captionProblem(*label), QString());
    EXPECT_NE(captionProblem(*label, QStringLiteral("Permuter encore")), QString());
    // Framed, the label keeps its text away from the frame.
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    EXPECT_NE(captionProblem(*label), QString());

    auto* button = new QPushButton(QStringLiteral("&Imprimer"), &window);
    // Measured without the ampersand, which marks the access key and is not drawn.
    button->resize(button->fontMetrics().horizontalAdvance(QStringLiteral("Imprimer")), 25);
    EXPECT_NE(captionProblem(*button), QString()) << "the bevel and margins take room";
    button->resize(button->width() * 2, 25);
    EXPECT_EQ(captionProblem(*button), QString());
}

// A control that lays its own text out answers for it through the rule given; a control the rule
// passes over, and every control when no rule is given, is measured as usual. The rule sees the
// text without its access marks.
TEST(WindowTesting, AControlThatLaysItsTextOutItselfAnswersForItsCaption) {
    QWidget window;
    auto* own = new QLabel(QStringLiteral("&Permuter encore"), &window);
    auto* other = new QLabel(QStringLiteral("Permuter encore"), &window);
    // Ten pixels are too few for either caption, so an empty answer can only come from the rule.
    for (QLabel* label : {own, other}) label->resize(10, 40);
    QStringList asked;
    const OwnCaption rule = [&](const QWidget& control, const QString& text) {
        asked << text;
        // An empty string inside the optional is an answer, "no problem"; nullopt is no answer and
        // leaves the control to be measured.
        return &control == own ? std::optional<QString>(QString()) : std::nullopt;
    };
    EXPECT_EQ(captionProblem(*own, rule), QString()) << "its own rule says it fits";
    EXPECT_NE(captionProblem(*own), QString()) << "measured as a plain label without the rule";
    EXPECT_NE(captionProblem(*other, rule), QString()) << "the rule passes: measured";
    // Two entries from three calls, since the middle one had no rule. Compared before
    // expectCaptionsFit, which gets the same rule and could lengthen the list.
    EXPECT_EQ(asked,
              QStringList({QStringLiteral("Permuter encore"), QStringLiteral("Permuter encore")}));
    EXPECT_NONFATAL_FAILURE(expectCaptionsFit(window, rule), "Permuter encore");
}

}  // namespace
}  // namespace quorvel::test
