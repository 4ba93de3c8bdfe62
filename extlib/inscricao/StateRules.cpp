#include "extlib/inscricao/StateRules.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

namespace tavro::inscricao {

namespace {

using Digits = std::string_view;

int digitAt(Digits d, std::size_t i)
{
    return d[i] - '0';
}

// Sum of the first weights.size() digits, each times its weight.
int weightedSum(Digits d, std::initializer_list<int> weights)
{
    int sum = 0;
    std::size_t i = 0;
    for (const int w : weights)
        sum += digitAt(d, i++) * w;
    return sum;
}

// Sum of the first n digits with the weights 2, 3, ..., maxWeight counted from the
// right and starting over after maxWeight: the usual revenue pattern.
int cyclicSum(Digits d, std::size_t n, int maxWeight)
{
    int sum = 0;
    int w = 2;
    for (std::size_t i = n; i-- > 0;) {
        sum += digitAt(d, i) * w;
        w = w == maxWeight ? 2 : w + 1;
    }
    return sum;
}

// Weights n+1, n, ..., 2 over the first n digits.
int descendingSum(Digits d, std::size_t n)
{
    int sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += digitAt(d, i) * int(n + 1 - i);
    return sum;
}

// The common modulo-11 digit: a remainder of 0 or 1 gives 0, any other r gives 11 - r.
int mod11(int sum)
{
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// Modulo 11 where 10 and 11 wrap to 0 and 1 (Pernambuco's old numbers, Rondônia).
int mod11Wrapping(int sum)
{
    const int d = 11 - sum % 11;
    return d > 9 ? d - 10 : d;
}

// Modulo 11 of ten times the sum, 10 counting as 0 (Alagoas, Rio Grande do Norte).
int mod11Times10(int sum)
{
    const int r = sum * 10 % 11;
    return r == 10 ? 0 : r;
}

bool hasPrefix(Digits d, std::initializer_list<std::string_view> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [d](std::string_view p) {
        return d.substr(0, p.size()) == p;
    });
}

bool checkDigitIs(Digits d, std::size_t position, int expected)
{
    return digitAt(d, position) == expected;
}

long number(Digits d, std::size_t n)
{
    long value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = value * 10 + digitAt(d, i);
    return value;
}

// Nine digits, weights 9..2, the common modulo-11 digit.
bool nineDigitsMod11(Digits d)
{
    return d.size() == 9 && checkDigitIs(d, 8, mod11(descendingSum(d, 8)));
}

// Thirteen digits, two cyclic modulo-11 digits (Acre, Federal District).
bool thirteenDigitsTwoChecks(Digits d)
{
    return d.size() == 13 && checkDigitIs(d, 11, mod11(cyclicSum(d, 11, 9)))
           && checkDigitIs(d, 12, mod11(cyclicSum(d, 12, 9)));
}

bool acre(Digits d)
{
    return hasPrefix(d, {"01"}) && thirteenDigitsTwoChecks(d);
}

// 24 X NNNNN D, X the kind of company: 0 normal, 3 rural producer, 5 substitute,
// 7 itinerant micro company, 8 micro company.
bool alagoas(Digits d)
{
    if (d.size() != 9 || !hasPrefix(d, {"24"}))
        return false;
    const char kind = d[2];
    if (kind != '0' && kind != '3' && kind != '5' && kind != '7' && kind != '8')
        return false;
    return checkDigitIs(d, 8, mod11Times10(descendingSum(d, 8)));
}

// 03 NNNNNN D; a constant p and the digit for remainder 0 depend on the number's range.
bool amapa(Digits d)
{
    if (d.size() != 9 || !hasPrefix(d, {"03"}))
        return false;
    const long n = number(d, 8);
    int p = 0;
    int whenEleven = 0;
    if (n <= 3017000) {
        p = 5;
    } else if (n <= 3019022) {
        p = 9;
        whenEleven = 1;
    }
    int dv = 11 - (p + descendingSum(d, 8)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = whenEleven;
    return checkDigitIs(d, 8, dv);
}

bool amazonas(Digits d)
{
    if (d.size() != 9)
        return false;
    const int sum = descendingSum(d, 8);
    // A sum under 11 is used whole; 0 and 1 then ask for an impossible digit.
    const int dv = sum < 11 ? 11 - sum : mod11(sum);
    return dv <= 9 && checkDigitIs(d, 8, dv);
}

// Eight or nine digits whose last two are check digits, the last one computed first;
// the first digit (second, for nine digits) picks modulus 10 or 11.
bool bahia(Digits d)
{
    if (d.size() != 8 && d.size() != 9)
        return false;
    const std::size_t body = d.size() - 2;
    const char selector = d.size() == 8 ? d[0] : d[1];
    const bool modulus11 = selector == '6' || selector == '7' || selector == '9';
    const auto checkDigit = [modulus11](int sum) {
        if (modulus11)
            return mod11(sum);
        const int r = sum % 10;
        return r == 0 ? 0 : 10 - r;
    };
    const int second = checkDigit(descendingSum(d, body));
    if (!checkDigitIs(d, body + 1, second))
        return false;
    // The first check digit runs over the body followed by the second check digit.
    std::string withSecond(d.substr(0, body));
    withSecond.push_back(d[body + 1]);
    return checkDigitIs(d, body, checkDigit(descendingSum(withSecond, body + 1)));
}

// Numbers beginning with 08 are the current series; 07 the older one.
bool federalDistrict(Digits d)
{
    return hasPrefix(d, {"07", "08"}) && thirteenDigitsTwoChecks(d);
}

// 10, 11 and 15 are the older series; 20 to 29 are issued today.
bool goias(Digits d)
{
    if (d.size() != 9
        || !hasPrefix(
            d, {"10", "11", "15", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29"})) {
        return false;
    }
    const long n = number(d, 8);
    const int given = digitAt(d, 8);
    if (n == 11094402)
        return given == 0 || given == 1;
    const int r = descendingSum(d, 8) % 11;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = n >= 10103105 && n <= 10119997 ? 1 : 0;
    return given == dv;
}

bool maranhao(Digits d)
{
    return hasPrefix(d, {"12"}) && nineDigitsMod11(d);
}

// Eleven digits; shorter numbers are the same ones written without leading zeros.
bool matoGrosso(Digits d)
{
    if (d.size() < 9 || d.size() > 11)
        return false;
    const std::string padded = std::string(11 - d.size(), '0') + std::string(d);
    return checkDigitIs(padded, 10, mod11(cyclicSum(padded, 10, 9)));
}

// 28 is the older series, 50 the current one.
bool matoGrossoDoSul(Digits d)
{
    return hasPrefix(d, {"28", "50"}) && nineDigitsMod11(d);
}

// Thirteen digits: municipality (3), registration (6), order (2), two check digits.
// Numbers are often written without their leading zeros.
bool minasGerais(Digits d)
{
    if (d.size() < 11 || d.size() > 13)
        return false;
    const std::string n = std::string(13 - d.size(), '0') + std::string(d);

    // First digit: a 0 goes in after the municipality, weights 1 and 2 alternate from
    // the left, and the digits of every product are added up.
    const std::string expanded = n.substr(0, 3) + '0' + n.substr(3, 8);
    int sum = 0;
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const int product = digitAt(expanded, i) * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    const int first = (10 - sum % 10) % 10;
    if (!checkDigitIs(n, 11, first))
        return false;
    return checkDigitIs(n, 12, mod11(cyclicSum(n, 12, 11)));
}

bool para(Digits d)
{
    return hasPrefix(d, {"15"}) && nineDigitsMod11(d);
}

// Eight digits and two cyclic check digits with weights up to 7.
bool parana(Digits d)
{
    return d.size() == 10 && checkDigitIs(d, 8, mod11(cyclicSum(d, 8, 7)))
           && checkDigitIs(d, 9, mod11(cyclicSum(d, 9, 7)));
}

// Nine digits (current, two check digits) or fourteen (the older registration).
bool pernambuco(Digits d)
{
    if (d.size() == 9) {
        return checkDigitIs(d, 7, mod11(descendingSum(d, 7)))
               && checkDigitIs(d, 8, mod11(descendingSum(d, 8)));
    }
    if (d.size() == 14)
        return checkDigitIs(d,
                            13,
                            mod11Wrapping(weightedSum(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})));
    return false;
}

bool rioDeJaneiro(Digits d)
{
    return d.size() == 8 && checkDigitIs(d, 7, mod11(cyclicSum(d, 7, 7)));
}

// 20 followed by seven digits and a check digit, or by eight in the longer series.
bool rioGrandeDoNorte(Digits d)
{
    if (!hasPrefix(d, {"20"}) || (d.size() != 9 && d.size() != 10))
        return false;
    const std::size_t body = d.size() - 1;
    return checkDigitIs(d, body, mod11Times10(descendingSum(d, body)));
}

// Municipality (3), registration (6), check digit.
bool rioGrandeDoSul(Digits d)
{
    return d.size() == 10 && !hasPrefix(d, {"000"})
           && checkDigitIs(d, 9, mod11(cyclicSum(d, 9, 9)));
}

// Fourteen digits today; nine (municipality, company, digit) before 2000, where the
// digit covers only the five company digits.
bool rondonia(Digits d)
{
    if (d.size() == 14)
        return checkDigitIs(d, 13, mod11Wrapping(cyclicSum(d, 13, 9)));
    if (d.size() == 9)
        return checkDigitIs(d, 8, mod11Wrapping(cyclicSum(d.substr(3), 5, 9)));
    return false;
}

// Weights 1 to 8, modulus 9.
bool roraima(Digits d)
{
    return d.size() == 9 && hasPrefix(d, {"24"})
           && checkDigitIs(d, 8, weightedSum(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
}

// Industry and trade: twelve digits, check digits in the 9th and 12th place. Rural
// producers: "P", eight digits, a check digit over those eight, three more digits.
bool saoPaulo(Digits d, bool rural)
{
    const auto firstDigit = [d] { return weightedSum(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10; };
    if (rural)
        return d.size() == 12 && checkDigitIs(d, 8, firstDigit());
    return d.size() == 12 && checkDigitIs(d, 8, firstDigit())
           && checkDigitIs(d, 11, weightedSum(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10);
}

// Nine digits today; eleven in the older series, whose 3rd and 4th digits name a
// category (01 producer, 02 industry and trade, 03 special, 99 other) and are left out
// of the check digit.
bool tocantins(Digits d)
{
    if (d.size() == 9)
        return nineDigitsMod11(d);
    if (d.size() != 11)
        return false;
    const std::string_view category = d.substr(2, 2);
    if (category != "01" && category != "02" && category != "03" && category != "99")
        return false;
    const std::string body = std::string(d.substr(0, 2)) + std::string(d.substr(4, 6));
    return checkDigitIs(d, 10, mod11(descendingSum(body, 8)));
}

bool byState(std::string_view uf, Digits d, bool rural)
{
    if (rural)
        return uf == "SP" && saoPaulo(d, true);
    if (uf == "AC")
        return acre(d);
    if (uf == "AL")
        return alagoas(d);
    if (uf == "AP")
        return amapa(d);
    if (uf == "AM")
        return amazonas(d);
    if (uf == "BA")
        return bahia(d);
    if (uf == "CE")
        return nineDigitsMod11(d);
    if (uf == "DF")
        return federalDistrict(d);
    if (uf == "ES")
        return nineDigitsMod11(d);
    if (uf == "GO")
        return goias(d);
    if (uf == "MA")
        return maranhao(d);
    if (uf == "MT")
        return matoGrosso(d);
    if (uf == "MS")
        return matoGrossoDoSul(d);
    if (uf == "MG")
        return minasGerais(d);
    if (uf == "PA")
        return para(d);
    if (uf == "PB")
        return nineDigitsMod11(d);
    if (uf == "PR")
        return parana(d);
    if (uf == "PE")
        return pernambuco(d);
    if (uf == "PI")
        return nineDigitsMod11(d);
    if (uf == "RJ")
        return rioDeJaneiro(d);
    if (uf == "RN")
        return rioGrandeDoNorte(d);
    if (uf == "RS")
        return rioGrandeDoSul(d);
    if (uf == "RO")
        return rondonia(d);
    if (uf == "RR")
        return roraima(d);
    if (uf == "SC")
        return nineDigitsMod11(d);
    if (uf == "SP")
        return saoPaulo(d, false);
    if (uf == "SE")
        return nineDigitsMod11(d);
    if (uf == "TO")
        return tocantins(d);
    return false;
}

} // namespace

bool isValidRegistration(std::string_view uf, const Registration &registration)
{
    const Digits d = registration.digits;
    // No unit issues a number made of zeros only, though several rules would pass it.
    if (d.find_first_not_of('0') == Digits::npos)
        return false;
    return byState(uf, d, registration.ruralPrefix);
}

} // namespace tavro::inscricao
