// The bank's daily files, as published.
#include "support/BankFiles.h"

#include <vector>

namespace quorvel::test {
namespace {

// The bank's list for the day, in its own order.
std::vector<std::pair<std::string_view, std::string_view>> dayRates(BankRates replaced) {
    // The views point at literals or at the caller's own text, so the strings behind `replaced`
    // must outlive the returned list.
    std::vector<std::pair<std::string_view, std::string_view>> rates{
        {"USD", "1.1617"},   {"JPY", "185.24"},  {"CZK", "24.335"},   {"DKK", "7.4672"},
        {"GBP", "0.8703"},   {"HUF", "385.10"},  {"PLN", "4.2213"},   {"RON", "5.0930"},
        {"SEK", "10.7940"},  {"CHF", "0.9317"},  {"ISK", "143.60"},   {"NOK", "11.7250"},
        {"TRY", "49.8830"},  {"AUD", "1.7485"},  {"BRL", "6.2981"},   {"CAD", "1.6020"},
        {"CNY", "8.2763"},   {"HKD", "9.0436"},  {"IDR", "19402.51"}, {"ILS", "3.7590"},
        {"INR", "104.3200"}, {"KRW", "1680.72"}, {"MXN", "21.1470"},  {"MYR", "4.7620"},
        {"NZD", "2.0170"},   {"PHP", "68.410"},  {"SGD", "1.4950"},   {"THB", "36.914"},
        {"ZAR", "19.8710"},
    };
    // Entries apply in order, so a later one for the same code wins, unless an earlier one erased
    // it: {"USD", ""} then {"USD", "2"} leaves USD out. A code the list lacks is ignored, not
    // added.
    for (const auto& [code, rate] : replaced) {
        for (auto it = rates.begin(); it != rates.end(); ++it) {
            if (it->first != code) continue;
            if (rate.empty())
                rates.erase(it);
            else
                it->second = rate;
            // erase() has invalidated `it`, so the loop must stop here; each code stands once in
            // the list, so nothing is missed.
            break;
        }
    }
    return rates;
}

}  // namespace

std::string dailyXml(std::string_view day, BankRates replaced) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
        "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
        "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
        "\t<gesmes:Sender>\n"
        "\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
        "\t</gesmes:Sender>\n"
        "\t<Cube>\n"
        "\t\t<Cube time='";
    xml += day;
    xml += "'>\n";
    // `day` sets only the date above, never the rates.
    for (const auto& [code, rate] : dayRates(replaced)) {
        xml += "\t\t\t<Cube currency='";
        xml += code;
        xml += "' rate='";
        xml += rate;
        xml += "'/>\n";
    }
    xml += "\t\t</Cube>\n\t</Cube>\n</gesmes:Envelope>";
    return xml;
}

std::string dailyCsv(BankRates replaced) {
    std::string header = "Date";
    std::string row = "02 January 2027";
    // Both lines grow in the same pass, so a code and its rate share a column even when a currency
    // is left out.
    for (const auto& [code, rate] : dayRates(replaced)) {
        header += ", ";
        header += code;
        row += ", ";
        row += rate;
    }
    // The last field ends in ", " too: with only USD left, the header would read "Date, USD, ".
    return header + ", \n" + row + ", \n";
}

}  // namespace quorvel::test
