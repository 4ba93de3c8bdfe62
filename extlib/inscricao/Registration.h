#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro::inscricao {

// A registration number as typed, reduced to what the check digits work on.
struct Registration
{
    std::string digits;       // the digits only, in order
    bool ruralPrefix = false; // a leading "P" (São Paulo's rural producers)
};

// Longest text we read; real numbers with all their separators stay far below it.
inline constexpr std::size_t kMaxInputLength = 100;

// Drops the separators; nothing when a character is neither a digit, a separator nor
// a leading "P", or when the text is empty or longer than kMaxInputLength.
std::optional<Registration> parseRegistration(const char *text);

// The federal unit code in upper case, or nothing when it is not two letters.
std::optional<std::string> parseUf(const char *text);

} // namespace tavro::inscricao
