/*
 * Turns the raw C strings of the registration check into checked parts: the digits of a number
 * with its optional rural "P", and a two-letter unit in upper case.
 */
#include "extlib/inscricao/Registration.h"

#include <cstring>

namespace tavro::inscricao {

namespace {

bool isSeparator(char c)
{
    return c == '.' || c == '-' || c == '/' || c == ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<Registration> parseRegistration(const char *text)
{
    if (!text)
        return std::nullopt;
    // strnlen never reads past the cap, so an unterminated or huge buffer is safe
    // up to that point.
    const std::size_t length = ::strnlen(text, kMaxInputLength + 1);
    // strnlen stops at the cap plus one, so a text of 101 bytes or more yields 101 and is refused.
    if (length == 0 || length > kMaxInputLength)
        return std::nullopt;

    Registration result;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            result.digits.push_back(c);
        } else if ((c == 'P' || c == 'p') && result.digits.empty() && !result.ruralPrefix) {
            result.ruralPrefix = true;
        } else if (!isSeparator(c)) {
            return std::nullopt;
        }
    }
    if (result.digits.empty())
        return std::nullopt;
    return result;
}

std::optional<std::string> parseUf(const char *text)
{
    if (!text)
        return std::nullopt;
    // Only the first 16 bytes are read, and trimming handles spaces only, so "SP" followed by a
    // tab is refused.
    const std::size_t length = ::strnlen(text, 16);
    std::string_view uf(text, length);
    while (!uf.empty() && uf.front() == ' ')
        uf.remove_prefix(1);
    while (!uf.empty() && uf.back() == ' ')
        uf.remove_suffix(1);
    if (uf.size() != 2)
        return std::nullopt;
    std::string upper;
    for (const char c : uf) {
        if (c >= 'a' && c <= 'z')
            upper.push_back(char(c - 'a' + 'A'));
        else if (c >= 'A' && c <= 'Z')
            upper.push_back(c);
        else
            return std::nullopt;
    }
    return upper;
}

} // namespace tavro::inscricao
