// Reading rates files through the rates module's real loader: plain files come back as their
// bytes, a zip gives its one CSV entry, and every damaged, oversized or special file is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/SpecialFiles.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"
#include "support/ZipWriting.h"
#include "ui/ReferenceFiles.h"

#ifndef QUORVEL_TEST_RATES_MODULE
#error "QUORVEL_TEST_RATES_MODULE must name the built rates module"
#endif

namespace quorvel {
namespace {

using test::TempFolder;
using test::ZipEntry;
using test::zipOf;

// QStringLiteral pastes a prefix onto its argument, so the macro must expand to a quoted string
// literal, not a bare path.
const QString Module = QStringLiteral(QUORVEL_TEST_RATES_MODULE);

// The header and the row each hold a date and thirty columns, and both end in a comma, a space and
// CRLF. The tests compare bytes, so a loader that trimmed the trailing separator or changed the
// line ends would fail.
constexpr std::string_view DailyCsv =
    "Date, USD, JPY, BGN, CZK, DKK, GBP, HUF, PLN, RON, SEK, CHF, ISK, NOK, TRY, AUD, BRL, CAD, "
    "CNY, HKD, IDR, ILS, INR, KRW, MXN, MYR, NZD, PHP, SGD, THB, ZAR, \r\n"
    "02 January 2027, 1.1617, 185.24, 1.9558, 24.335, 7.4672, 0.8712, 384.20, 4.2210, 5.0830, "
    "10.7940, 0.9317, 145.30, 11.7050, 49.123, 1.7302, 6.3210, 1.6010, 8.1234, 9.0330, 19000.12, "
    "3.9876, 99.123, 1600.45, 21.345, 4.8765, 1.9012, 65.432, 1.5123, 37.123, 20.456, \r\n";

QString pathOf(const TempFolder& folder, std::string_view name) {
    return QString::fromStdString((folder.path() / name).string());
}

// The name is passed apart from the bytes, so a case can give a zip a .csv name or plain text a
// .zip one.
FetchedFile readWritten(const TempFolder& folder, const std::string& bytes, std::string_view name) {
    folder.write(bytes, name);
    return readReferenceFile(pathOf(folder, name), Module);
}

// A zip of one entry, or of two in that order.
std::string zipped(const std::string& name, const std::string& bytes) {
    return zipOf({{name, bytes}});
}
std::string zipped(const std::string& first, const std::string& firstBytes,
                   const std::string& second, const std::string& secondBytes) {
    return zipOf({{first, firstBytes}, {second, secondBytes}});
}

// Real CSV text padded with '0' to the exact size asked for: bigCsv(64 << 20) is 67,108,864 bytes.
// A size below DailyCsv's own length would cut the text instead of padding it.
std::string bigCsv(std::size_t size) {
    std::string csv(DailyCsv);
    csv.resize(size, '0');
    return csv;
}

// Contents are made by functions, so the 64 MiB strings exist just while their own case runs, not
// all together in the table. A case sets either expected or refusal and leaves the other null.
struct FileCase {
    const char* what;
    std::function<std::string()> bytes;
    const char* name;
    // The bytes given back, or a piece of the refusal.
    std::function<std::string()> expected;
    // UTF-8 text to look for in the refusal. Null means that the read must succeed, and then
    // expected must be set, since calling an empty std::function throws.
    const char* refusal;
};

TEST(ReferenceFile, GivesAFileOrItsZipsCsvEntryOrSaysWhyNot) {
    // The lambdas below capture this string by reference, so it must be declared before the table
    // and outlive it.
    const std::string daily(DailyCsv);
    const std::vector<FileCase> cases = {
        {"a CSV file as it is", [&] { return daily; }, "eurofxref.csv", [&] { return daily; },
         nullptr},
        {"an HTML page as it is: the reader of rates refuses it, not this one",
         [] { return std::string("<!DOCTYPE html><html><body>Bot check</body></html>"); },
         "eurofxref-daily.xml",
         [] { return std::string("<!DOCTYPE html><html><body>Bot check</body></html>"); }, nullptr},
        {"an empty file as it is", [] { return std::string(); }, "eurofxref.csv",
         [] { return std::string(); }, nullptr},
        {"a zip's one CSV entry", [&] { return zipped("eurofxref.csv", daily); }, "eurofxref.zip",
         [&] { return daily; }, nullptr},
        {"the history zip's entry beside a file that is not CSV",
         [&] { return zipped("LISEZMOI.txt", "rien", "eurofxref-hist.csv", daily); },
         "eurofxref-hist.zip", [&] { return daily; }, nullptr},
        {"a zip known by its bytes, whatever its name",
         [&] { return zipped("eurofxref.csv", daily); }, "cours.csv", [&] { return daily; },
         nullptr},
        {"a file named .zip that is none comes back as it is", [&] { return daily; },
         "eurofxref.zip", [&] { return daily; }, nullptr},
        {"a CSV entry of 64 MiB exactly",
         [] { return zipped("eurofxref-hist.csv", bigCsv(64 << 20)); }, "eurofxref-hist.zip",
         [] { return bigCsv(64 << 20); }, nullptr},
        {"a zip without a CSV entry", [] { return zipped("eurofxref.xml", "<x/>"); },
         "eurofxref.zip", nullptr, "aucun fichier CSV"},
        {"an empty zip (its end record alone)",
         [] { return std::string("PK\x05\x06") + std::string(18, '\0'); }, "eurofxref.zip", nullptr,
         "aucun fichier CSV"},
        {"a zip with two CSV entries",
         [&] { return zipped("eurofxref.csv", daily, "eurofxref-hist.csv", daily); },
         "eurofxref.zip", nullptr, "plusieurs fichiers CSV"},
        {"an entry whose CRC is wrong",
         [&] {
             std::string zip = zipped("eurofxref.csv", daily);
             // The content and the structure are built whole first, so the checksum is what the
             // loader has to object to.
             test::flipFirstCrc(zip);
             return zip;
         },
         "eurofxref.zip", nullptr, "somme de contrôle (CRC) est fausse"},
        {"a zip cut in half",
         [&] {
             const std::string zip = zipped("eurofxref.csv", daily);
             // A zip keeps its directory and end record last, so the first half still starts like
             // an archive but has lost the means to find its entries.
             return zip.substr(0, zip.size() / 2);
         },
         "eurofxref.zip", nullptr, "L'archive zip est endommagée"},
        {"a zip's first bytes followed by nothing of a zip",
         [] { return std::string("PK\x03\x04 not a zip at all", 22); }, "eurofxref.zip", nullptr,
         "L'archive zip est endommagée"},
        {"an entry that inflates past 64 MiB",
         [] { return zipped("eurofxref-hist.csv", bigCsv((64 << 20) + 1)); }, "eurofxref-hist.zip",
         nullptr, "dépasserait 64 Mio une fois décompressé"},
        {"an entry that declares 1000 bytes and holds 2 MiB",
         [] {
             // 2 MiB is far below the 64 MiB limit, so this refusal has to come from the entry
             // holding more than the 1000 bytes it declares, not from the limit.
             std::string zip = zipped("eurofxref-hist.csv", bigCsv(2 << 20));
             test::declareFirstSize(zip, 1000);
             return zip;
         },
         "eurofxref-hist.zip", nullptr, "endommagé : il ne peut pas être décompressé"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, as many of them reuse the same file name.
        TempFolder folder;
        const FetchedFile file = readWritten(folder, c.bytes(), c.name);
        if (c.refusal) {
            EXPECT_FALSE(file.ok());
            EXPECT_TRUE(file.refusal.contains(QString::fromUtf8(c.refusal)))
                << file.refusal.toStdString();
            // A refusal must not hand over part of the content, such as what was unpacked before a
            // bad CRC was noticed.
            EXPECT_TRUE(file.bytes.isEmpty());
        } else {
            // Fatal, because comparing bytes after a refusal would say nothing; the cases after it
            // are then not run.
            ASSERT_TRUE(file.ok()) << file.refusal.toStdString();
            const std::string expected = c.expected();
            EXPECT_EQ(file.bytes.size(), qsizetype(expected.size()));
            // EXPECT_TRUE on the comparison reports a mismatch without printing two contents of up
            // to 64 MiB.
            EXPECT_TRUE(file.bytes == QByteArray::fromStdString(expected));
        }
    }
}

// Sizes on disk, as sparse files that take no room.
TEST(ReferenceFile, OverSixtyFourMebibytesIsRefusedAndUpToItIsRead) {
    struct SizeCase {
        const char* what;
        std::uintmax_t size;
        bool read;
    };
    // The limit is inclusive: 67,108,864 bytes pass and 67,108,865 do not. 4 GiB is 2^32, which
    // would wrap to 0 in a 32-bit size and look like an empty file. The casts come before the
    // shifts because 4 << 30 does not fit an int.
    const SizeCase cases[] = {{"64 MiB exactly", std::uintmax_t(64) << 20, true},
                              {"one byte more", (std::uintmax_t(64) << 20) + 1, false},
                              {"a file of 4 GiB", std::uintmax_t(4) << 30, false}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // resize_file needs an existing file, so an empty one is written first.
        folder.write("", "eurofxref-hist.csv");
        std::filesystem::resize_file(folder.path() / "eurofxref-hist.csv", c.size);
        const FetchedFile file = readReferenceFile(pathOf(folder, "eurofxref-hist.csv"), Module);
        EXPECT_EQ(file.ok(), c.read) << file.refusal.toStdString();
        if (c.read) {
            EXPECT_EQ(file.bytes.size(), qsizetype(c.size));
        } else {
            EXPECT_TRUE(file.refusal.contains(QStringLiteral("dépasse 64 Mio")))
                << file.refusal.toStdString();
        }
    }
}

TEST(ReferenceFile, AMissingFileOrAFolderIsRefusedByName) {
    TempFolder folder;
    // A folder with an archive's name, so the name alone cannot decide how it is treated.
    std::filesystem::create_directory(folder.path() / "eurofxref.zip");
    const FetchedFile missing = readReferenceFile(pathOf(folder, "absent.csv"), Module);
    // The whole message is compared: it gives the file's name without the folder's path.
    EXPECT_EQ(missing.refusal, QStringLiteral("Le fichier « absent.csv » est introuvable."));
    const FetchedFile directory = readReferenceFile(pathOf(folder, "eurofxref.zip"), Module);
    EXPECT_TRUE(directory.refusal.startsWith(
        QStringLiteral("« eurofxref.zip » n'est pas un fichier ordinaire")))
        << directory.refusal.toStdString();
}

// A named pipe would block the window until someone writes into it: each node is read in a child
// process, so a read that waits fails the test instead of stalling it.
TEST(ReferenceFile, APipeADeviceOrASocketIsRefusedWithoutWaiting) {
    struct NodeCase {
        const char* what;
        // Makes the node at the given path and returns an empty string, or the reason it could
        // not.
        std::function<std::string(const std::filesystem::path&)> make;
    };
    // The link must be refused in the same words as the pipe it leads to, so the kind that counts
    // is the target's.
    const NodeCase cases[] = {{"a named pipe", test::makeFifo},
                              {"a link to a named pipe", test::linkTo(test::makeFifo)},
                              {"the null device", test::makeNullDevice},
                              {"a socket", test::makeSocket}};
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string why = c.make(folder.path() / "eurofxref.csv");
        // A node that cannot be made fails the test rather than passing unnoticed, and the loop
        // still goes on to the others.
        if (!why.empty()) {
            ADD_FAILURE() << "cannot make the node: " << why;
            continue;
        }
        const QString path = pathOf(folder, "eurofxref.csv");
        // The child hands back just a number: 0 when the refusal has the expected words, 1
        // otherwise. The check is made inside the lambda because an EXPECT failing in another
        // process would not be recorded in this one.
        const std::optional<int> refused = test::runInAChild(
            [&] {
                const FetchedFile file = readReferenceFile(path, Module);
                return file.refusal.contains(QStringLiteral("n'est pas un fichier ordinaire")) ? 0
                                                                                               : 1;
            },
            std::chrono::seconds(10));
        // No value means the ten seconds ran out. The assertion must be fatal, since the next line
        // dereferences the optional.
        ASSERT_TRUE(refused.has_value()) << "the read waited on the node";
        EXPECT_EQ(*refused, 0);
    }
}

TEST(ReferenceFile, AModuleThatCannotBeLoadedIsARefusal) {
    TempFolder folder;
    // A good CSV file, so that the module is the one thing left to refuse.
    folder.write(std::string(DailyCsv), "eurofxref.csv");
    // A file that is no module, and no file at all.
    folder.write("not a shared object", "quorvel-rates.so");
    // Both paths end in quorvel-rates.so, so one expected message serves for the two.
    for (const QString& module :
         {pathOf(folder, "quorvel-rates.so"), pathOf(folder, "absent/quorvel-rates.so")}) {
        SCOPED_TRACE(module.toStdString());
        const FetchedFile file = readReferenceFile(pathOf(folder, "eurofxref.csv"), module);
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.bytes.isEmpty());
        // Just the start is compared; whatever detail follows it is left open.
        EXPECT_TRUE(file.refusal.startsWith(QStringLiteral(
            "Le module des cours de la BCE (quorvel-rates.so) ne peut pas être chargé")))
            << file.refusal.toStdString();
    }
}

}  // namespace
}  // namespace quorvel
