#pragma once

#include <optional>
#include <vector>

// Amount texts a Turkish user types, with what they must mean: a value, or a refusal (empty).
// The amount reader, the add/edit form and kavrelctl are all held to this one table.
struct AmountTextCase {
    const char* text;
    std::optional<double> value;
};

inline const std::vector<AmountTextCase>& amountTextCases() {
    static const std::vector<AmountTextCase> cases{
        // Turkish grouping dots with a decimal comma.
        {"1.250,50", 1250.5},
        {"12.500", 12500.0},
        {"1.234.567,89", 1234567.89},
        {"12.500,00", 12500.0},
        // A plain decimal point or comma, blanks around allowed.
        {"1250.50", 1250.5},
        {"1250,50", 1250.5},
        {"499.90", 499.9},
        {" 250 ", 250.0},
        {"0,5", 0.5},
        {"0.500", 0.5},
        {"1.5", 1.5},
        {"0", 0.0},
        // Refused: never read in part.
        {"0.00499.90", std::nullopt},
        {"1.250,", std::nullopt},
        {"1,250.50", std::nullopt},
        {"1.25.000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12a", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1e5", std::nullopt},
        {"1 250", std::nullopt},
        {",5", std::nullopt},
        {"abc", std::nullopt},
    };
    return cases;
}
