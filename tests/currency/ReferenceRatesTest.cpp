// Tests of the reader of the central bank's rate files, the shift into quotation units, the French
// dates and the import message.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "currency/CurrencyTable.h"
#include "currency/ReferenceRates.h"

namespace quorvel {
namespace {

using Eight = std::array<std::string, FloatingCount>;

constexpr CalendarDay Today{2027, 1, 4};

// The daily XML file as the bank publishes it: a namespace prefix on the envelope, single quotes,
// tabs, the eight among other currencies in the bank's own order (JPY second).
constexpr std::string_view DailyXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
    "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
    "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
    "\t<gesmes:Sender>\n"
    "\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
    "\t</gesmes:Sender>\n"
    "\t<Cube>\n"
    "\t\t<Cube time='2026-12-31'>\n"
    "\t\t\t<Cube currency='USD' rate='1.1617'/>\n"
    "\t\t\t<Cube currency='JPY' rate='185.24'/>\n"
    "\t\t\t<Cube currency='CZK' rate='24.251'/>\n"
    "\t\t\t<Cube currency='DKK' rate='7.4672'/>\n"
    "\t\t\t<Cube currency='GBP' rate='0.86905'/>\n"
    "\t\t\t<Cube currency='HUF' rate='386.83'/>\n"
    "\t\t\t<Cube currency='SEK' rate='10.7940'/>\n"
    "\t\t\t<Cube currency='CHF' rate='0.9317'/>\n"
    "\t\t\t<Cube currency='NOK' rate='11.7325'/>\n"
    "\t\t\t<Cube currency='CAD' rate='1.6021'/>\n"
    "\t\t</Cube>\n"
    "\t</Cube>\n"
    "</gesmes:Envelope>\n";

// Expected values in the order USD, DKK, GBP, CHF, SEK, NOK, CAD, JPY, not in the order of the
// file: JPY stands second there and last here. They are texts, so the final zero of 10.7940 must
// survive the reading.
const Eight DailyRates{"1.1617",  "7.4672",  "0.86905", "0.9317",
                       "10.7940", "11.7325", "1.6021",  "185.24"};

// The same file written another way: double quotes, CR LF, a byte-order mark, a comment, another
// prefix, blanks around '=', the rate before the currency, rate elements with end tags.
constexpr std::string_view OtherlyWrittenXml =
    "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n"
    "<!-- reference rates -->\r\n"
    "<ex:Envelope xmlns:ex=\"http://www.gesmes.org/xml/2002-08-01\" "
    "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\r\n"
    "<ex:subject>Reference rates</ex:subject>\r\n"
    "<Cube><Cube time = \"2026-12-31\" >\r\n"
    "<Cube rate=\"1.1617\" currency=\"USD\"></Cube>\r\n"
    "<Cube currency=\"JPY\" rate=\"185.24\" />\r\n"
    "<Cube currency=\"DKK\" rate=\"7.4672\"/><Cube currency=\"GBP\" rate=\"0.86905\"/>\r\n"
    "<!-- <Cube currency=\"SEK\" rate=\"99\"/> -->\r\n"
    "<Cube currency=\"SEK\" rate=\"10.7940\"/>\r\n"
    "<Cube currency=\"CHF\" rate=\"0.9317\"/>\r\n"
    "<Cube currency=\"NOK\" rate=\"11.7325\"/>\r\n"
    "<Cube currency=\"CAD\" rate=\"1.6021\"/>\r\n"
    "</Cube></Cube></ex:Envelope>\r\n";

// A history file, newest day first: the newest day lacks JPY, so the day before is taken; an old
// day quotes currencies that later vanished.
constexpr std::string_view HistoryXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
    "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
    "<gesmes:subject>Reference rates</gesmes:subject>\n"
    "<gesmes:Sender><gesmes:name>European Central Bank</gesmes:name></gesmes:Sender>\n"
    "<Cube>\n"
    "<Cube time=\"2026-12-31\"><Cube currency=\"USD\" rate=\"1.2\"/><Cube currency=\"DKK\" "
    "rate=\"7.4\"/><Cube currency=\"GBP\" rate=\"0.8\"/><Cube currency=\"CHF\" rate=\"0.9\"/>"
    "<Cube currency=\"SEK\" rate=\"10.8\"/><Cube currency=\"NOK\" rate=\"11.7\"/>"
    "<Cube currency=\"CAD\" rate=\"1.6\"/></Cube>\n"
    "<Cube time=\"2026-12-30\"><Cube currency=\"USD\" rate=\"1.1605\"/><Cube currency=\"JPY\" "
    "rate=\"184.9\"/><Cube currency=\"DKK\" rate=\"7.4673\"/><Cube currency=\"GBP\" "
    "rate=\"0.8702\"/><Cube currency=\"CHF\" rate=\"0.9301\"/><Cube currency=\"SEK\" "
    "rate=\"10.801\"/><Cube currency=\"NOK\" rate=\"11.74\"/><Cube currency=\"CAD\" "
    "rate=\"1.5998\"/><Cube currency=\"BGN\" rate=\"1.9558\"/></Cube>\n"
    "<Cube time=\"1999-01-04\"><Cube currency=\"USD\" rate=\"1.1789\"/><Cube currency=\"JPY\" "
    "rate=\"133.73\"/><Cube currency=\"CYP\" rate=\"0.58231\"/><Cube currency=\"DKK\" "
    "rate=\"7.4501\"/><Cube currency=\"GBP\" rate=\"0.7111\"/><Cube currency=\"CHF\" "
    "rate=\"1.6168\"/><Cube currency=\"SEK\" rate=\"9.4696\"/><Cube currency=\"NOK\" "
    "rate=\"8.855\"/><Cube currency=\"CAD\" rate=\"1.8004\"/></Cube>\n"
    "</Cube>\n"
    "</gesmes:Envelope>\n";

// The rates of 30 December 2026, the newest day in the history fixtures that quotes all eight.
// Taking 31 December instead would give 1.2 for USD, and mixing the two days would show in the
// other fields too, since the days share no rate of the eight.
const Eight HistoryRates{"1.1605", "7.4673", "0.8702", "0.9301",
                         "10.801", "11.74",  "1.5998", "184.9"};

// The daily CSV file: ", " between fields, a separator after the last one, the day in English.
constexpr std::string_view DailyCsv =
    "Date, USD, JPY, CZK, DKK, GBP, HUF, PLN, RON, SEK, CHF, ISK, NOK, TRY, AUD, CAD, \n"
    "31 December 2026, 1.1617, 185.24, 24.251, 7.4672, 0.86905, 386.83, 4.2190, 5.0950, "
    "10.7940, 0.9317, 143.80, 11.7325, 49.91, 1.7418, 1.6021, \n";

// The history CSV file: plain commas, ISO days, "N/A" for a currency not quoted that day.
constexpr std::string_view HistoryCsv =
    "Date,USD,JPY,BGN,CYP,DKK,GBP,SEK,CHF,NOK,CAD,\n"
    "2026-12-31,1.2,N/A,N/A,N/A,7.4,0.8,10.8,0.9,11.7,1.6,\n"
    "2026-12-30,1.1605,184.9,N/A,N/A,7.4673,0.8702,10.801,0.9301,11.74,1.5998,\n"
    "1999-01-04,1.1789,133.73,1.9558,0.58231,7.4501,0.7111,9.4696,1.6168,8.855,1.8004,\n";

// Builds a variant of a fixture by changing the first occurrence only. Callers count on that: in
// the daily CSV, "CZK" or "CAD, \n" is found in the header. Lengthen the searched text when an
// earlier occurrence would match, as the rate element cases do by including the attribute name.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string result(text);
    const std::size_t at = result.find(from);
    // A fixture edited so that the text is gone would otherwise yield an unchanged file, and the
    // case would test something other than its name. EXPECT is used because ASSERT can only return
    // from a function whose result is void.
    EXPECT_NE(at, std::string::npos) << "the fixture holds no '" << from << "'";
    // With npos as its position, replace would throw std::out_of_range and end the whole test
    // instead of one case.
    if (at != std::string::npos) result.replace(at, from.size(), to);
    return result;
}

// Every LF made CR LF.
std::string withCrLf(std::string_view text) {
    // The CR goes in just before its LF, so the input must hold bare LFs: text already written
    // with CR LF would come out with two CRs. Line numbers stay the same, since no LF is added.
    std::string result;
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

// Zero times gives an empty string. It is used to build nesting of a chosen depth without writing
// it out.
std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

// Each case is the same data in another spelling, compared with one of two expected sets, so a
// difference points at the parsing of that spelling. A case names the day that must be chosen as
// well as the rates, which catches a reader that picks the wrong day.
TEST(ReferenceRatesTest, ReadsEachPublishedFormatAndItsQuirks) {
    // The bytes are an owned string because many cases are built by helpers that return
    // temporaries; a view would dangle once the table is initialized. The name can be a view since
    // it refers to a literal.
    struct Case {
        std::string_view name;
        std::string bytes;
        CalendarDay date;
        Eight perEuro;
    };
    // Some variants change two places. Without the last separator, the header must lose its
    // separator along with the row, or their field counts would differ. For empty fields,
    // "1.2,N/A,N/A,N/A" becomes "1.2,,," and the comma that follows in the file closes the third
    // empty field, so 7.4 still falls under DKK. The tomorrow case sits exactly on the limit, one
    // day after the fixed current day.
    const Case cases[] = {
        {"daily XML as published", std::string(DailyXml), {2026, 12, 31}, DailyRates},
        {"daily XML written otherwise", std::string(OtherlyWrittenXml), {2026, 12, 31}, DailyRates},
        {"daily XML with CR LF", withCrLf(DailyXml), {2026, 12, 31}, DailyRates},
        {"daily XML after blank lines",
         "\n\n  " + std::string(DailyXml),
         {2026, 12, 31},
         DailyRates},
        {"history XML", std::string(HistoryXml), {2026, 12, 30}, HistoryRates},
        {"daily CSV as published", std::string(DailyCsv), {2026, 12, 31}, DailyRates},
        {"daily CSV with CR LF and a byte-order mark",
         "\xEF\xBB\xBF" + withCrLf(DailyCsv),
         {2026, 12, 31},
         DailyRates},
        {"daily CSV without the last separator nor line end",
         replaced(replaced(DailyCsv, "1.6021, \n", "1.6021"), "CAD, \n", "CAD\n"),
         {2026, 12, 31},
         DailyRates},
        {"daily CSV with a day of two digits",
         replaced(DailyCsv, "31 December", "04 January"),
         {2026, 1, 4},
         DailyRates},
        {"daily CSV with a day of one digit",
         replaced(DailyCsv, "31 December", "1 May"),
         {2026, 5, 1},
         DailyRates},
        {"history CSV", std::string(HistoryCsv), {2026, 12, 30}, HistoryRates},
        {"history CSV with CR LF and a blank last line",
         withCrLf(HistoryCsv) + "\r\n",
         {2026, 12, 30},
         HistoryRates},
        {"history CSV with empty fields for N/A",
         replaced(HistoryCsv, "1.2,N/A,N/A,N/A", "1.2,,,"),
         {2026, 12, 30},
         HistoryRates},
        // The newest day is the one taken whatever the order of the days in the file.
        {"history CSV oldest day first",
         "Date,USD,JPY,BGN,CYP,DKK,GBP,SEK,CHF,NOK,CAD,\n"
         "1999-01-04,1.1789,133.73,1.9558,0.58231,7.4501,0.7111,9.4696,1.6168,8.855,1.8004,\n"
         "2026-12-30,1.1605,184.9,N/A,N/A,7.4673,0.8702,10.801,0.9301,11.74,1.5998,\n"
         "2026-12-31,1.2,N/A,N/A,N/A,7.4,0.8,10.8,0.9,11.7,1.6,\n",
         {2026, 12, 30},
         HistoryRates},
        {"history XML oldest day first",
         "<Envelope><Cube>"
         "<Cube time='1999-01-04'><Cube currency='USD' rate='1'/><Cube currency='DKK' rate='2'/>"
         "<Cube currency='GBP' rate='3'/><Cube currency='CHF' rate='4'/><Cube currency='SEK' "
         "rate='5'/><Cube currency='NOK' rate='6'/><Cube currency='CAD' rate='7'/><Cube "
         "currency='JPY' rate='8'/></Cube>"
         "<Cube time='2026-12-30'><Cube currency='USD' rate='1.1605'/><Cube currency='DKK' "
         "rate='7.4673'/><Cube currency='GBP' rate='0.8702'/><Cube currency='CHF' "
         "rate='0.9301'/><Cube currency='SEK' rate='10.801'/><Cube currency='NOK' "
         "rate='11.74'/><Cube currency='CAD' rate='1.5998'/><Cube currency='JPY' "
         "rate='184.9'/></Cube>"
         "</Cube></Envelope>",
         {2026, 12, 30},
         HistoryRates},
        // A currency of the eight that is not a number on an older day than the one taken is
        // still a number: negative and zero rates refuse only the day taken.
        {"history CSV with a zero on an older day",
         replaced(HistoryCsv, "1999-01-04,1.1789", "1999-01-04,0"),
         {2026, 12, 30},
         HistoryRates},
        {"the day of tomorrow",
         replaced(DailyXml, "2026-12-31", "2027-01-05"),
         {2027, 1, 5},
         DailyRates},
    };
    // The trace adds the case name to each failure reported inside the loop body, which the line
    // number alone could not tell apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is kept in a local because get_if below returns a pointer into it, which must
        // not outlive the variant.
        const ReferenceReading reading = readReferenceRates(c.bytes, Today);
        const ReferenceDay* day = std::get_if<ReferenceDay>(&reading);
        // A refusal here is a failure, reported with the reader's own reason. The continue avoids
        // following the null pointer and lets the remaining cases run.
        if (!day) {
            ADD_FAILURE() << "refused: " << std::get<ReferenceRefusal>(reading).reason;
            continue;
        }
        EXPECT_EQ(day->date, c.date);
        // Compares all eight texts at once, character for character: a reader that went through a
        // double and wrote 10.794 would fail.
        EXPECT_EQ(day->perEuro, c.perEuro);
    }
}

// Pins both the cause and the full French sentence of each refusal. The order of the groups
// follows how far a file gets: unrecognized, malformed, cut short, bad field, no complete day,
// then a day that is complete but unusable.
TEST(ReferenceRatesTest, RefusesEachBadFileWithItsReason) {
    struct Case {
        std::string_view name;
        std::string bytes;
        RefusalCause cause;
        std::string_view reason;
    };
    // Used for content that is not recognized as either format. Once the envelope or the CSV
    // header is recognized, a format error adds the number of the offending line to this sentence.
    const std::string_view notBank = "Ce fichier n'est pas un fichier de cours de la BCE.";
    // Covers XML and CSV alike, and names no line, since the trouble is where the bytes stop and
    // not what a given line holds.
    const std::string_view cut =
        "Ce fichier de cours de la BCE est incomplet : il s'arrête avant sa fin.";
    // A page saved in place of the file gets a sentence of its own. The two cases show that a
    // doctype is not required and that the html tag is matched whatever its letter case.
    const std::string_view webPage =
        "Ce fichier n'est pas un fichier de cours de la BCE. C'est une page web.";
    const std::string deep =
        "<Envelope>" + repeated("<a>", 40) + repeated("</a>", 40) + "</Envelope>";
    const Case cases[] = {
        // Not the bank's files at all.
        {"no bytes", "", RefusalCause::Empty,
         "Ce fichier est vide : ce n'est pas un fichier de cours de la BCE."},
        {"blanks", " \r\n\t\n", RefusalCause::Empty,
         "Ce fichier est vide : ce n'est pas un fichier de cours de la BCE."},
        {"a byte-order mark alone", "\xEF\xBB\xBF", RefusalCause::Empty,
         "Ce fichier est vide : ce n'est pas un fichier de cours de la BCE."},
        {"a web page", "<!DOCTYPE html>\n<html><head><title>Just a moment...</title></head>",
         RefusalCause::NotReferenceFile, webPage},
        {"a web page without a doctype", "<HTML><body>Access denied</body></HTML>",
         RefusalCause::NotReferenceFile, webPage},
        {"a text", "Les cours du jour : USD 1.1617\n", RefusalCause::NotReferenceFile, notBank},
        {"another XML document", "<?xml version='1.0'?><rss><channel/></rss>",
         RefusalCause::NotReferenceFile, notBank},
        {"text before the envelope", "rates <Envelope/>", RefusalCause::NotReferenceFile, notBank},
        {"a CSV file of another kind", "Jour,USD\n2026-12-31,1.1617\n",
         RefusalCause::NotReferenceFile, notBank},
        // The right shape, wrongly written.
        {"an end tag that closes another element",
         replaced(DailyXml, "</gesmes:Sender>", "</gesmes:Envelope>"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 6 ne suit pas le format "
         "des fichiers de la BCE."},
        {"an attribute without quotes", replaced(DailyXml, "rate='1.1617'", "rate=1.1617"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 9 ne suit pas le format "
         "des fichiers de la BCE."},
        {"attributes not set apart",
         replaced(DailyXml, "currency='USD' rate", "currency='USD'rate"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 9 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a rate given twice in one element",
         replaced(DailyXml, "rate='1.1617'", "rate='1.1617' rate='2'"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 9 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a rate outside any day",
         replaced(DailyXml, "\t<Cube>\n", "\t<Cube>\n<Cube currency='USD' rate='1'/>\n"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 8 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a currency without a rate", replaced(DailyXml, " rate='1.1617'", ""),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 9 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a day inside a day",
         replaced(DailyXml, "<Cube currency='USD'",
                  "<Cube time='2026-12-30'/><Cube currency='USD'"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 9 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a document type", replaced(DailyXml, "<gesmes:Envelope", "<!DOCTYPE x><gesmes:Envelope"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 2 ne suit pas le format "
         "des fichiers de la BCE."},
        {"text after the envelope", std::string(DailyXml) + "more\n",
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 22 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a second envelope", std::string(DailyXml) + "<Envelope/>\n",
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 22 ne suit pas le format "
         "des fichiers de la BCE."},
        {"an empty envelope, then another", "<Envelope/>\n<Envelope><Cube/></Envelope>",
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 2 ne suit pas le format "
         "des fichiers de la BCE."},
        {"elements nested too deep", deep, RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 1 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a CSV header with a code given twice", replaced(DailyCsv, "CZK", "USD"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 1 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a CSV header with a field that is no code", replaced(DailyCsv, "CZK", "Czech koruna"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 1 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a CSV header with nothing after the date", "Date,\n2026-12-31,\n",
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 1 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a CSV header with a field that is no code, after blank lines",
         "\r\n\n" + replaced(DailyCsv, "CZK", "czk"), RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 3 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a CSV row with a field too many", replaced(HistoryCsv, "1.5998,\n", "1.5998,1.1,\n"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 3 ne suit pas le format "
         "des fichiers de la BCE."},
        {"a CSV row with a field too few", replaced(HistoryCsv, "11.74,1.5998,\n", "11.74\n"),
         RefusalCause::NotReferenceFile,
         "Ce fichier n'est pas un fichier de cours de la BCE. Sa ligne 3 ne suit pas le format "
         "des fichiers de la BCE."},
        // Cut short.
        {"an XML file cut inside a rate element", std::string(DailyXml.substr(0, 400)),
         RefusalCause::Truncated, cut},
        {"an XML file cut inside an attribute",
         std::string(DailyXml.substr(0, DailyXml.find("1.1617"))), RefusalCause::Truncated, cut},
        {"an XML file cut inside a comment", "<Envelope><!-- rates", RefusalCause::Truncated, cut},
        {"an XML file cut before its end tags",
         std::string(DailyXml.substr(0, DailyXml.find("\t\t</Cube>"))), RefusalCause::Truncated,
         cut},
        {"an XML declaration alone", "<?xml version='1.0' encoding='UTF-8'?>\n",
         RefusalCause::Truncated, cut},
        {"a CSV file cut inside its row", std::string(DailyCsv.substr(0, 120)),
         RefusalCause::Truncated, cut},
        {"a CSV file cut inside a date", std::string(HistoryCsv.substr(0, 50)),
         RefusalCause::Truncated, cut},
        // Fields that are no number, wherever they are.
        {"a rate with a decimal comma", replaced(DailyXml, "rate='0.9317'", "rate='0,9317'"),
         RefusalCause::BadField,
         "Le cours de CHF du 31 décembre 2026 (ligne 16) n'est ni un nombre ni « N/A »."},
        {"a word for a rate of another currency, on an old day",
         replaced(HistoryCsv, "0.58231", "n.c."), RefusalCause::BadField,
         "Le cours de CYP du 4 janvier 1999 (ligne 4) n'est ni un nombre ni « N/A »."},
        {"an exponent", replaced(HistoryXml, "rate=\"11.74\"", "rate=\"1.174e1\""),
         RefusalCause::BadField,
         "Le cours de NOK du 30 décembre 2026 (ligne 7) n'est ni un nombre ni « N/A »."},
        {"a number with a point and no decimals", replaced(DailyCsv, "1.6021", "2."),
         RefusalCause::BadField,
         "Le cours de CAD du 31 décembre 2026 (ligne 2) n'est ni un nombre ni « N/A »."},
        {"a number longer than any rate",
         replaced(DailyCsv, "1.6021", "1." + std::string(23, '0') + "1"), RefusalCause::BadField,
         "Le cours de CAD du 31 décembre 2026 (ligne 2) n'est ni un nombre ni « N/A »."},
        {"a currency attribute that is no code",
         replaced(DailyXml, "currency='HUF' rate='386.83'", "currency='forint' rate='x'"),
         RefusalCause::BadField,
         "Le cours d'une devise du 31 décembre 2026 (ligne 14) n'est ni un nombre ni « N/A »."},
        {"a day that is no date", replaced(DailyXml, "2026-12-31", "2026-02-30"),
         RefusalCause::BadField, "Ce fichier contient une date invalide (ligne 8)."},
        {"a CSV day that is no date", replaced(HistoryCsv, "2026-12-30", "30/12/2026"),
         RefusalCause::BadField, "Ce fichier contient une date invalide (ligne 3)."},
        {"a CSV day in French", replaced(DailyCsv, "December", "décembre"), RefusalCause::BadField,
         "Ce fichier contient une date invalide (ligne 2)."},
        {"a rate of the eight given twice on a day",
         replaced(DailyXml, "<Cube currency='CZK' rate='24.251'/>",
                  "<Cube currency='JPY' rate='185.25'/>"),
         RefusalCause::BadField, "Ce fichier donne deux fois le cours de JPY du 31 décembre 2026."},
        {"a complete day given twice", replaced(HistoryCsv, "1999-01-04", "2026-12-30"),
         RefusalCause::BadField, "Ce fichier donne deux fois les cours du 30 décembre 2026."},
        // No day to take.
        {"a day without JPY", replaced(DailyXml, "<Cube currency='JPY' rate='185.24'/>", ""),
         RefusalCause::NoCompleteDay,
         "Aucun jour de ce fichier ne donne les cours des huit devises USD, DKK, GBP, CHF, SEK, "
         "NOK, CAD et JPY. Au 31 décembre 2026, le plus récent, il manque JPY."},
        {"a day with CHF and CAD not quoted",
         replaced(replaced(DailyCsv, "0.9317", "N/A"), "1.6021", "N/A"),
         RefusalCause::NoCompleteDay,
         "Aucun jour de ce fichier ne donne les cours des huit devises USD, DKK, GBP, CHF, SEK, "
         "NOK, CAD et JPY. Au 31 décembre 2026, le plus récent, il manque CHF et CAD."},
        {"a history in which no day is complete",
         replaced(replaced(HistoryCsv, "184.9", "N/A"), "133.73", ""), RefusalCause::NoCompleteDay,
         "Aucun jour de ce fichier ne donne les cours des huit devises USD, DKK, GBP, CHF, SEK, "
         "NOK, CAD et JPY. Au 31 décembre 2026, le plus récent, il manque JPY."},
        {"a CSV header without the eight", "Date,BGN,CZK,\n2026-12-31,1.9558,24.251,\n",
         RefusalCause::NoCompleteDay,
         "Aucun jour de ce fichier ne donne les cours des huit devises USD, DKK, GBP, CHF, SEK, "
         "NOK, CAD et JPY. Au 31 décembre 2026, le plus récent, il manque USD, DKK, GBP, CHF, "
         "SEK, NOK, CAD et JPY."},
        {"an envelope without days",
         "<gesmes:Envelope xmlns:gesmes='g'><Cube></Cube></gesmes:Envelope>",
         RefusalCause::NoCompleteDay, "Ce fichier de la BCE ne contient aucun jour de cours."},
        {"an empty envelope", "<gesmes:Envelope/>", RefusalCause::NoCompleteDay,
         "Ce fichier de la BCE ne contient aucun jour de cours."},
        {"a CSV header alone", "Date, USD, JPY, \n", RefusalCause::NoCompleteDay,
         "Ce fichier de la BCE ne contient aucun jour de cours."},
        // The day taken cannot be used.
        {"a rate of zero", replaced(DailyXml, "rate='185.24'", "rate='0.000'"),
         RefusalCause::NotPositive, "Le cours de JPY du 31 décembre 2026 est nul ou négatif."},
        {"a negative rate", replaced(DailyCsv, "0.9317", "-0.9317"), RefusalCause::NotPositive,
         "Le cours de CHF du 31 décembre 2026 est nul ou négatif."},
        {"a day after tomorrow", replaced(DailyXml, "2026-12-31", "2027-01-06"),
         RefusalCause::FutureDate,
         "Ce fichier donne des cours du 6 janvier 2027, une date postérieure à demain : vérifiez "
         "la date de l'ordinateur."},
        {"a later day lacking a rate, after tomorrow",
         replaced(HistoryCsv, "2026-12-31", "2031-05-01"), RefusalCause::FutureDate,
         "Ce fichier donne des cours du 1er mai 2031, une date postérieure à demain : vérifiez "
         "la date de l'ordinateur."},
    };
    // Same scheme as for the accepted files, with the expectation turned round: holding no refusal
    // is the failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReferenceReading reading = readReferenceRates(c.bytes, Today);
        const ReferenceRefusal* refusal = std::get_if<ReferenceRefusal>(&reading);
        // An accepted file has no cause or reason to compare, so the case is reported and skipped.
        if (!refusal) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        // Checked apart from the text, because several causes come with different details in their
        // sentences: two refusals of the same cause may name other lines, currencies or days.
        EXPECT_EQ(refusal->cause, c.cause);
        // The whole sentence is compared, so the line number, the French date and the list of
        // missing codes are tested here too. With CHF and CAD missing, the list must end in "CHF
        // et CAD", in table order and not in file order.
        EXPECT_EQ(refusal->reason, c.reason);
    }
}

// The limit is one day after the given day, found by calendar and not by comparing day numbers
// within a month. Only the date in the file changes, so the date alone decides the result.
TEST(ReferenceRatesTest, AcceptsDaysUpToTomorrowAcrossMonthsAndYears) {
    // Here the current day varies with the case, unlike in the tests that use the fixed one.
    struct Case {
        CalendarDay today;
        std::string_view fileDay;
        bool accepted;
    };
    // Each pair holds the last day accepted and the first one refused. For 28 February 2028, a
    // leap year, tomorrow is the 29th and 1 March is too late; for 28 February 2027, 1 March is
    // tomorrow. The other pairs cross the end of a month and the end of a year.
    const Case cases[] = {
        {{2027, 1, 4}, "2027-01-05", true},   {{2027, 1, 4}, "2027-01-06", false},
        {{2026, 12, 31}, "2027-01-01", true}, {{2026, 12, 31}, "2027-01-02", false},
        {{2028, 2, 28}, "2028-02-29", true},  {{2028, 2, 28}, "2028-03-01", false},
        {{2027, 2, 28}, "2027-03-01", true},  {{2027, 2, 28}, "2027-03-02", false},
        {{2027, 1, 31}, "2027-02-01", true},  {{2027, 1, 31}, "2027-02-02", false},
    };
    for (const Case& c : cases) {
        // The view is turned into a string first, as the concatenation needs a string on its left.
        SCOPED_TRACE(std::string(c.fileDay) + " seen on " + frenchDate(c.today));
        // The replaced date is the only one in the daily XML, so the file still holds a single,
        // complete day and cannot be refused for want of one.
        const ReferenceReading reading =
            readReferenceRates(replaced(DailyXml, "2026-12-31", c.fileDay), c.today);
        EXPECT_EQ(std::holds_alternative<ReferenceDay>(reading), c.accepted);
        // Makes sure that a refusal comes from the date and not from some other fault in the file.
        // When the file is accepted, the pointer is null and the line above has already judged the
        // case.
        if (const auto* refusal = std::get_if<ReferenceRefusal>(&reading)) {
            EXPECT_EQ(refusal->cause, RefusalCause::FutureDate);
        }
    }
}

TEST(ReferenceRatesTest, RefusesMoreThanSixtyFourMebibytesUnread) {
    // A valid file padded with blanks: only its size refuses it.
    std::string bytes(DailyXml);
    // Brings the file to exactly the limit, which must still be accepted. The padding comes after
    // the closing tag of the envelope, where blanks are allowed but other text is not.
    bytes.resize(ReferenceFileMaxBytes, ' ');
    EXPECT_TRUE(std::holds_alternative<ReferenceDay>(readReferenceRates(bytes, Today)));
    // One byte more crosses the limit. Since the content was accepted just before, no other cause
    // can explain the refusal.
    bytes += ' ';
    const ReferenceReading reading = readReferenceRates(bytes, Today);
    // ASSERT and not EXPECT: the std::get calls below would throw std::bad_variant_access if the
    // file had been accepted.
    ASSERT_TRUE(std::holds_alternative<ReferenceRefusal>(reading));
    EXPECT_EQ(std::get<ReferenceRefusal>(reading).cause, RefusalCause::TooLarge);
    // The sentence spells out 64 Mio while the sizes above come from the constant, so a change of
    // the limit needs a change of this text as well.
    EXPECT_EQ(std::get<ReferenceRefusal>(reading).reason,
              "Ce fichier dépasse 64 Mio : ce n'est pas un fichier de cours de la BCE.");
    // The reading and the function that builds a refusal from its cause alone must agree, so that
    // the size refusal reads the same whichever of them produced it.
    EXPECT_EQ(refusalOf(RefusalCause::TooLarge).reason, std::get<ReferenceRefusal>(reading).reason);
}

// A refusal built from a cause alone carries no line, day or currency, so its sentence must be
// enough to tell the causes apart.
TEST(ReferenceRatesTest, GivesEachCauseItsOwnSentence) {
    // Written out by hand: a cause added to the enumeration is not tested until it is added here
    // too.
    const RefusalCause causes[] = {
        RefusalCause::Empty,       RefusalCause::TooLarge,   RefusalCause::NotReferenceFile,
        RefusalCause::Truncated,   RefusalCause::BadField,   RefusalCause::NoCompleteDay,
        RefusalCause::NotPositive, RefusalCause::FutureDate,
    };
    // Compares every ordered pair, thus each two causes twice. The repetition costs little and
    // keeps the loops plain.
    for (const RefusalCause a : causes) {
        EXPECT_EQ(refusalOf(a).cause, a);
        for (const RefusalCause b : causes)
            if (a != b) {
                EXPECT_NE(refusalOf(a).reason, refusalOf(b).reason);
            }
    }
}

// Ties the three orders together: the position in the list of floating codes, the row number
// returned for it, and the row of the currency table. The arrays of eight used throughout rely on
// this match, since they carry no codes of their own.
TEST(ReferenceRatesTest, FloatingRowsAreTheRowsOfTheirCodes) {
    const std::array<int, FloatingCount> rows = floatingRows();
    for (std::size_t i = 0; i < FloatingCount; ++i) {
        SCOPED_TRACE(std::string(FloatingCodes[i]));
        // Looks the row up in the table and compares the code, so a table with rows inserted or
        // moved passes as long as the row numbers follow.
        EXPECT_EQ(currencyAt(rows[i]).code, FloatingCodes[i]);
        // The first row has no predecessor, and the index is unsigned, so subtracting one from
        // zero would wrap round. Strictly rising numbers also rule out the same row being given
        // twice.
        if (i > 0) {
            EXPECT_LT(rows[i - 1], rows[i]);  // table order
        }
    }
}

// The shift works on the text: a unit of 100 moves the point two places to the left. Dividing a
// double would lose final zeros, turning 10.7940 into 0.10794 where 0.107940 is expected.
TEST(ReferenceRatesTest, ShiftsThePointByTheQuotationUnitKeepingEveryDigit) {
    struct Case {
        std::string_view perEuro;
        int unit;
        std::string_view expected;
    };
    // When the digits before the point run out, zeros are filled in: 7.4672 per 100 has one digit
    // there, so one zero goes after the new point, giving 0.074672. A whole number gains a point,
    // 185 becoming 1.85, and 100 keeps its zeros as 1.00. Needless leading zeros go, so 007.5
    // gives 0.075, and a unit of 1 leaves the text as it is. The units are powers of ten, the only
    // ones a moved point can express.
    const Case cases[] = {
        {"185.24", 100, "1.8524"},
        {"7.4672", 100, "0.074672"},
        {"0.9317", 100, "0.009317"},
        {"1.1617", 1, "1.1617"},
        {"10.7940", 100, "0.107940"},
        {"185", 100, "1.85"},
        {"100", 100, "1.00"},
        {"1", 100, "0.01"},
        {"12345.678", 100, "123.45678"},
        {"1936.27", 1000, "1.93627"},
        {"0.5", 1000, "0.0005"},
        {"7", 10, "0.7"},
        {"0.00001", 100, "0.0000001"},
        {"007.5", 100, "0.075"},
        {"0185.24", 100, "1.8524"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perEuro) + " per " + std::to_string(c.unit));
        EXPECT_EQ(inQuotationUnit(c.perEuro, c.unit), c.expected);
    }
}

// Applies the shift to a whole day, with each rate taking the unit of its own row. A mix-up
// between rows would show, since some rates are per 1 and others per 100.
TEST(ReferenceRatesTest, GivesTheEightRatesInTheirRowsQuotationUnits) {
    const ReferenceDay day{{2026, 12, 31}, DailyRates};
    // USD, GBP and CAD stay as they are; DKK, CHF, SEK, NOK and JPY are quoted per 100 and move by
    // two places, as 185.24 to 1.8524. The order is that of the day's rates.
    const Eight expected{"1.1617",   "0.074672", "0.86905", "0.009317",
                         "0.107940", "0.117325", "1.6021",  "1.8524"};
    EXPECT_EQ(inQuotationUnits(day), expected);
}

// The same wording of days appears in the refusals and in the import message, so a change here
// alters their expected sentences too.
TEST(ReferenceRatesTest, WritesDaysInFrenchWords) {
    struct Case {
        CalendarDay date;
        std::string_view expected;
    };
    // Every month occurs at least once, accented names included. Only the first of a month takes
    // "1er": 11 and 21 end in the same digit and stay plain. Days of one digit get no leading
    // zero.
    const Case cases[] = {
        {{2027, 1, 2}, "2 janvier 2027"},     {{2026, 3, 1}, "1er mars 2026"},
        {{2026, 2, 1}, "1er février 2026"},   {{2026, 8, 15}, "15 août 2026"},
        {{2026, 12, 31}, "31 décembre 2026"}, {{1999, 1, 4}, "4 janvier 1999"},
        {{2026, 4, 11}, "11 avril 2026"},     {{2026, 5, 21}, "21 mai 2026"},
        {{2026, 6, 30}, "30 juin 2026"},      {{2026, 7, 14}, "14 juillet 2026"},
        {{2026, 9, 9}, "9 septembre 2026"},   {{2026, 10, 10}, "10 octobre 2026"},
        {{2026, 11, 11}, "11 novembre 2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected));
        EXPECT_EQ(frenchDate(c.date), c.expected);
    }
}

// The rows' rates in quotation units before the import, none far from the day's rates.
constexpr std::array<std::optional<double>, FloatingCount> NearRates{
    1.1789, 0.074501, 0.7111, 0.016168, 0.094696, 0.08855, 1.8004, 1.3373};

TEST(ReferenceRatesTest, MessageNamesTheDayTheSourceAndTheEightCodes) {
    // Two days before the current day, so no age is mentioned, and that leaves the bare message.
    const ReferenceDay day{{2027, 1, 2}, DailyRates};
    // No row moves by more than a factor two against these rates; the widest is CHF, from 0.016168
    // to 0.009317, about 1.74. The last argument is the decimal separator, which has no effect
    // here as no rate is written out.
    EXPECT_EQ(importMessage(day, Today, NearRates, ","),
              "Cours de référence de la BCE du 2 janvier 2027 : USD, DKK, GBP, CHF, SEK, NOK, CAD "
              "et JPY remplis. Enregistrez-les pour les garder.");
}

// The age sentence appears from eight days on and goes between the list of codes and the request
// to save. Rates dated tomorrow have a negative age and must say nothing.
TEST(ReferenceRatesTest, MessageSaysHowOldTheRatesAreAfterAWeek) {
    struct Case {
        CalendarDay date;
        CalendarDay today;
        std::string_view age;  // empty: nothing said
    };
    // The silent limit is 28 December, seven days before 4 January; the 27th makes eight. From 20
    // February to 1 March 2028 there are ten days because of 29 February. The long span checks
    // leap years in bulk: 28 years of 365 days make 10220, and the seven leap days from 2000 to
    // 2024 bring it to 10227.
    const Case cases[] = {
        {{2027, 1, 4}, {2027, 1, 4}, ""},
        {{2027, 1, 5}, {2027, 1, 4}, ""},  // tomorrow's rates, published before midnight here
        {{2026, 12, 28}, {2027, 1, 4}, ""},
        {{2026, 12, 27}, {2027, 1, 4}, " Ces cours datent de 8 jours."},
        {{2026, 12, 23}, {2027, 1, 4}, " Ces cours datent de 12 jours."},
        {{2028, 2, 20}, {2028, 3, 1}, " Ces cours datent de 10 jours."},
        {{1999, 1, 4}, {2027, 1, 4}, " Ces cours datent de 10227 jours."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(frenchDate(c.date) + " seen on " + frenchDate(c.today));
        const ReferenceDay day{c.date, DailyRates};
        // With the near rates no sentence about a large move can slip in, so the age is the only
        // part that varies between cases.
        EXPECT_EQ(importMessage(day, c.today, NearRates, ","),
                  "Cours de référence de la BCE du " + frenchDate(c.date) +
                      " : USD, DKK, GBP, CHF, SEK, NOK, CAD et JPY remplis." + std::string(c.age) +
                      " Enregistrez-les pour les garder.");
    }
}

// A move is judged between the row's present value and the new rate in the row's quotation unit,
// and strictly: twice or half exactly is not mentioned.
TEST(ReferenceRatesTest, MessageNamesEachRateThatMovesByMoreThanAFactorTwo) {
    // Exact binary values, so that the factor two itself is tested: USD 1.5 per euro.
    const ReferenceDay day{
        {2027, 1, 4},
        {"1.5", "7.4672", "0.86905", "0.9317", "10.7940", "11.7325", "1.6021", "185.24"}};
    // Start and end of the message are the same in every case. The rates are dated the current
    // day, so no age sentence comes between them and the part under test.
    const std::string head =
        "Cours de référence de la BCE du 4 janvier 2027 : USD, DKK, GBP, CHF, SEK, NOK, CAD et "
        "JPY remplis.";
    const std::string tail = " Enregistrez-les pour les garder.";
    // Only USD and JPY vary, the first and the last of the eight, which is enough to check the
    // order of two sentences.
    struct Case {
        std::string_view name;
        std::optional<double> usd;
        std::optional<double> jpy;
        std::string_view sep;
        std::string_view said;
    };
    // New USD is 1.5: from 0.75 the factor is exactly two and nothing is said, from 0.74 it is
    // about 2.03. Downwards, 3.0 is exactly double the new rate, while 3.01 leaves less than half.
    // JPY at 185.24 is compared with 1.8524, not with the 185.24 of the file, so it counts as a
    // large fall. An empty row or one at zero has no ratio to speak of and is passed over. The
    // separator changes how the rates are written, 0,74 or 0.5.
    const Case cases[] = {
        {"a factor two exactly, up", 0.75, 1.3373, ",", ""},
        {"a factor two exactly, down", 3.0, 1.3373, ",", ""},
        {"more than double", 0.74, 1.3373, ",",
         " Le cours de USD passe de 0,74 à 1,5, plus du double."},
        {"less than half", 3.01, 1.3373, ",",
         " Le cours de USD passe de 3,01 à 1,5, moins de la moitié."},
        {"two rates, in table order, with a point", 0.5, 185.24, ".",
         " Le cours de USD passe de 0.5 à 1.5, plus du double. Le cours de JPY passe de 185.24 "
         "à 1.8524, moins de la moitié."},
        {"an empty row", std::nullopt, 1.3373, ",", ""},
        {"a row at zero", 0.0, 1.3373, ",", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that values set by one case do not carry over to the
        // next.
        std::array<std::optional<double>, FloatingCount> current = NearRates;
        // Positions follow the order of the floating codes: 0 is USD and 7 is JPY. Reordering
        // those codes would make these two lines change other currencies.
        current[0] = c.usd;
        current[7] = c.jpy;
        // Comparing the whole message also proves that the six untouched rows add no sentence.
        EXPECT_EQ(importMessage(day, Today, current, c.sep), head + std::string(c.said) + tail);
    }
}

}  // namespace
}  // namespace quorvel
