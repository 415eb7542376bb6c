// Tests of the rate store: reading "Change.txt" in its forms, its failures, bad bytes, and the
// save.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "currency/NumberText.h"
#include "currency/RateStore.h"
#include "support/RatesFiles.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Nineteen distinct rates; the texts are their file form.
const std::array<std::string, RateCount> Texts = {
    "6.55957",  "1.1789",    "0.0195583", "40.3399", "0.0220371", "1.93627",  "0.074501",
    "0.787564", "0.7111",    "3.4075",    "1.66386", "2.00482",   "0.016168", "0.094696",
    "0.08855",  "0.0594573", "0.137603",  "1.8004",  "1.3373"};
const std::array<double, RateCount> Values = {
    6.55957, 1.1789,  0.0195583, 40.3399,  0.0220371, 1.93627,   0.074501, 0.787564, 0.7111, 3.4075,
    1.66386, 2.00482, 0.016168,  0.094696, 0.08855,   0.0594573, 0.137603, 1.8004,   1.3373};

std::string joined(std::size_t count, std::string_view separator, std::string_view last) {
    std::string text;
    for (std::size_t k = 0; k < count; ++k) {
        text += Texts[k];
        text += k + 1 < count ? separator : last;
    }
    return text;
}

std::vector<Failure> repeated(Failure first, Failure then, int count) {
    std::vector<Failure> failures{first};
    failures.insert(failures.end(), static_cast<std::size_t>(count), then);
    return failures;
}

// A store whose every entry holds a number no file below contains.
RateStore sentinelStore() {
    RateStore store;
    for (int position = 1; position <= RateCount; ++position)
        store.set(position, 1000.0 + position);
    return store;
}

void expectUnchanged(const RateStore& store, const RateStore& before) {
    for (int position = 1; position <= RateCount; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(store.entry(position), before.entry(position));
    }
}

void expectDefaultValues(const RateStore& store) {
    for (int position = 1; position <= RateCount; ++position) {
        SCOPED_TRACE(currencyAt(position).code);
        ASSERT_TRUE(std::holds_alternative<double>(store.entry(position)));
        EXPECT_DOUBLE_EQ(std::get<double>(store.entry(position)),
                         Values[static_cast<std::size_t>(position - 1)]);
    }
}

class RateStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    RateStore store;
};

// ---- Reading ---------------------------------------------------------------------------------

TEST_F(RateStoreTest, EveryFormOfTheNineteenFieldsLoadsInTableOrder) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::string blanks;
    std::string mixed;
    for (std::size_t k = 0; k < RateCount; ++k) {
        blanks += (k % 2 ? "\t " : "  ") + Texts[k] + "\r\n";
        mixed += Texts[k] + (k % 3 == 0 ? "," : k % 3 == 1 ? "\n" : "\r\n");
    }
    const Case cases[] = {
        {"lines with CR LF", joined(RateCount, "\r\n", "\r\n")},
        {"one line with commas", joined(RateCount, ",", "\r\n")},
        {"commas, no final line end", joined(RateCount, ",", "")},
        {"lines with LF only", joined(RateCount, "\n", "\n")},
        {"lines with CR only", joined(RateCount, "\r", "\r")},
        {"commas and lines mixed", mixed},
        {"blanks before each field", blanks},
        {"twenty values and more", joined(RateCount, "\r\n", "\r\n") + "99.\r\n98.\r\nxyz,,\r\n"},
        {"garbage after the nineteenth field",
         joined(RateCount, ",", ",") + "\x01\xff" + std::string(100000, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.bytes);
        RateStore fresh;
        EXPECT_EQ(LoadRates(fresh, folder.path()), std::vector<Failure>{});
        expectDefaultValues(fresh);
    }
}

TEST_F(RateStoreTest, TheShippedRatesFileLoadsTheEuroRatesOfJanuary1999) {
    folder.write(test::defaultRatesFile());
    ASSERT_EQ(LoadRates(store, folder.path()), std::vector<Failure>{});
    // The irrevocable rates, and the reference rates of 4 January 1999, per quotation unit.
    const std::pair<std::string_view, double> expected[] = {
        {"FFR", 6.55957},   {"USD", 1.1789},   {"DEM", 0.0195583}, {"BEF", 40.3399},
        {"NLG", 0.0220371}, {"ITL", 1.93627},  {"DKK", 0.074501},  {"IEP", 0.787564},
        {"GBP", 0.7111},    {"GRD", 3.4075},   {"ESP", 1.66386},   {"PTE", 2.00482},
        {"CHF", 0.016168},  {"SEK", 0.094696}, {"NOK", 0.08855},   {"FIM", 0.0594573},
        {"ATS", 0.137603},  {"CAD", 1.8004},   {"JPY", 1.3373}};
    for (const auto& [code, value] : expected) {
        SCOPED_TRACE(code);
        EXPECT_EQ(store.rate(findCurrency(code)->position), value);
    }
}

TEST_F(RateStoreTest, TheEditorsTextsLoadAsTheirNumbers) {
    folder.write("53.\r\n007.\r\n1.5\r\n\r\n" + joined(RateCount, "\r\n", "\r\n"));
    store = sentinelStore();
    EXPECT_EQ(LoadRates(store, folder.path()), std::vector<Failure>{});
    EXPECT_EQ(store.entry(1), RateEntry(53.0));
    EXPECT_EQ(store.entry(2), RateEntry(7.0));
    EXPECT_EQ(store.entry(3), RateEntry(1.5));
    EXPECT_EQ(store.entry(4), RateEntry(std::monostate{}));  // an empty line: an empty entry
    EXPECT_TRUE(store.isEmpty(4));
    EXPECT_EQ(store.entry(5), RateEntry(Values[0]));
}

TEST_F(RateStoreTest, FieldsThatAreNoNumberAreUnusableAndEmptyFieldsEmpty) {
    struct Case {
        std::string field;
        RateEntry expected;
    };
    const Case cases[] = {
        {"", std::monostate{}},
        {"   ", std::monostate{}},
        {"\t", std::monostate{}},
        {" 2.5 ", 2.5},
        {"-1.5", -1.5},
        {"1e-400", 0.0},  // too small for a double: zero
        {"1e400", Unusable{}},
        {"-1e400", Unusable{}},
        {"nan", Unusable{}},
        {"inf", Unusable{}},
        {"-", Unusable{}},
        {"+", Unusable{}},
        {".", Unusable{}},
        {"1.5.3", Unusable{}},
        {"abc", Unusable{}},
        {"\"1.5\"", Unusable{}},
        {std::string("1.5\0", 4), Unusable{}},
        {std::string("\0", 1), Unusable{}},
        {std::string(MaxRateFieldBytes, '0'), 0.0},             // a field of 64 KiB is still read
        {std::string(MaxRateFieldBytes + 1, '0'), Unusable{}},  // a longer one is not kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.field.substr(0, 20) + "'");
        // The field first, on a line of its own, and a number after it that must still be read.
        folder.write(c.field + "\r\n4.25\r\n");
        store = sentinelStore();
        EXPECT_EQ(LoadRates(store, folder.path()),
                  std::vector<Failure>(RateCount - 2, Failure::InputPastEnd));
        EXPECT_EQ(store.entry(1), c.expected);
        EXPECT_EQ(store.entry(2), RateEntry(4.25));
        EXPECT_EQ(store.entry(3), RateEntry(1003.0));
    }
}

TEST_F(RateStoreTest, EmptyFieldsBetweenCommasGiveEmptyEntries) {
    folder.write("1.5,,2.5, ,\r\n,3.5" + std::string(",") + joined(RateCount - 7, ",", "\r\n"));
    store = sentinelStore();
    EXPECT_EQ(LoadRates(store, folder.path()), std::vector<Failure>{});
    const RateEntry expected[] = {
        1.5, std::monostate{}, 2.5, std::monostate{}, std::monostate{}, std::monostate{}, 3.5};
    for (int position = 1; position <= 7; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(store.entry(position), expected[position - 1]);
    }
    EXPECT_EQ(store.entry(8), RateEntry(Values[0]));
    EXPECT_EQ(store.entry(RateCount), RateEntry(Values[RateCount - 8]));
}

TEST_F(RateStoreTest, EachMissingFieldIsOneReadPastTheEndAndKeepsItsEntry) {
    struct Case {
        std::string name;
        std::string bytes;
        std::size_t fields;
    };
    const Case cases[] = {
        {"eighteen lines", joined(18, "\r\n", "\r\n"), 18},
        {"eighteen fields, a trailing comma", joined(18, ",", ","), 18},
        {"eighteen fields, trailing blanks", joined(18, "\r\n", "\r\n") + "  \t", 18},
        {"one line", "6.55957\r\n", 1},
        {"an empty file", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.bytes);
        store = sentinelStore();
        const std::vector<Failure> failures = LoadRates(store, folder.path());
        EXPECT_EQ(failures, std::vector<Failure>(RateCount - c.fields, Failure::InputPastEnd));
        for (int position = 1; position <= RateCount; ++position) {
            SCOPED_TRACE(position);
            const std::size_t k = static_cast<std::size_t>(position - 1);
            EXPECT_EQ(store.entry(position),
                      k < c.fields ? RateEntry(Values[k]) : RateEntry(1000.0 + position));
        }
    }
    // At program start the JPY entry stays empty.
    folder.write(joined(18, "\r\n", "\r\n"));
    RateStore fresh;
    EXPECT_EQ(LoadRates(fresh, folder.path()), std::vector<Failure>{Failure::InputPastEnd});
    EXPECT_TRUE(fresh.isEmpty(RateCount));
}

TEST_F(RateStoreTest, AMissingFileReportsFileNotFoundThenABadFileNumberForEveryRead) {
    store = sentinelStore();
    EXPECT_EQ(LoadRates(store, folder.path()),
              repeated(Failure::FileNotFound, Failure::BadFileNumber, RateCount));
    expectUnchanged(store, sentinelStore());
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(LoadRate(store, n, folder.path()),
                  repeated(Failure::FileNotFound, Failure::BadFileNumber, n));
    }
    expectUnchanged(store, sentinelStore());
    // A folder that does not exist is a missing file too.
    EXPECT_EQ(LoadRates(store, folder.path() / "nowhere"),
              repeated(Failure::FileNotFound, Failure::BadFileNumber, RateCount));
}

TEST_F(RateStoreTest, AChangeTxtThatCannotBeOpenedReportsPathAccessThenBadFileNumbers) {
    fs::create_directory(folder.path() / RatesFileName);
    store = sentinelStore();
    EXPECT_EQ(LoadRates(store, folder.path()),
              repeated(Failure::PathAccess, Failure::BadFileNumber, RateCount));
    EXPECT_EQ(LoadRate(store, 2, folder.path()),
              repeated(Failure::PathAccess, Failure::BadFileNumber, 2));
    expectUnchanged(store, sentinelStore());
}

// A named pipe would block the opening until a writer comes, and a device can give bytes without
// end: neither is read, itself or at the end of a link, and the load does not wait.
struct SpecialFile {
    std::string name;
    // Makes it at the path given, or says why it cannot here.
    std::function<std::string(const fs::path&)> make;
    friend void PrintTo(const SpecialFile& file, std::ostream* out) { *out << file.name; }
};

class LoadingWhatIsNoRegularFile : public ::testing::TestWithParam<SpecialFile> {};

TEST_P(LoadingWhatIsNoRegularFile, IsRefusedWithoutWaiting) {
    TempFolder folder;
    const std::string why = GetParam().make(folder.path() / RatesFileName);
    if (!why.empty()) GTEST_SKIP() << why;
    // In a child process, so that a load waiting forever fails the test. It answers with the
    // first failure's number and the count of failures, 75020 for PathAccess then nineteen.
    const std::optional<int> answer = test::runInAChild(
        [&folder] {
            RateStore store = sentinelStore();
            const std::vector<Failure> failures = LoadRates(store, folder.path());
            const bool expected =
                failures == repeated(Failure::PathAccess, Failure::BadFileNumber, RateCount);
            for (int position = 1; position <= RateCount; ++position)
                if (store.entry(position) != RateEntry(1000.0 + position)) return -1;
            if (failures.empty()) return 0;
            return expected ? 75020
                            : number(failures.front()) * 1000 + static_cast<int>(failures.size());
        },
        std::chrono::seconds(10));
    ASSERT_TRUE(answer.has_value()) << "the load waited for 10 s";
    EXPECT_EQ(*answer, 75020) << "-1: an entry changed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadingWhatIsNoRegularFile,
    ::testing::Values(SpecialFile{"NamedPipe", test::makeFifo},
                      SpecialFile{"LinkToANamedPipe", test::linkTo(test::makeFifo)},
                      SpecialFile{"Socket", test::makeSocket},
                      SpecialFile{"CharacterDevice", test::makeNullDevice},
                      SpecialFile{"LinkToACharacterDevice", test::linkTo(test::makeNullDevice)}),
    [](const auto& info) { return info.param.name; });

TEST_F(RateStoreTest, AnUnreadableFileReportsPathAccess) {
    // Permissions do not stop root: the load runs as a user they stop.
    test::runUnprivileged(folder.path(), [] {
        std::ofstream(std::string(RatesFileName), std::ios::binary)
            << joined(RateCount, "\r\n", "\r\n");
        fs::permissions(RatesFileName, fs::perms::none);
        RateStore store = sentinelStore();
        EXPECT_EQ(LoadRates(store),
                  repeated(Failure::PathAccess, Failure::BadFileNumber, RateCount));
        expectUnchanged(store, sentinelStore());
    });
}

TEST_F(RateStoreTest, LoadRateReadsFieldsOneToNAndStoresOnlyFieldN) {
    // Field 4 onwards could never be read as numbers: LoadRate must stop before it.
    folder.write("6.5,7.5\r\n8.5,\x01" + std::string(100000, '\xff'));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        store = sentinelStore();
        EXPECT_EQ(LoadRate(store, n, folder.path()), std::vector<Failure>{});
        for (int position = 1; position <= RateCount; ++position) {
            SCOPED_TRACE(position);
            EXPECT_EQ(store.entry(position),
                      position == n ? RateEntry(5.5 + n) : RateEntry(1000.0 + position));
        }
    }
    // With two fields, the third read is past the end and DEM keeps its value.
    folder.write("6.5\r\n7.5\r\n");
    store = sentinelStore();
    EXPECT_EQ(LoadRate(store, 3, folder.path()), std::vector<Failure>{Failure::InputPastEnd});
    expectUnchanged(store, sentinelStore());
    // With none, every read is.
    folder.write("");
    EXPECT_EQ(LoadRate(store, 2, folder.path()), std::vector<Failure>(2, Failure::InputPastEnd));
    expectUnchanged(store, sentinelStore());
}

TEST_F(RateStoreTest, AHugeLineIsSkippedWithoutBeingKept) {
    // 50 MB of digits before the first comma, then the other eighteen values.
    std::string bytes(50'000'000, '7');
    bytes += "," + joined(RateCount, ",", "\r\n").substr(Texts[0].size() + 1);
    folder.write(bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    EXPECT_EQ(LoadRates(store, folder.path()), std::vector<Failure>{});
    EXPECT_EQ(store.entry(1), RateEntry(Unusable{}));
    for (int position = 2; position <= RateCount; ++position)
        EXPECT_EQ(store.entry(position), RateEntry(Values[static_cast<std::size_t>(position - 1)]));
}

TEST_F(RateStoreTest, RandomBytesLoadAsNumbersEmptyOrUnusableEntries) {
    std::mt19937 random(20240101);
    // Mostly the bytes that matter to the reader, with any byte mixed in.
    const std::string_view likely = "0123456789.,-+eE \t\r\n";
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::string bytes(random() % 2000, '\0');
        for (char& c : bytes)
            c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                                  : likely[random() % likely.size()];
        folder.write(bytes);
        RateStore loaded;
        for (Failure failure : LoadRates(loaded, folder.path()))
            EXPECT_EQ(failure, Failure::InputPastEnd);
        for (int position = 1; position <= RateCount; ++position) {
            const RateEntry& entry = loaded.entry(position);
            if (const double* value = std::get_if<double>(&entry)) {
                EXPECT_TRUE(std::isfinite(*value));
            }
            EXPECT_FALSE(std::holds_alternative<SavedText>(entry));
        }
        for (int n = 1; n <= 3; ++n) {
            RateStore single;
            LoadRate(single, n, folder.path());
            EXPECT_EQ(single.entry(n), loaded.entry(n));
            for (int position = 1; position <= RateCount; ++position) {
                if (position != n) {
                    EXPECT_TRUE(single.isEmpty(position));
                }
            }
        }
    }
}

TEST(RateStoreEntryTest, RateReadsNumbersAndSavedTextsWithTheFilesRules) {
    RateStore store;
    store.set(1, 6.5);
    store.set(2, SavedText{"53."});
    store.set(3, SavedText{"007."});
    store.set(4, SavedText{"1.5"});
    store.set(5, SavedText{""});
    store.set(6, Unusable{});
    store.set(7, SavedText{"1,5"});
    EXPECT_EQ(store.rate(1), 6.5);
    EXPECT_EQ(store.rate(2), 53.0);
    EXPECT_EQ(store.rate(3), 7.0);
    EXPECT_EQ(store.rate(4), 1.5);
    EXPECT_EQ(store.rate(5), std::nullopt);
    EXPECT_EQ(store.rate(6), std::nullopt);
    EXPECT_EQ(store.rate(7), std::nullopt);
    EXPECT_EQ(store.rate(8), std::nullopt);
    EXPECT_TRUE(store.isEmpty(5));   // saved from an empty text
    EXPECT_TRUE(store.isEmpty(8));   // never read
    EXPECT_FALSE(store.isEmpty(6));  // read, but no number
    EXPECT_FALSE(store.isEmpty(2));
}

// ---- Saving ----------------------------------------------------------------------------------

std::array<std::string, RateCount> editorTexts() {
    std::array<std::string, RateCount> texts = Texts;
    texts[0] = "53.";
    texts[1] = "007.";
    texts[2] = "1.5";
    texts[3] = "";
    texts[RateCount - 1] = "";
    return texts;
}

// The texts to save, every row keyed: written as they are, whatever the file holds.
RatesToSave allKeyed(const std::array<std::string, RateCount>& texts) {
    RatesToSave rates{texts, {}, {}};
    rates.keyed.fill(true);
    return rates;
}

TEST_F(RateStoreTest, SaveWritesTheNineteenTextsEachFollowedByCrLf) {
    ASSERT_EQ(SaveRates(store, allKeyed(editorTexts()), folder.path()), std::nullopt);
    const std::string expected =
        "53.\r\n007.\r\n1.5\r\n\r\n0.0220371\r\n1.93627\r\n0.074501\r\n0.787564\r\n0.7111\r\n"
        "3.4075\r\n1.66386\r\n2.00482\r\n0.016168\r\n0.094696\r\n0.08855\r\n0.0594573\r\n"
        "0.137603\r\n1.8004\r\n\r\n";
    const std::string bytes = folder.read();
    EXPECT_EQ(bytes, expected);
    std::size_t pairs = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2))
        ++pairs;
    EXPECT_EQ(pairs, 19U);
    EXPECT_EQ(bytes.find(','), std::string::npos);
}

TEST_F(RateStoreTest, ASavedStoreHoldsTheTextsAndTheLoadGivesTheirNumbers) {
    store = sentinelStore();
    const std::array<std::string, RateCount> texts = editorTexts();
    ASSERT_EQ(SaveRates(store, allKeyed(texts), folder.path()), std::nullopt);
    for (int position = 1; position <= RateCount; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(store.entry(position), RateEntry(SavedText{texts[position - 1]}));
    }
    EXPECT_EQ(store.rate(1), 53.0);  // the text '53.' stays '53.', its rate is 53

    RateStore loaded = sentinelStore();
    EXPECT_EQ(LoadRates(loaded, folder.path()), std::vector<Failure>{});
    const RateEntry expected[] = {53.0, 7.0, 1.5, std::monostate{}};
    for (int position = 1; position <= 4; ++position)
        EXPECT_EQ(loaded.entry(position), expected[position - 1]) << position;
    for (int position = 5; position < RateCount; ++position)
        EXPECT_EQ(loaded.entry(position), RateEntry(Values[position - 1])) << position;
    EXPECT_TRUE(loaded.isEmpty(RateCount));
}

TEST_F(RateStoreTest, AFailedSaveReportsItsFailureAndLeavesTheStore) {
    // The replacement's error, as the writer of the temporary file gives it, and its report.
    const auto failingWith = [](int error) {
        return [error](std::ostream& out, std::string_view bytes) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
            errno = error;
            return false;
        };
    };
    struct Case {
        std::string name;
        std::function<bool(std::ostream&, std::string_view)> writer;
        Failure expected;
    };
    const Case cases[] = {
        {"full disk", failingWith(ENOSPC), Failure::DiskFull},
        {"quota", failingWith(EDQUOT), Failure::DiskFull},
        {"refused", failingWith(EACCES), Failure::PermissionDenied},
        {"not permitted", failingWith(EPERM), Failure::PermissionDenied},
        {"read-only file system", failingWith(EROFS), Failure::PermissionDenied},
        {"an input/output error", failingWith(EIO), Failure::PathAccess},
        {"no reason given", failingWith(0), Failure::PathAccess},
        {"no regular file", failingWith(ENXIO), Failure::PathAccess},
        {"a folder", failingWith(EISDIR), Failure::PathAccess},
        {"a loop of links", failingWith(ELOOP), Failure::PathAccess},
        {"a missing folder", failingWith(ENOENT), Failure::PathAccess},
        {"a writer that throws",
         [](std::ostream& out, std::string_view bytes) -> bool {
             out.write(bytes.data(), 3);
             throw std::runtime_error("broken");
         },
         Failure::PathAccess},
    };
    const std::string oldBytes = joined(RateCount, "\r\n", "\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(oldBytes);
        store = sentinelStore();
        EXPECT_EQ(SaveRates(store, allKeyed(editorTexts()), folder.path(), {.write = c.writer}),
                  c.expected);
        EXPECT_EQ(folder.read(), oldBytes);
        expectUnchanged(store, sentinelStore());
    }
}

// ---- Saving over a file that changed since the load ------------------------------------------

// The nineteen texts of Texts with some replaced (position, text), and their file.
std::array<std::string, RateCount> textsWith(
    std::initializer_list<std::pair<int, std::string>> replaced) {
    std::array<std::string, RateCount> texts = Texts;
    for (const auto& [position, text] : replaced)
        texts[static_cast<std::size_t>(position - 1)] = text;
    return texts;
}

std::string fileOf(const std::array<std::string, RateCount>& texts) {
    std::string bytes;
    for (const std::string& text : texts) bytes += text + "\r\n";
    return bytes;
}

// A value taken from the file is written as the editor shows it: a number in its general form,
// anything else as an empty text.
std::string generalText(const RateEntry& entry) {
    if (const double* value = std::get_if<double>(&entry))
        return formatGeneral(*value, ".").value();
    return "";
}

TEST_F(RateStoreTest, ASaveKeepsWhatAnotherProgramWroteInTheRowsItDidNotKey) {
    constexpr int NLG = 5;
    constexpr int ITL = 6;
    constexpr int CHF = 13;
    // Another program, after this store read the file: the franc, the guilder and the lira
    // changed (a number, an empty line, no number), and the Swiss franc, which is keyed here too.
    const std::array<std::string, RateCount> theirs =
        textsWith({{FFR, "7."}, {NLG, ""}, {ITL, "abc"}, {CHF, "0.02"}});
    struct Case {
        std::string name;
        std::function<void(const TempFolder&)> change;
    };
    const Case cases[] = {
        {"another copy of the program saves",
         [&theirs](const TempFolder& folder) {
             RateStore other;
             LoadRates(other, folder.path());
             ASSERT_EQ(SaveRates(other, allKeyed(theirs), folder.path()), std::nullopt);
         }},
        {"the file is rewritten in place",
         [&theirs](const TempFolder& folder) { folder.write(fileOf(theirs)); }},
        {"a new file is renamed over it",
         [&theirs](const TempFolder& folder) {
             folder.write(fileOf(theirs), "Change.txt.new");
             fs::rename(folder.path() / "Change.txt.new", folder.path() / RatesFileName);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(fileOf(Texts));
        RateStore mine;
        ASSERT_EQ(LoadRates(mine, folder.path()), std::vector<Failure>{});
        c.change(folder);

        // Keyed here: the dollar, which the other program left, and the Swiss franc.
        RatesToSave rates{textsWith({{USD, "3."}, {CHF, "0.5"}}), {}, generalText};
        rates.keyed[USD - 1] = true;
        rates.keyed[CHF - 1] = true;
        ASSERT_EQ(SaveRates(mine, rates, folder.path()), std::nullopt);

        const std::array<std::string, RateCount> saved =
            textsWith({{FFR, "7"}, {USD, "3."}, {NLG, ""}, {ITL, ""}, {CHF, "0.5"}});
        EXPECT_EQ(folder.read(), fileOf(saved));
        for (int position = 1; position <= RateCount; ++position) {
            SCOPED_TRACE(position);
            EXPECT_EQ(mine.entry(position), RateEntry(SavedText{saved[position - 1]}));
        }
    }
}

TEST_F(RateStoreTest, ASaveGoesOnWhenTheFoldersLockIsNotLetGo) {
    // Another program holds the lock and does not let go: the save waits two seconds for it, not
    // less (the other save may be about to end) and not much more (the user waits too), then
    // saves.
    const FolderLock stuck(folder.path());
    ASSERT_TRUE(stuck.held());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(SaveRates(store, allKeyed(editorTexts()), folder.path()), std::nullopt);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(folder.read().substr(0, 11), "53.\r\n007.\r\n");
    EXPECT_GE(waited, std::chrono::seconds(2));
    // Bounded loosely: a loaded machine may oversleep, never by seconds.
    EXPECT_LT(waited, std::chrono::seconds(6));
}

TEST_F(RateStoreTest, ASaveOverAFileThatCannotBeReadWritesTheTextsAsGiven) {
    // Whatever stands in the way of reading the file again (gone, shorter, no file), the rows it
    // cannot give are taken as unchanged: nothing the editor shows is dropped.
    struct Case {
        std::string name;
        std::string bytes;  // the file at the save; none when empty
    };
    const Case cases[] = {
        {"the file is gone", ""},
        {"the file lost its last rows", "7.\r\n1.1789\r\n0.0195583\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(fileOf(Texts));
        RateStore mine;
        ASSERT_EQ(LoadRates(mine, folder.path()), std::vector<Failure>{});
        fs::remove(folder.path() / RatesFileName);
        if (!c.bytes.empty()) folder.write(c.bytes);
        const std::array<std::string, RateCount> texts = textsWith({{USD, "3."}});
        RatesToSave rates{texts, {}, generalText};
        rates.keyed[USD - 1] = true;
        ASSERT_EQ(SaveRates(mine, rates, folder.path()), std::nullopt);
        // The franc, which the shorter file still gives, keeps its new value.
        const std::array<std::string, RateCount> saved =
            c.bytes.empty() ? texts : textsWith({{FFR, "7"}, {USD, "3."}});
        EXPECT_EQ(folder.read(), fileOf(saved));
    }
}

}  // namespace
}  // namespace quorvel
