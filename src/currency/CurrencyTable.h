// The fixed, ordered table of the twenty currencies: the euro and the nineteen others.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

struct CurrencyInfo {
    int position;              // 0 for the euro, 1..19 the position of the rate in the rates file
    std::string_view code;     // "FFR", never "FRF"
    int unit;                  // quotation unit: 1, 100 or 1000 (text only, never in arithmetic)
    std::string_view caption;  // beside the value on the panels and in the editor
    std::string_view printCaption;  // beside the value on the print sheet (rows 4..19)
    std::string_view country;       // written without accents, as the program shows it
    std::string_view valueLabel;    // name of the label that shows the value: "lblFFR"
    std::string_view flag;          // ISO 3166 code of the flag picture ("eu" for the euro)
};

inline constexpr int CurrencyCount = 20;
inline constexpr int RateCount = 19;

// Position order is the order of every list of currencies in the program, the rates file included.
inline constexpr std::array<CurrencyInfo, CurrencyCount> CurrencyTable{{
    {0, "EUR", 1, "EUR - Euro", "EUR - Euro", "CEE", "lblEUR", "eu"},
    {1, "FFR", 1, "FFR - Franc", "FFR - Franc", "France", "lblFFR", "fr"},
    {2, "USD", 1, "USD - Dollar", "USD - Dollar", "Etats-Unis", "lblUSD", "us"},
    {3, "DEM", 100, "100 DEM - D Mark", "100 DEM - D Mark", "Allemagne", "lblDEM", "de"},
    {4, "BEF", 1, "BEF - Franc belge", "BEF - Franc belge", "Belgique", "lblBEF", "be"},
    {5, "NLG", 100, "100 NLG - Florin", "100 NLG - Florin", "Pays-Bas", "lblNLG", "nl"},
    {6, "ITL", 1000, "1000 ITL - Lire", "1000 ITL - Lire", "Italie", "lblITL", "it"},
    {7, "DKK", 100, "100 DKK - Couronne", "100 DKK - Couronne", "Danemark", "lblDKK", "dk"},
    {8, "IEP", 1, "IEP - Livre irlandaise", "IEP - Livre irlandaise", "Irlande", "lblIEP", "ie"},
    {9, "GBP", 1, "GBP - Livre", "GBP - Livre", "Gde-Bretagne", "lblGBP", "gb"},
    {10, "GRD", 100, "100 GRD - Drachme", "100 GRD - Drachme", "Grece", "lblGRD", "gr"},
    {11, "ESP", 100, "100 ESP - Peseta", "100 ESP - Peseta", "Espagne", "lblESP", "es"},
    {12, "PTE", 100, "100 PTE - Escudo", "100 PTE - Escudo", "Portugal", "lblPTE", "pt"},
    {13, "CHF", 100, "100 CHF - Franc ch", "100 CHF - Franc suisse", "Suisse", "lblCHF", "ch"},
    {14, "SEK", 100, "100 SEK - Couronne", "100 SEK - Couronne", "Suede", "lblSEK", "se"},
    {15, "NOK", 100, "100 NOK - Couronne", "100 NOK - Couronne", "Norvege", "lblNOK", "no"},
    {16, "FIM", 100, "100 FIM - Markka", "100 FIM - Markka", "Finlande", "lblFIM", "fi"},
    {17, "ATS", 100, "100 ATS - Shilling", "100 ATS - Shilling", "Autriche", "lblATS", "at"},
    {18, "CAD", 1, "CAD - Dollar Canad.", "CAD - Dollar canadien", "Canada", "lblCAD", "ca"},
    {19, "JPY", 100, "100 JPY - Yen", "100 JPY - Yen", "Japon", "lblJPY", "jp"},
}};

// Positions of the four bases of the conversion panels.
inline constexpr int EUR = 0;
inline constexpr int FFR = 1;
inline constexpr int USD = 2;
inline constexpr int DEM = 3;

// The row at a position 0..19; positions outside that range are a programming error.
const CurrencyInfo& currencyAt(int position);

// The row with that code ("FFR"), or nothing ("FRF" finds nothing).
std::optional<CurrencyInfo> findCurrency(std::string_view code);

// The nineteen positions shown by the panel of a base (EUR, FFR, USD or DEM): first the three of
// EUR, FFR, USD, DEM other than the base, in that order, then BEF..JPY. Any other base is a
// programming error.
std::array<int, RateCount> panelRowOrder(int basePosition);

}  // namespace quorvel
