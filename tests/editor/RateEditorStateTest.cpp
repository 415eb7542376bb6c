// The rate editor's keypad rules, label texts and save mark, without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "editor/RateEditorState.h"
#include "support/BySeparator.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace {

constexpr int FFRRow = 1;
constexpr int USDRow = 2;

TEST(NormaliseRateText, TurnsEveryCommaAfterTheFirstCharacterIntoAPoint) {
    struct Case {
        const char* text;
        const char* normalised;
    } cases[] = {
        {"6,5", "6.5"},
        {"53,", "53."},
        {"6.5", "6.5"},
        {"", ""},
        {"1,5E+20", "1.5E+20"},
        // Each rewrite raises the change event again.
        {"1,5,3", "1.5.3"},
        // A comma in the first character is left alone and ends the chain there.
        {",5", ",5"},
        {",5,3", ",5,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(normaliseRateText(c.text), c.normalised);
    }
}

TEST(RateLabelText, ShowsEachKindOfStoreEntry) {
    struct Case {
        const char* what;
        RateEntry entry;
        const char* comma;
        const char* point;
    } cases[] = {
        {"number", 6.5, "6.5", "6.5"},
        {"whole number", 40.0, "40", "40"},
        {"exponent form", 1.5e20, "1.5E+20", "1.5E+20"},
        {"saved text", SavedText{"53."}, "53.", "53."},
        {"saved text with leading zeros", SavedText{"007."}, "007.", "007."},
        {"empty", std::monostate{}, "", ""},
        {"unusable field", Unusable{}, "", ""},
        {"infinity", std::numeric_limits<double>::infinity(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rateLabelText(c.entry, ","), c.comma);
        EXPECT_EQ(rateLabelText(c.entry, "."), c.point);
    }
}

// The editor with FFR 6.5 and USD 1.25 in the store and its labels filled as at an opening.
class RateEntryKeys : public test::BySeparator {
protected:
    RateEntryKeys() : state(sep()) { reset(); }

    // A new opening over a store holding FFR 6.5 and USD 1.25.
    void reset() {
        store = RateStore();
        store.set(FFRRow, 6.5);
        store.set(USDRow, 1.25);
        state = RateEditorState(sep());
        state.fillLabels(store);
    }

    // Keys: a digit, ',' the decimal key, 'C' the clear key, 'S' Enregistrer, 'F' Option1 (FFR),
    // 'U' Option2 (USD), '<' Backspace, 'V' a paste of "2,75" (the keys 2.75), 'I' an import of
    // the bank's USD rate "1.1617".
    void press(const std::string& keys) {
        for (char key : keys) {
            if (key >= '0' && key <= '9')
                state.digit(key - '0');
            else if (key == ',')
                state.decimal();
            else if (key == 'C')
                state.cancel(store);
            else if (key == 'S')
                ASSERT_EQ(state.save(store, folder.path()), std::nullopt);
            else if (key == 'F')
                state.select(FFRRow);
            else if (key == 'U')
                state.select(USDRow);
            else if (key == '<')
                state.backspace();
            else if (key == 'V')
                state.paste("2.75");
            else if (key == 'I')
                ASSERT_TRUE(state.import(std::vector<ImportedRate>{{USDRow, "1.1617"}}));
            else
                FAIL() << "unknown key " << key;
        }
    }

    test::TempFolder folder;
    RateStore store;
    RateEditorState state;
};

TEST_P(RateEntryKeys, LabelTextsFollowTheKeys) {
    struct Case {
        const char* keys;
        const char* ffr;
        const char* usd;
        int ratesModified;
    } cases[] = {
        {"F6,557", "6.557", "1.25", 1},
        {"F53", "53.", "1.25", 1},  // a trailing point when no decimals are keyed
        {"F,5", "0.5", "1.25", 1},
        {"F,", "6.5", "1.25", 0},      // the decimal key begins the entry but writes nothing
        {"F007", "007.", "1.25", 1},   // leading zeros stay
        {"F,,5", "0.5", "1.25", 1},    // a second decimal key does nothing
        {"F78C", "6.5", "1.25", 1},    // C restores the row but keeps the mark
        {"F78S9", "789.", "1.25", 1},  // the save does not end the entry
        {"F78S9C", "78.", "1.25", 1},  // C shows the text stored by the save
        {"F7U1", "7.", "1.", 1},       // a new row begins a new entry
        {"F7U", "7.", "1.25", 1},      // selecting keeps every label's text
        {"F12,3F4", "4.", "1.25", 1},  // reselecting the row begins a new entry there
        {"42", "6.5", "1.25", 1},      // no row selected: no label changes, yet keying counts
        {"4,2F", "6.5", "1.25", 1},
        {"F12S", "12.", "1.25", 0},
        {"F123<", "12.", "1.25", 1},     // Backspace erases the last digit keyed
        {"F12,5<7", "12.7", "1.25", 1},  // the point stays keyed
        {"F12,<7", "127.", "1.25", 1},   // the separator keyed goes
        {"F1<", "0.", "1.25", 1},        // one digit left gives the zero text
        {"F<", "6.5", "1.25", 0},        // nothing keyed yet: the stored rate stays
        {"F12S<", "1.", "1.25", 0},      // the saved entry is still being keyed
        {"1<", "6.5", "1.25", 1},        // no row selected: nothing to erase
        {"FV", "2.75", "1.25", 1},       // a paste is keyed like its keys
        {"F98V", "2.75", "1.25", 1},     // in place of the entry being keyed
        {"FV1<<", "2.7", "1.25", 1},
        {"V", "6.5", "1.25", 1},  // no row selected: a paste marks, as a digit does
        {"FSV", "2.75", "1.25", 1},
        {"I", "6.5", "1.1617", 1},     // an import marks as keying does, with no row selected
        {"U78I", "6.5", "1.1617", 1},  // in place of the entry being keyed
        {"UI5", "6.5", "5.", 1},       // the import ends the entry: the next digit begins one
        {"U5,I3", "6.5", "3.", 1},     // with the point keyed before it forgotten
        {"F5,I3", "3.", "1.1617", 1},  // the selection stays where it was
        {"UIC", "6.5", "1.25", 1},     // C gives the store's rate back
        {"IC", "6.5", "1.1617", 1},    // to the selected row only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset();
        press(c.keys);
        EXPECT_EQ(state.labelTexts[FFRRow - 1], c.ffr);
        EXPECT_EQ(state.labelTexts[USDRow - 1], c.usd);
        EXPECT_EQ(state.RatesModified, c.ratesModified);
        for (const std::string& text : state.labelTexts)
            EXPECT_EQ(text.find(','), std::string::npos) << text;
    }
}

// The selected row's rate goes to the clipboard with the locale's separator, as it would be
// pasted elsewhere; before the first selection there is none.
TEST_P(RateEntryKeys, TheCopiedRateIsTheSelectedRowsInTheLocaleForm) {
    EXPECT_EQ(state.copiedRate(), std::nullopt);
    struct Case {
        const char* keys;
        const char* copied;
    } cases[] = {{"F", "6,5"},  {"U", "1,25"},       {"F53", "53"}, {"F5,", "5"},
                 {"F,", "6,5"}, {"F12,50", "12,50"}, {"U1<", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset();
        press(c.keys);
        EXPECT_EQ(state.copiedRate(), loc(c.copied));
    }
}

TEST_P(RateEntryKeys, TheHiddenReadoutKeepsTheLocaleSeparator) {
    press("F6,557");
    EXPECT_EQ(state.entry.Readout, "6" + sep() + "557");
    press("C");
    EXPECT_EQ(state.entry.Readout, "0" + sep());
    EXPECT_EQ(state.entry.state, EntryState::NONE);
}

TEST_P(RateEntryKeys, SavedTextsGoToTheFileAndComeBackWithC) {
    press("F53U007S");
    // Rows never read are saved as empty lines.
    EXPECT_EQ(folder.read().substr(0, 13), "53.\r\n007.\r\n\r\n");
    EXPECT_EQ(store.entry(FFRRow), RateEntry(SavedText{"53."}));
    press("U9C");
    EXPECT_EQ(state.labelTexts[USDRow - 1], "007.");
}

// The rows keyed here are the editor's; every other row takes what another program wrote into the
// file meanwhile, and the labels then show what was saved.
TEST_P(RateEntryKeys, ASaveKeepsTheFilesNewValuesInTheRowsNotKeyedHere) {
    const auto ratesFile = [](const std::string& ffr, const std::string& usd) {
        std::string bytes = ffr + "\r\n" + usd + "\r\n";
        for (int row = 3; row <= RateCount; ++row) bytes += "\r\n";
        return bytes;
    };
    struct Case {
        const char* before;  // keys before the other program writes FFR 9.5 and USD 8.25
        const char* after;   // keys after it, before the save
        const char* ffr;
        const char* usd;
    } cases[] = {
        {"F7", "", "7.", "8.25"},     // a row changed in both takes the editor's value
        {"F7U5", "", "7.", "5."},     // every row keyed here is written as keyed
        {"F7", "8", "78.", "8.25"},   // keying goes on after the other program's write
        {"F7C", "", "9.5", "8.25"},   // C gives the row back: it is no longer keyed
        {"42", "", "9.5", "8.25"},    // a digit with no row selected keys no row
        {"F7S", "", "9.5", "8.25"},   // what was keyed before a save is saved: the file's now
        {"", "F,", "9.5", "8.25"},    // the decimal key keys nothing
        {"U1S", "C", "9.5", "8.25"},  // C shows the saved text; the save takes the file's
        {"I", "", "9.5", "1.1617"},   // an imported row is written as keyed
        {"", "I", "9.5", "1.1617"},
        {"UIC", "", "9.5", "8.25"},  // C gives the row back: it is no longer keyed
        {"IS", "", "9.5", "8.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " | " + c.after);
        reset();
        folder.write(ratesFile("6.5", "1.25"));
        press(c.before);
        folder.write(ratesFile("9.5", "8.25"));
        press(c.after);
        press("S");
        EXPECT_EQ(folder.read(), ratesFile(c.ffr, c.usd));
        EXPECT_EQ(state.labelTexts[FFRRow - 1], c.ffr);
        EXPECT_EQ(state.labelTexts[USDRow - 1], c.usd);
        EXPECT_EQ(state.RatesModified, 0);
    }
}

TEST_P(RateEntryKeys, SelectionMarksOneRowAndResetsTheEntry) {
    EXPECT_EQ(state.selectedRow(), std::nullopt);
    press("F12,");
    state.select(7);
    EXPECT_EQ(state.selectedRow(), 7);
    for (int row = 1; row <= RateCount; ++row)
        EXPECT_EQ(state.SelectionFlags[static_cast<std::size_t>(row - 1)], row == 7 ? 1 : 0);
    EXPECT_EQ(state.entry.Readout, "0" + sep());
    EXPECT_FALSE(state.entry.PointKeyed);
    EXPECT_EQ(state.entry.state, EntryState::NONE);
    EXPECT_EQ(state.RatesModified, 1);
}

TEST_P(RateEntryKeys, OpeningTextsComeFromTheStoreAndLeaveTheMarks) {
    store.set(3, SavedText{"0.0195583"});
    store.set(4, Unusable{});
    press("F1");
    state.fillLabels(store);
    EXPECT_EQ(state.labelTexts[0], "6.5");
    EXPECT_EQ(state.labelTexts[2], "0.0195583");
    EXPECT_EQ(state.labelTexts[3], "");
    EXPECT_EQ(state.labelTexts[18], "");
    EXPECT_EQ(state.selectedRow(), FFRRow);
    EXPECT_EQ(state.RatesModified, 1);
}

// An import that names a row it cannot fill, or brings no text, changes nothing at all: the
// labels, the mark, the selection and the entry being keyed stay as they were.
TEST_P(RateEntryKeys, ARefusedImportChangesNothing) {
    struct Case {
        const char* what;
        std::vector<ImportedRate> rates;
    } cases[] = {
        {"no rate", {}},
        {"row 0", {{USDRow, "1.1"}, {0, "2"}}},
        {"row 20", {{USDRow, "1.1"}, {RateCount + 1, "2"}}},
        {"a row twice", {{USDRow, "1.1"}, {USDRow, "1.2"}}},
        {"an empty text", {{USDRow, "1.1"}, {7, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        press("U4,");
        state.RatesModified = 0;
        const RateEditorState before = state;
        EXPECT_FALSE(state.import(c.rates));
        EXPECT_EQ(state.labelTexts, before.labelTexts);
        EXPECT_EQ(state.RatesModified, 0);
        EXPECT_EQ(state.SelectionFlags, before.SelectionFlags);
        EXPECT_EQ(state.entry.Readout, before.entry.Readout);
        EXPECT_TRUE(state.entry.PointKeyed);
        // Still the same entry: the next digit goes after the point keyed before.
        press("5");
        EXPECT_EQ(state.labelTexts[USDRow - 1], "4.5");
    }
}

TEST_P(RateEntryKeys, ALabelReadsAsTheRatesFileReadsIt) {
    store.set(3, SavedText{"0.0195583"});
    store.set(4, Unusable{});
    state.fillLabels(store);
    EXPECT_EQ(state.labelRate(FFRRow), 6.5);
    EXPECT_EQ(state.labelRate(3), 0.0195583);
    EXPECT_EQ(state.labelRate(4), std::nullopt);
    EXPECT_EQ(state.labelRate(0), std::nullopt);
    press("U53");
    EXPECT_EQ(state.labelRate(USDRow), 53.0);
}

INSTANTIATE_TEST_SUITE_P(Separators, RateEntryKeys, test::separators(), test::separatorName);

TEST(RateEditorSave, AFailedSaveKeepsTheMarkTheStoreAndTheOldFile) {
    test::TempFolder folder;
    // A folder in the place of the rates file cannot be replaced by the save.
    std::filesystem::create_directory(folder.path() / "Change.txt");
    RateStore store;
    store.set(FFRRow, 6.5);
    RateEditorState state(",");
    state.fillLabels(store);
    state.select(FFRRow);
    state.digit(7);

    EXPECT_NE(state.save(store, folder.path()), std::nullopt);
    EXPECT_EQ(state.RatesModified, 1);
    EXPECT_EQ(store.entry(FFRRow), RateEntry(6.5));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Change.txt"));
    EXPECT_EQ(state.labelTexts[0], "7.");

    // The entry goes on after the failure, and C still goes back to the store's value.
    state.digit(8);
    EXPECT_EQ(state.labelTexts[0], "78.");
    state.cancel(store);
    EXPECT_EQ(state.labelTexts[0], "6.5");
}

}  // namespace
}  // namespace quorvel
