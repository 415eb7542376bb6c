// The clipboard's texts: the paste rule and the copied figure.
#include "conversion/FigureText.h"

#include <vector>

namespace quorvel {
namespace {

// The code points of a UTF-8 text; nothing for a text that is not UTF-8 (a truncated or overlong
// sequence, a surrogate, a value beyond U+10FFFF) or that has more than `limit` of them.
std::optional<std::vector<char32_t>> codePoints(std::string_view text, std::size_t limit) {
    std::vector<char32_t> points;
    std::size_t i = 0;
    while (i < text.size()) {
        if (points.size() == limit) return std::nullopt;
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < Smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        points.push_back(point);
        i += length;
    }
    return points;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A blank between two groups of digits: a space, a no-break space, a thin space or a narrow
// no-break space.
bool isGroupBlank(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u2009' || c == U'\u202F';
}

// A blank around the number: those, tabs and line ends.
bool isOuterBlank(char32_t c) { return isGroupBlank(c) || c == U'\t' || c == U'\n' || c == U'\r'; }

}  // namespace

std::optional<std::string> pastedKeys(std::string_view text) {
    const std::optional<std::vector<char32_t>> points = codePoints(text, PasteLimit);
    if (!points) return std::nullopt;
    std::size_t begin = 0;
    std::size_t end = points->size();
    while (begin < end && isOuterBlank((*points)[begin])) ++begin;
    while (end > begin && isOuterBlank((*points)[end - 1])) --end;

    std::string keys;
    bool digitSeen = false;
    bool markSeen = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = (*points)[i];
        if (isDigit(c)) {
            keys += static_cast<char>(c);
            digitSeen = true;
        } else if (c == U',' || c == U'.') {
            if (markSeen) return std::nullopt;
            markSeen = true;
            keys += '.';
        } else if (isGroupBlank(c)) {
            // Only between two digits: the number's ends were trimmed, so both neighbours exist.
            if (!isDigit((*points)[i - 1]) || !isDigit((*points)[i + 1])) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!digitSeen) return std::nullopt;
    return keys;
}

std::string copiedFigure(std::string_view shown, std::string_view sep) {
    if (!sep.empty() && shown.size() > sep.size() && shown.ends_with(sep))
        shown.remove_suffix(sep.size());
    return std::string(shown);
}

std::string panelTable(int basePosition, std::string_view readout, std::string_view sep,
                       const std::array<std::string, RateCount>& figures) {
    std::string table;
    const auto line = [&table](const CurrencyInfo& currency, std::string_view figure) {
        table.append(currency.code).append(1, '\t').append(figure).append(1, '\t');
        table.append(currency.country).append(1, '\n');
    };
    line(currencyAt(basePosition), copiedFigure(readout, sep));
    const std::array<int, RateCount> order = panelRowOrder(basePosition);
    for (std::size_t k = 0; k < order.size(); ++k) line(currencyAt(order[k]), figures[k]);
    return table;
}

}  // namespace quorvel
