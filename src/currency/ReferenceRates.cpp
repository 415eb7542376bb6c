// The reader of the central bank's reference-rate files, the decimal shift into quotation units,
// French dates and the import message.
//
// The bank publishes its rates in two shapes: an XML envelope (the daily, 90-day and full-history
// files) whose `Cube time='YYYY-MM-DD'` elements hold `Cube currency='USD' rate='1.1617'`
// elements, and a CSV table (the daily and history files) with a header `Date, USD, JPY, ...`
// and one row a day. Both are read in one pass over the bytes, without copying a field: the
// eight rates of a day are views into the file until the day is chosen.
#include "currency/ReferenceRates.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <chrono>
#include <string>
#include <vector>

#include "currency/CurrencyTable.h"
#include "currency/NumberText.h"

namespace quorvel {
namespace {

using Quotes = std::array<std::string_view, FloatingCount>;
// One bit per floating currency, bit i standing for index i of FloatingCodes: with eight
// currencies 1 << 8 is 256 and the mask is 255. A day counts as complete when its mask equals this
// value.
constexpr unsigned AllEight = (1u << FloatingCount) - 1;

// No rate the bank publishes comes near this length; a longer run of digits would overflow or
// underflow a double in the rows that receive it.
constexpr std::size_t MaxRateChars = 24;

// The XML files nest four elements deep; anything much deeper is not one of them.
constexpr std::size_t MaxDepth = 32;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Compares plain characters rather than calling the C library's classification, so the locale
// plays no part and a byte above 0x7F, negative where char is signed, can be passed as it is.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A rate as the bank writes it: an optional "-", digits, and optionally a point and digits.
bool isNumber(std::string_view text) {
    // The length limit counts the sign and the point as well as the digits. The emptiness test
    // must come first, since front() on an empty view is undefined.
    if (text.empty() || text.size() > MaxRateChars) return false;
    std::size_t i = text.front() == '-' ? 1 : 0;
    const std::size_t intBegin = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    // At least one digit must stand before the point, so ".5" and "-" fail here.
    if (i == intBegin) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    const std::size_t fracBegin = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    // Both halves are needed: "1.5x" stops before the end of the text, and "1." reaches the end
    // with no digit after the point.
    return i == text.size() && i > fracBegin;
}

// Decides the sign from the text, without a conversion: one digit from 1 to 9 makes the number
// non-zero, so "0.0000" and "-1.5" fail and "0.0001" passes. The text must already have passed
// isNumber, because front() needs a character.
bool isPositive(std::string_view number) {
    if (number.front() == '-') return false;
    for (char c : number)
        if (c >= '1' && c <= '9') return true;
    return false;
}

// NotQuoted leaves a gap in the day, which then cannot be complete, while Bad refuses the whole
// file.
enum class FieldKind { Rate, NotQuoted, Bad };

FieldKind classify(std::string_view field) {
    if (field.empty() || field == "N/A") return FieldKind::NotQuoted;
    return isNumber(field) ? FieldKind::Rate : FieldKind::Bad;
}

// The index is shared by FloatingCodes, the bits of the masks, the Quotes array and perEuro. A
// code that is not among the floating ones gives -1, which the collector treats as a currency to
// pass over.
int floatingIndex(std::string_view code) {
    for (std::size_t i = 0; i < FloatingCount; ++i)
        if (FloatingCodes[i] == code) return static_cast<int>(i);
    return -1;
}

bool isCode(std::string_view text) {
    if (text.size() != 3) return false;
    for (char c : text)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// ---- Dates

std::chrono::year_month_day calendar(CalendarDay d) {
    return std::chrono::year_month_day{std::chrono::year{d.year},
                                       std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}};
}

// The range tests run before the conversion because std::chrono::month and day hold small values:
// a month of 257 could not be stored faithfully. ok() then settles the length of the month, so 30
// February fails and 29 February passes in leap years alone.
bool isValid(CalendarDay d) {
    return d.year >= 1000 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= 31 && calendar(d).ok();
}

// Days since 1 January 1970, so 2 January 1970 gives 1 and two results can be subtracted to get an
// age. The date must be valid, or the conversion has no meaningful result.
long dayNumber(CalendarDay d) {
    return std::chrono::sys_days{calendar(d)}.time_since_epoch().count();
}

// Going through a count of days lets the calendar carry over: 31 December 2026 becomes 1 January
// 2027.
CalendarDay nextDay(CalendarDay d) {
    const std::chrono::year_month_day next{std::chrono::sys_days{calendar(d)} +
                                           std::chrono::days{1}};
    return {static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
            static_cast<int>(static_cast<unsigned>(next.day()))};
}

// Digits alone are accepted, with no sign or blank. There is no overflow test: the callers pass
// four characters at most, so the largest value is 9999.
std::optional<int> digitsValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Gathers the parts of a date so that the parsers need not test each one: a part that could not be
// read, or a day that is not in the calendar, gives nothing.
std::optional<CalendarDay> checked(std::optional<int> y, std::optional<int> m,
                                   std::optional<int> d) {
    if (!y || !m || !d) return std::nullopt;
    const CalendarDay day{*y, *m, *d};
    if (!isValid(day)) return std::nullopt;
    return day;
}

// "2026-12-31", as the history files and the XML files write their days.
std::optional<CalendarDay> isoDate(std::string_view text) {
    // The fixed length and the two hyphens are tested first, so the substr calls below stay within
    // the text and the three parts have known widths.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    return checked(digitsValue(text.substr(0, 4)), digitsValue(text.substr(5, 2)),
                   digitsValue(text.substr(8, 2)));
}

constexpr std::array<std::string_view, 12> EnglishMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// "31 December 2026" or "04 January 2027", as the daily CSV file writes its day.
std::optional<CalendarDay> englishDate(std::string_view text) {
    const std::size_t first = text.find(' ');
    const std::size_t last = text.rfind(' ');
    // Two separate blanks are required, with at most two characters before the first, which bounds
    // the day's digits. In "04 January 2027" first is 2 and last is 10, leaving "January" between
    // them.
    if (first == std::string_view::npos || first == last || first > 2) return std::nullopt;
    const std::string_view monthName = text.substr(first + 1, last - first - 1);
    std::optional<int> month;
    // The name must match exactly, capitals included. An unknown name leaves `month` empty, and
    // checked() then refuses the date.
    for (std::size_t i = 0; i < EnglishMonths.size(); ++i)
        if (EnglishMonths[i] == monthName) month = static_cast<int>(i) + 1;
    const std::string_view year = text.substr(last + 1);
    if (year.size() != 4) return std::nullopt;
    return checked(digitsValue(year), month, digitsValue(text.substr(0, first)));
}

// ---- Refusals: the sentences never quote the file's bytes, only what was understood of them.

constexpr std::string_view NotReferenceSentence =
    "Ce fichier n'est pas un fichier de cours de la BCE.";

std::string lineText(std::size_t line) { return "ligne " + std::to_string(line); }

// A code comes from the file, so it is shown only when it is three capital letters; anything else
// becomes "d'une devise". This is how the sentences keep the file's own text out.
std::string codeWords(std::string_view code) {
    return isCode(code) ? "de " + std::string(code) : std::string("d'une devise");
}

std::string listOfCodes(unsigned mask) {
    std::string text;
    std::size_t count = 0;
    // m &= m - 1 clears the lowest set bit, so the loop runs once per code in the mask. The total
    // is needed beforehand to know which code is the last and takes " et ": three codes read "A, B
    // et C". An empty mask gives an empty text.
    for (unsigned m = mask; m != 0; m &= m - 1) ++count;
    std::size_t written = 0;
    for (std::size_t i = 0; i < FloatingCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        if (written > 0) text += written + 1 == count ? " et " : ", ";
        text += FloatingCodes[i];
        ++written;
    }
    return text;
}

ReferenceRefusal refusal(RefusalCause cause, std::string reason) {
    return {cause, std::move(reason)};
}

ReferenceRefusal malformed(std::size_t line) {
    return refusal(RefusalCause::NotReferenceFile,
                   std::string(NotReferenceSentence) + " Sa " + lineText(line) +
                       " ne suit pas le format des fichiers de la BCE.");
}

ReferenceRefusal webPage() {
    return refusal(RefusalCause::NotReferenceFile,
                   std::string(NotReferenceSentence) + " C'est une page web.");
}

ReferenceRefusal badRate(std::string_view code, CalendarDay day, std::size_t line) {
    return refusal(RefusalCause::BadField, "Le cours " + codeWords(code) + " du " +
                                               frenchDate(day) + " (" + lineText(line) +
                                               ") n'est ni un nombre ni « N/A ».");
}

ReferenceRefusal badDate(std::size_t line) {
    return refusal(RefusalCause::BadField,
                   "Ce fichier contient une date invalide (" + lineText(line) + ").");
}

ReferenceRefusal twice(std::string_view code, CalendarDay day) {
    return refusal(RefusalCause::BadField, "Ce fichier donne deux fois le cours " +
                                               codeWords(code) + " du " + frenchDate(day) + ".");
}

ReferenceRefusal twiceDay(CalendarDay day) {
    return refusal(RefusalCause::BadField,
                   "Ce fichier donne deux fois les cours du " + frenchDate(day) + ".");
}

ReferenceRefusal future(CalendarDay day) {
    return refusal(RefusalCause::FutureDate,
                   "Ce fichier donne des cours du " + frenchDate(day) +
                       ", une date postérieure à demain : vérifiez la date de l'ordinateur.");
}

// ---- The days of a file, whatever its shape.

// Collects the days in the order of the file and keeps the newest on which all eight are quoted.
class DayCollector {
public:
    // The limit is tomorrow rather than today, so a file dated one day ahead of the computer's
    // date is accepted.
    explicit DayCollector(CalendarDay today) : m_tomorrow(nextDay(today)) {}

    // Starts a day; quote() calls for its currencies follow, then end(). A date past the limit
    // refuses the file at once, whether or not the day would have been complete. Clearing the
    // masks keeps the previous day's rates from completing this one.
    std::optional<ReferenceRefusal> begin(CalendarDay date) {
        if (date > m_tomorrow) return future(date);
        m_date = date;
        m_quotes = {};
        m_mask = 0;
        m_seen = 0;
        return std::nullopt;
    }

    // A rate of the day begun last; `code` is the currency's as written, `line()` gives the line
    // where it stands (asked only for a refusal, as the XML reader counts lines only then).
    template <typename Line>
    std::optional<ReferenceRefusal> quote(std::string_view code, std::string_view field,
                                          const Line& line) {
        // The field is judged before the code is looked up, so an unreadable rate refuses the file
        // even for a currency that is not kept.
        const FieldKind kind = classify(field);
        if (kind == FieldKind::Bad) return badRate(code, m_date, line());
        const int index = floatingIndex(code);
        if (index < 0) return std::nullopt;
        const unsigned bit = 1u << index;
        if (m_seen & bit) return twice(code, m_date);
        // Marked for "N/A" and empty fields too, so a currency given once without a rate and once
        // with one is still a repeat. m_mask below records actual rates alone.
        m_seen |= bit;
        if (kind == FieldKind::Rate) {
            m_quotes[static_cast<std::size_t>(index)] = field;
            m_mask |= bit;
        }
        return std::nullopt;
    }

    std::optional<ReferenceRefusal> end() {
        // Closes the day begun last. The newest day is tracked even when incomplete, because
        // finish() names it, with its gaps, when no day is complete.
        m_seen = 0;
        if (!m_anyDay || m_date > m_newest) {
            m_newest = m_date;
            m_newestMask = m_mask;
        }
        m_anyDay = true;
        if (m_mask != AllEight) return std::nullopt;
        // Two complete sets for the best date so far would leave no way to choose between them, so
        // the file is refused. A repeat of an older date passes, as it cannot be chosen anyway.
        if (m_haveBest && m_date == m_best) return twiceDay(m_date);
        // Comparing dates instead of trusting the order of the file makes ascending and descending
        // files give the same day.
        if (!m_haveBest || m_date > m_best) {
            m_best = m_date;
            m_bestQuotes = m_quotes;
            m_haveBest = true;
        }
        return std::nullopt;
    }

    // To be called once the whole file has been read and while its bytes are still alive. It
    // yields the chosen day, or a refusal that says what was lacking.
    ReferenceReading finish() const {
        if (!m_anyDay)
            return refusal(RefusalCause::NoCompleteDay,
                           "Ce fichier de la BCE ne contient aucun jour de cours.");
        // Without a complete day, the newest day's mask has at least one bit missing, so the list
        // of missing currencies is not empty.
        if (!m_haveBest)
            return refusal(RefusalCause::NoCompleteDay,
                           "Aucun jour de ce fichier ne donne les cours des huit devises " +
                               listOfCodes(AllEight) + ". Au " + frenchDate(m_newest) +
                               ", le plus récent, il manque " +
                               listOfCodes(AllEight & ~m_newestMask) + ".");
        ReferenceDay day{m_best, {}};
        for (std::size_t i = 0; i < FloatingCount; ++i) {
            // The sign is checked on the chosen day alone: a zero or negative rate on another day
            // does not refuse the file. Each quote here is a non-empty number, since a day becomes
            // the best one only with all its bits set, which is what isPositive requires.
            if (!isPositive(m_bestQuotes[i]))
                return refusal(RefusalCause::NotPositive,
                               "Le cours de " + std::string(FloatingCodes[i]) + " du " +
                                   frenchDate(m_best) + " est nul ou négatif.");
            // The copy into a string frees the result from the file's bytes, into which
            // m_bestQuotes only points.
            day.perEuro[i] = std::string(m_bestQuotes[i]);
        }
        return day;
    }

private:
    CalendarDay m_tomorrow;
    CalendarDay m_date;
    Quotes m_quotes{};
    // Currencies with a rate on the day being read. m_seen below holds those met at all, rated or
    // not, and serves to find repeats.
    unsigned m_mask = 0;
    unsigned m_seen = 0;
    bool m_anyDay = false;
    CalendarDay m_newest;
    unsigned m_newestMask = 0;
    bool m_haveBest = false;
    CalendarDay m_best;
    Quotes m_bestQuotes{};
};

// ---- The XML shape: a strict scanner of elements, attributes, comments and declarations.

bool isNameStart(char c) {
    // Bytes from 0x80 up are accepted undecoded, so UTF-8 letters can stand in names. The cast
    // matters because char may be signed, and such a byte would then compare as negative.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || isDigit(c) || c == '-' || c == '.'; }

// Drops a namespace prefix, so "x:Cube" and "Cube" are treated alike whatever prefix the file
// binds.
std::string_view localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Folds the letters A to Z alone and compares other bytes exactly, so the result does not depend
// on the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Moves m_at forward through the text, keeps the open elements on a stack and hands each day to
// the collector as begin, quotes, end. Names and attribute values are views into the text, which
// must outlive the reader. The first refusal ends the reading.
class XmlReader {
public:
    XmlReader(std::string_view text, DayCollector& days) : m_text(text), m_days(days) {
        m_open.reserve(8);
    }

    std::optional<ReferenceRefusal> read() {
        // Each pass either moves m_at forward or returns a refusal, so the loop ends. "<!--" has
        // to be tested before "<!", or comments would be taken for declarations.
        while (m_at < m_text.size()) {
            if (m_text[m_at] != '<') {
                if (auto refused = text()) return refused;
                continue;
            }
            std::optional<ReferenceRefusal> refused;
            if (starts("<?"))
                refused = skipPast("?>");
            else if (starts("<!--"))
                refused = skipPast("-->");
            else if (starts("<!"))
                refused = declaration();
            else if (starts("</"))
                refused = endTag();
            else
                refused = startTag();
            if (refused) return refused;
        }
        // Reaching the end without the root's end tag means the file was cut short, even if
        // complete days were read before that point.
        if (!m_rootClosed) return truncated();
        return std::nullopt;
    }

private:
    bool starts(std::string_view prefix) const {
        // substr shortens itself at the end of the text, so a prefix that does not fit compares
        // unequal instead of reading beyond it.
        return m_text.substr(m_at, prefix.size()) == prefix;
    }

    // Lines are counted only for a refusal, so that reading stays one pass.
    std::size_t lineAt(std::size_t offset) const {
        std::size_t count = 1;
        for (std::size_t i = 0; i < offset && i < m_text.size(); ++i)
            if (m_text[i] == '\n') ++count;
        return count;
    }
    std::size_t line() const { return lineAt(m_at); }
    ReferenceRefusal malformedTag() const { return malformed(lineAt(m_tag)); }

    static ReferenceRefusal truncated() { return refusalOf(RefusalCause::Truncated); }

    std::optional<ReferenceRefusal> skipPast(std::string_view end) {
        const std::size_t found = m_text.find(end, m_at);
        if (found == std::string_view::npos) return truncated();
        m_at = found + end.size();
        return std::nullopt;
    }

    // Text between elements: only blanks outside the root; inside it, whatever the bank writes
    // there (its own name) up to the next tag.
    std::optional<ReferenceRefusal> text() {
        const std::size_t next = m_text.find('<', m_at);
        const std::size_t end = next == std::string_view::npos ? m_text.size() : next;
        if (m_open.empty() && !trimmed(m_text.substr(m_at, end - m_at)).empty()) {
            // Before the root, stray text means another kind of file. After the root has closed,
            // it is a fault in a reference file, and the blanks are skipped first so that the line
            // reported is the one where the text stands.
            if (!m_rootSeen)
                return refusal(RefusalCause::NotReferenceFile, std::string(NotReferenceSentence));
            while (isBlank(m_text[m_at])) ++m_at;
            return malformed(line());
        }
        m_at = end;
        return std::nullopt;
    }

    // "<!DOCTYPE ...>": the bank's files have none; a web page starts with one.
    std::optional<ReferenceRefusal> declaration() {
        if (equalsIgnoringCase(m_text.substr(m_at, 14), "<!doctype html")) return webPage();
        return malformed(line());
    }

    std::string_view name() {
        // Gives an empty view, and leaves m_at where it was, when no name starts here. The callers
        // test for that.
        const std::size_t begin = m_at;
        if (m_at < m_text.size() && isNameStart(m_text[m_at])) {
            ++m_at;
            while (m_at < m_text.size() && isNameChar(m_text[m_at])) ++m_at;
        }
        return m_text.substr(begin, m_at - begin);
    }

    void skipBlanks() {
        while (m_at < m_text.size() && isBlank(m_text[m_at])) ++m_at;
    }

    std::optional<ReferenceRefusal> endTag() {
        m_at += 2;
        const std::string_view closed = name();
        skipBlanks();
        if (m_at >= m_text.size()) return truncated();
        // An end tag must name the innermost open element exactly as it was opened, prefix
        // included. The test for an empty stack comes before back(), which needs an element.
        if (closed.empty() || m_text[m_at] != '>' || m_open.empty() || m_open.back() != closed)
            return malformed(line());
        ++m_at;
        m_open.pop_back();
        if (m_open.empty()) m_rootClosed = true;
        // The day ends when its own element closes, not when one of its rates does. With a day
        // opened at depth 2, closing a rate written as a pair of tags leaves three elements open,
        // and closing the day leaves two.
        if (m_dayDepth && m_open.size() == *m_dayDepth) {
            m_dayDepth.reset();
            return m_days.end();
        }
        return std::nullopt;
    }

    struct Attributes {
        std::optional<std::string_view> time, currency, rate;
    };

    std::optional<ReferenceRefusal> startTag() {
        // Kept for the refusals: a tag may run over several lines, and the line reported is the
        // one where it begins.
        m_tag = m_at;
        ++m_at;
        const std::string_view element = name();
        if (element.empty()) return m_at >= m_text.size() ? truncated() : malformedTag();
        // A document has one root, so another element after it has closed is refused.
        if (m_rootClosed) return malformedTag();
        // The first element decides whether this is a reference file at all. A web page without a
        // doctype is recognised here and gets its own sentence.
        if (!m_rootSeen) {
            if (equalsIgnoringCase(localName(element), "html")) return webPage();
            if (localName(element) != "Envelope")
                return refusal(RefusalCause::NotReferenceFile, std::string(NotReferenceSentence));
            m_rootSeen = true;
        }
        Attributes attributes;
        bool selfClosing = false;
        for (;;) {
            const std::size_t before = m_at;
            skipBlanks();
            if (m_at >= m_text.size()) return truncated();
            if (m_text[m_at] == '>') {
                ++m_at;
                break;
            }
            if (m_text[m_at] == '/') {
                if (m_at + 1 >= m_text.size()) return truncated();
                if (m_text[m_at + 1] != '>') return malformedTag();
                m_at += 2;
                selfClosing = true;
                break;
            }
            // If skipBlanks did not move, the next attribute touches the element's name or the
            // previous value, as in a='1'b='2'.
            if (m_at == before) return malformedTag();  // attributes are set apart by blanks
            if (auto refused = attribute(attributes)) return refused;
        }
        if (localName(element) == "Cube")
            if (auto refused = cube(attributes)) return refused;
        if (selfClosing) {
            // A self-closing element is not pushed, so what endTag() does on closing must be done
            // here: an empty stack means it was the root, and a depth equal to the day's means it
            // was the day itself, which then ends without rates.
            if (m_open.empty()) m_rootClosed = true;
            if (m_dayDepth && m_open.size() == *m_dayDepth) {
                m_dayDepth.reset();
                return m_days.end();
            }
            return std::nullopt;
        }
        // Bounds the stack however deeply the file nests. The element is pushed after cube() has
        // run, so cube() sees the depth of the parent.
        if (m_open.size() >= MaxDepth) return malformedTag();
        m_open.push_back(element);
        return std::nullopt;
    }

    std::optional<ReferenceRefusal> attribute(Attributes& attributes) {
        const std::string_view key = name();
        if (key.empty()) return malformedTag();
        skipBlanks();
        if (m_at >= m_text.size()) return truncated();
        if (m_text[m_at] != '=') return malformedTag();
        ++m_at;
        skipBlanks();
        if (m_at >= m_text.size()) return truncated();
        const char quote = m_text[m_at];
        if (quote != '\'' && quote != '"') return malformedTag();
        // The value runs to the next quote of the same kind, so the other kind may appear inside
        // it. m_at steps past the opening quote before the search, which would otherwise find that
        // quote itself.
        const std::size_t close = m_text.find(quote, ++m_at);
        if (close == std::string_view::npos) return truncated();
        const std::string_view value = m_text.substr(m_at, close - m_at);
        // XML forbids "<" in a value. The test also catches a forgotten closing quote, whose value
        // would run on into the following tags.
        if (value.find('<') != std::string_view::npos) return malformedTag();
        m_at = close + 1;
        // Three attributes are kept, and giving one of them twice in a tag is refused. Others,
        // such as namespace declarations, must be well formed but are then dropped.
        std::optional<std::string_view>* slot = key == "time"       ? &attributes.time
                                                : key == "currency" ? &attributes.currency
                                                : key == "rate"     ? &attributes.rate
                                                                    : nullptr;
        if (slot) {
            if (*slot) return malformedTag();
            *slot = value;
        }
        return std::nullopt;
    }

    // A day (`time`), a rate of the day (`currency` and `rate`) or the wrapper around the days.
    std::optional<ReferenceRefusal> cube(const Attributes& attributes) {
        if (attributes.time) {
            // A day inside another day would overwrite the rates being collected, and an element
            // cannot be both a day and a rate.
            if (m_dayDepth || attributes.currency) return malformedTag();
            const std::optional<CalendarDay> date = isoDate(*attributes.time);
            if (!date) return badDate(lineAt(m_tag));
            // The day's element is not on the stack yet, so this is the number of its ancestors: 2
            // for a day inside a wrapper inside the root. Both places that close elements compare
            // against it.
            m_dayDepth = m_open.size();
            return m_days.begin(*date);
        }
        if (attributes.currency) {
            // A rate needs an open day to belong to, so a currency outside one is refused, as is a
            // currency without its rate.
            if (!m_dayDepth || !attributes.rate) return malformedTag();
            return m_days.quote(*attributes.currency, *attributes.rate,
                                [this] { return lineAt(m_tag); });
        }
        if (attributes.rate) return malformedTag();
        return std::nullopt;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_tag = 0;  // where the start tag being read begins
    DayCollector& m_days;
    std::vector<std::string_view> m_open;
    std::optional<std::size_t> m_dayDepth;  // the depth of the open day's element
    bool m_rootSeen = false;
    bool m_rootClosed = false;
};

// ---- The CSV shape.

// The fields of one line, split at commas, each without the blanks around it.
class Fields {
public:
    explicit Fields(std::string_view line) : m_rest(line) {}
    // A separator at the end gives one more, empty, field: "a,b," yields "a", "b" and "", then
    // false. An empty line yields a single empty field.
    bool next(std::string_view& field) {
        if (m_done) return false;
        const std::size_t comma = m_rest.find(',');
        if (comma == std::string_view::npos) {
            field = trimmed(m_rest);
            m_done = true;
        } else {
            field = trimmed(m_rest.substr(0, comma));
            m_rest.remove_prefix(comma + 1);
        }
        return true;
    }

private:
    std::string_view m_rest;
    bool m_done = false;
};

// Takes the column order from the header, then passes each row to the collector as one day. Lines
// are split at LF; the CR of a CR LF ending goes when the fields are trimmed.
std::optional<ReferenceRefusal> readCsv(std::string_view text, DayCollector& days) {
    std::size_t at = 0;
    std::size_t lineNumber = 0;
    auto nextLine = [&](std::string_view& line, bool& lastWithoutEnd) {
        if (at >= text.size()) return false;
        const std::size_t end = text.find('\n', at);
        // Remembers that the line ran to the end of the bytes with no line end, which lets a short
        // last row be reported as a cut file rather than a malformed one.
        lastWithoutEnd = end == std::string_view::npos;
        const std::size_t stop = lastWithoutEnd ? text.size() : end;
        line = text.substr(at, stop - at);
        at = lastWithoutEnd ? text.size() : end + 1;
        ++lineNumber;
        return true;
    };

    std::string_view line;
    bool lastWithoutEnd = false;
    while (nextLine(line, lastWithoutEnd) && trimmed(line).empty()) continue;
    // Blank lines before the header are counted, so the number matches what a text editor shows.
    const std::size_t headerLine = lineNumber;
    Fields header(line);
    std::string_view field;
    header.next(field);
    if (field != "Date")
        return refusal(RefusalCause::NotReferenceFile, std::string(NotReferenceSentence));

    // The header's codes in column order; a separator after the last one ends the header.
    std::vector<std::string_view> codes;
    codes.reserve(48);
    std::bitset<26 * 26 * 26> seen;
    bool ended = false;
    while (header.next(field)) {
        // An empty field is allowed once, as the last: "Date, USD," passes, while "Date, , USD" is
        // refused because a field follows the empty one.
        if (ended) return malformed(headerLine);
        if (field.empty()) {
            ended = true;
            continue;
        }
        if (!isCode(field)) return malformed(headerLine);
        // Reads the three letters as a number in base 26, from 0 for AAA to 17575 for ZZZ; USD
        // gives (20 * 26 + 18) * 26 + 3 = 13991. isCode has just guaranteed capitals, which keeps
        // the key within the bitset.
        const std::size_t key = static_cast<std::size_t>(
            ((field[0] - 'A') * 26 + field[1] - 'A') * 26 + field[2] - 'A');
        if (seen.test(key)) return malformed(headerLine);
        seen.set(key);
        codes.push_back(field);
    }
    if (codes.empty()) return malformed(headerLine);

    // A row holds the date and one field a code, and may end with a separator.
    const std::size_t commas = codes.size();
    while (nextLine(line, lastWithoutEnd)) {
        if (trimmed(line).empty()) continue;
        // Commas are counted before any field is read. With two codes a row needs two commas, or
        // three when nothing but blanks follows the last. After this check the next() calls below
        // cannot run out of fields, so their results are not tested.
        const auto found = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
        if (found < commas)  // a last line cut short, or a row that lacks fields
            return lastWithoutEnd ? refusalOf(RefusalCause::Truncated) : malformed(lineNumber);
        if (found > commas + 1 ||
            (found == commas + 1 && !trimmed(line.substr(line.rfind(',') + 1)).empty()))
            return malformed(lineNumber);
        Fields row(line);
        row.next(field);
        const std::optional<CalendarDay> date =
            isoDate(field) ? isoDate(field) : englishDate(field);
        if (!date) return badDate(lineNumber);
        if (auto refused = days.begin(*date)) return refused;
        for (std::string_view code : codes) {
            row.next(field);
            if (auto refused = days.quote(code, field, [&] { return lineNumber; })) return refused;
        }
        if (auto refused = days.end()) return refused;
    }
    return std::nullopt;
}

}  // namespace

// The position in the currency table for each floating currency, in the order of FloatingCodes.
// Each of those codes must be in the table.
std::array<int, FloatingCount> floatingRows() {
    std::array<int, FloatingCount> rows{};
    for (std::size_t i = 0; i < FloatingCount; ++i) {
        const std::optional<CurrencyInfo> currency = findCurrency(FloatingCodes[i]);
        assert(currency);
        rows[i] = currency->position;
    }
    return rows;
}

// The general sentence for a cause, for use where no line, day or currency can be named.
ReferenceRefusal refusalOf(RefusalCause cause) {
    switch (cause) {
        case RefusalCause::Empty:
            return refusal(cause,
                           "Ce fichier est vide : ce n'est pas un fichier de cours de la BCE.");
        case RefusalCause::TooLarge:
            return refusal(
                cause, "Ce fichier dépasse 64 Mio : ce n'est pas un fichier de cours de la BCE.");
        case RefusalCause::NotReferenceFile:
            return refusal(cause, std::string(NotReferenceSentence));
        case RefusalCause::Truncated:
            return refusal(
                cause, "Ce fichier de cours de la BCE est incomplet : il s'arrête avant sa fin.");
        case RefusalCause::BadField:
            return refusal(cause,
                           "Ce fichier contient un cours qui n'est ni un nombre ni « N/A ».");
        case RefusalCause::NoCompleteDay:
            return refusal(cause, "Aucun jour de ce fichier ne donne les cours des huit devises " +
                                      listOfCodes(AllEight) + ".");
        case RefusalCause::NotPositive:
            return refusal(cause, "Un des cours de ce fichier est nul ou négatif.");
        case RefusalCause::FutureDate:
            return refusal(cause,
                           "Ce fichier donne des cours d'une date postérieure à demain : vérifiez "
                           "la date de l'ordinateur.");
    }
    // Reached only by a value that is none of the enumerators. The switch has no default label, so
    // compilers that check for it can point out a new cause without a sentence.
    return refusal(RefusalCause::NotReferenceFile, std::string(NotReferenceSentence));
}

ReferenceReading readReferenceRates(std::string_view bytes, CalendarDay today) {
    if (bytes.size() > ReferenceFileMaxBytes) return refusalOf(RefusalCause::TooLarge);
    // A UTF-8 byte order mark would otherwise hide the "<" or the "Date" that identifies the file.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::size_t first = 0;
    while (first < bytes.size() && isBlank(bytes[first])) ++first;
    if (first == bytes.size()) return refusalOf(RefusalCause::Empty);

    DayCollector days(today);
    // The first byte that is not blank chooses the reader, but the reader gets the leading blanks
    // as well, so that the line numbers in refusals stay right.
    const std::optional<ReferenceRefusal> refused =
        bytes[first] == '<' ? XmlReader(bytes, days).read() : readCsv(bytes, days);
    if (refused) return *refused;
    return days.finish();
}

// Divides by the unit by moving the point in the text, which keeps each digit the bank gave and
// avoids the rounding of a double. For a unit of 100, "182.45" becomes "1.8245".
std::string inQuotationUnit(std::string_view perEuro, int quotationUnit) {
    std::size_t shift = 0;
    // Counts the factors of ten: 100 gives 2 and 1 gives 0, which returns the text unchanged. The
    // unit must be a power of ten for the shift to equal the division.
    for (int unit = quotationUnit; unit >= 10 && unit % 10 == 0; unit /= 10) ++shift;
    if (shift == 0) return std::string(perEuro);

    std::string sign;
    if (!perEuro.empty() && perEuro.front() == '-') {
        sign = "-";
        perEuro.remove_prefix(1);
    }
    const std::size_t point = perEuro.find('.');
    std::string_view intDigits = perEuro.substr(0, point);
    const std::string_view fracDigits =
        point == std::string_view::npos ? std::string_view{} : perEuro.substr(point + 1);

    // Zeros ahead of the integer digits so that at least one stays before the point.
    std::string digits(intDigits.size() <= shift ? shift + 1 - intDigits.size() : 0, '0');
    digits += intDigits;
    // With "0.85" and a shift of 2, two zeros are added, digits is "000" and cut is 1, so the
    // result is "0.0085". The padding guarantees that cut is at least 1.
    const std::size_t cut = digits.size() - shift;
    // Drops needless leading zeros but stops before the last integer digit, so "0.0085" keeps its
    // zero.
    std::size_t lead = 0;
    while (lead + 1 < cut && digits[lead] == '0') ++lead;

    std::string result = sign;
    result.append(digits, lead, cut - lead);
    result += '.';
    result.append(digits, cut, shift);
    result += fracDigits;
    return result;
}

// The texts keep the order of FloatingCodes, so index i is the same currency here, in perEuro and
// in floatingRows().
std::array<std::string, FloatingCount> inQuotationUnits(const ReferenceDay& day) {
    std::array<std::string, FloatingCount> texts;
    const std::array<int, FloatingCount> rows = floatingRows();
    for (std::size_t i = 0; i < FloatingCount; ++i)
        texts[i] = inQuotationUnit(day.perEuro[i], currencyAt(rows[i]).unit);
    return texts;
}

std::string frenchDate(CalendarDay date) {
    static constexpr std::array<std::string_view, 12> months{
        "janvier", "février", "mars",      "avril",   "mai",      "juin",
        "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    std::string text = std::to_string(date.day);
    // French writes the first of the month as an ordinal: "1er janvier 2027", but "2 janvier
    // 2027".
    if (date.day == 1) text += "er";
    text += ' ';
    // The date is not required to be valid here: a month out of range is written as a number
    // instead of indexing outside the table.
    if (date.month >= 1 && date.month <= 12)
        text += months[static_cast<std::size_t>(date.month - 1)];
    else
        text += std::to_string(date.month);
    text += ' ';
    text += std::to_string(date.year);
    return text;
}

std::string importMessage(const ReferenceDay& day, CalendarDay today,
                          const std::array<std::optional<double>, FloatingCount>& current,
                          std::string_view sep) {
    std::string message = "Cours de référence de la BCE du " + frenchDate(day.date) + " : " +
                          listOfCodes(AllEight) + " remplis.";
    // Both dates must be valid before they are turned into day numbers. An age of 7 days is not
    // mentioned, 8 is; a file dated tomorrow has an age of -1 and says nothing.
    if (isValid(day.date) && isValid(today)) {
        const long age = dayNumber(today) - dayNumber(day.date);
        if (age > 7) message += " Ces cours datent de " + std::to_string(age) + " jours.";
    }
    const std::array<std::string, FloatingCount> texts = inQuotationUnits(day);
    for (std::size_t i = 0; i < FloatingCount; ++i) {
        const std::optional<double> before = current[i];
        const std::optional<double> after = parseFileNumber(texts[i]);
        // A change can be judged only between two positive numbers, so a row that is empty or
        // unusable, or holds zero, gets no warning. `current` must be in quotation units and in
        // the order of FloatingCodes, like the texts it is compared with.
        if (!before || !after || !(*before > 0) || !(*after > 0)) continue;
        // Both tests are strict: from 1.5, a new rate of 3 is not reported but 3.01 is, and 0.75
        // is not but 0.74 is.
        const bool doubled = *after > 2 * *before;
        const bool halved = 2 * *after < *before;
        if (!doubled && !halved) continue;
        // The new rate is shown with the digits the row receives, with just its point replaced by
        // the locale's separator. The old one is a number and goes through formatGeneral, where
        // "?" stands in for a value that has no text, such as an infinity.
        std::string shown = texts[i];
        if (const std::size_t point = shown.find('.'); point != std::string::npos)
            shown.replace(point, 1, sep);
        message += " Le cours de " + std::string(FloatingCodes[i]) + " passe de " +
                   formatGeneral(*before, sep).value_or("?") + " à " + shown +
                   (doubled ? ", plus du double." : ", moins de la moitié.");
    }
    message += " Enregistrez-les pour les garder.";
    return message;
}

}  // namespace quorvel
