#include "platform/checks/TaxpayerNumbers.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace tavro::checks {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isCapitalLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool hasAsciiDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isAsciiDigit);
}

// The text without the separators the user may type; nothing once it grows past
// `length`, so a long paste costs no more than a valid number.
QString stripped(QStringView text, QStringView separators, qsizetype length)
{
    QString kept;
    kept.reserve(length + 1);
    for (const QChar c : text) {
        if (separators.contains(c))
            continue;
        kept.append(c);
        if (kept.size() > length)
            break;
    }
    return kept;
}

bool allSame(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return c == text.front(); });
}

// Weights 2, 3, ... from the right, restarting after maxWeight (9 for the CNPJ; the
// CPF's weights simply climb to 11). A character weighs its code - 48.
int checkDigit(QStringView body, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = body.size(); i-- > 0;) {
        sum += (body[i].unicode() - u'0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The last two characters are the check digits of what precedes each of them.
bool checkDigitsMatch(QStringView number, int maxWeight)
{
    const qsizetype n = number.size();
    return number[n - 2].unicode() - u'0' == checkDigit(number.first(n - 2), maxWeight)
           && number[n - 1].unicode() - u'0' == checkDigit(number.first(n - 1), maxWeight);
}

} // namespace

bool isValidCpf(const QString &text)
{
    if (!hasAsciiDigit(text))
        return true;
    const QString number = stripped(text, u" .-", 11);
    if (number.size() != 11 || !std::all_of(number.begin(), number.end(), isAsciiDigit))
        return false;
    return !allSame(number) && checkDigitsMatch(number, 11);
}

bool isValidCnpj(const QString &text)
{
    if (!hasAsciiDigit(text))
        return true;
    const QString number = stripped(text, u" .-/", 14);
    if (number.size() != 14)
        return false;
    const QStringView base = QStringView(number).first(12);
    const bool baseOk = std::all_of(base.begin(), base.end(), [](QChar c) {
        return isAsciiDigit(c) || isCapitalLetter(c);
    });
    if (!baseOk || !isAsciiDigit(number[12]) || !isAsciiDigit(number[13]))
        return false;
    return !allSame(number) && checkDigitsMatch(number, 9);
}

} // namespace tavro::checks
