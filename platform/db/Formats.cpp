/*
 * Formats numbers and dates for display and parses what the user types, in the suite's own pattern
 * notation and with the separators and date patterns held by formatSettings(). A number format is
 * split into positive, negative and zero sections, each read as a literal prefix, a run of
 * placeholders and a literal suffix. A date format is translated into Qt's pattern letters and
 * rendered in Brazilian Portuguese. parseFloat and parseDate go the other way, accepting only the
 * configured separators and the day, month and year order of the short date format.
 */
#include "platform/db/Formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace tavro::db {

FormatSettings &formatSettings()
{
    // One process-wide instance built on first use; the functions below read it at each call, so a
    // change to it affects all later formatting and parsing.
    static FormatSettings settings;
    return settings;
}

namespace {

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// Splits a format into sections at ';' outside quotes.
QStringList sections(const QString &format)
{
    QStringList result;
    QString current;
    QChar quote;
    // A quote opened by ' or " lasts until the same character, so a ';' inside quotes stays in its
    // section; the quotes are kept here and removed later by unquote.
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u';') {
            result << current;
            current.clear();
        } else {
            current += c;
        }
    }
    result << current;
    return result;
}

QString unquote(const QString &text)
{
    QString result;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                result += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else {
            result += c;
        }
    }
    return result;
}

QString formatSection(const QString &section, double value)
{
    // Prefix and suffix are the literal texts around the placeholders.
    int first = -1;
    int last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // Unquoted dots and commas count along with the placeholders, so the pattern runs from the
        // first to the last of any of them.
        if (isPlaceholder(c) || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return unquote(section);
    const QString prefix = unquote(section.left(first));
    const QString suffix = unquote(section.mid(last + 1));
    const QString pattern = section.mid(first, last - first + 1);

    const int point = pattern.indexOf(u'.');
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString decimalPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool thousands = integerPart.contains(u',');
    const int minInteger = int(integerPart.count(u'0'));
    const int maxDecimals = int(decimalPart.count(u'0') + decimalPart.count(u'#'));
    // Decimals are written up to the last '0' placeholder, then while significant.
    const int minDecimals = int(decimalPart.lastIndexOf(u'0')) + 1;

    const double scale = std::pow(10.0, maxDecimals);
    const double rounded = std::floor(std::fabs(value) * scale + 0.5);
    QString digits = QString::number(rounded, 'f', 0);
    // Padding leaves at least one digit for the integer part: 0.5 with two decimals rounds to '50'
    // and is padded to '050'.
    while (digits.size() <= maxDecimals)
        digits.prepend(u'0');
    QString intDigits = digits.left(digits.size() - maxDecimals);
    QString decDigits = digits.right(maxDecimals);
    // Trailing zeros are dropped only beyond the last '0' placeholder: under '0.##', 0.5 shows as
    // 0, separator, 5, and 2.0 shows as 2 with no decimals.
    while (decDigits.size() > minDecimals && decDigits.endsWith(u'0'))
        decDigits.chop(1);
    intDigits.remove(QRegularExpression(QStringLiteral("^0+")));
    while (intDigits.size() < minInteger)
        intDigits.prepend(u'0');
    if (thousands) {
        for (int i = int(intDigits.size()) - 3; i > 0; i -= 3)
            intDigits.insert(i, formatSettings().thousandSeparator);
    }
    QString result = intDigits;
    if (!decDigits.isEmpty())
        result += formatSettings().decimalSeparator + decDigits;
    return prefix + result + suffix;
}

} // namespace

QString formatFloat(const QString &format, double value)
{
    if (format.isEmpty()) {
        QString text = QString::number(value, 'g', 15);
        text.replace(u'.', formatSettings().decimalSeparator);
        return text;
    }
    const QStringList parts = sections(format);
    // Sections are positive;negative;zero, and an empty negative or zero section falls back to the
    // first.
    if (value == 0.0 && parts.size() >= 3 && !parts.at(2).isEmpty())
        return formatSection(parts.at(2), value);
    if (value < 0 && parts.size() >= 2 && !parts.at(1).isEmpty())
        return formatSection(parts.at(1), value);
    QString text = formatSection(parts.at(0), value);
    // A negative number that rounds to zero shows no sign.
    if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.prepend(u'-');
    return text;
}

std::optional<double> parseFloat(const QString &text)
{
    const FormatSettings &settings = formatSettings();
    const QString thousands = QRegularExpression::escape(QString(settings.thousandSeparator));
    const QString decimals = QRegularExpression::escape(QString(settings.decimalSeparator));
    // Either plain digits, or a lead of one to three digits followed by groups of exactly three,
    // then optional decimals; with dot grouping and comma decimals, '1.234,5' matches while '1.5'
    // and '12.34' do not.
    const QRegularExpression number(
        QStringLiteral("^([+-]?)([0-9]+|[0-9]{1,3}(?:%1[0-9]{3})+)(?:%2([0-9]+))?$")
            .arg(thousands, decimals));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // The match is rebuilt in C notation, with the sign, the digits without group separators and a
    // point before the decimals, so '-1.234,5' becomes '-1234.5'.
    QString plain = match.captured(1) + match.captured(2).remove(settings.thousandSeparator);
    if (match.hasCaptured(3))
        plain += u'.' + match.captured(3);
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

namespace {

// Turns the suite's date pattern into Qt's: m is month except right after an hour,
// where it is minutes, and n is always minutes.
QString toQtDateFormat(const QString &format)
{
    QString result;
    bool afterHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i).toLower();
        int run = 1;
        // run counts repeats of the same letter ignoring case, so 'DD' and 'dd' both give two d's.
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        if (format.at(i) == u'\'' || format.at(i) == u'"') {
            const QChar quote = format.at(i);
            const int end = format.indexOf(quote, i + 1);
            const QString literal = format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            result += u'\'' + literal + u'\'';
            i = end < 0 ? int(format.size()) : end + 1;
            continue;
        }
        if (c == u'd') {
            result += QString(std::min(run, 4), u'd');
            afterHour = false;
        } else if (c == u'm') {
            // afterHour survives separators because only letters change it, so 'hh:mm' gives
            // minutes and 'dd/mm' gives months, while three or more m's always mean the month
            // name.
            result += afterHour && run <= 2 ? QString(run, u'm') : QString(std::min(run, 4), u'M');
            afterHour = false;
        } else if (c == u'y') {
            result += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            afterHour = false;
        } else if (c == u'h') {
            result += QString(std::min(run, 2), u'h');
            afterHour = true;
        } else if (c == u'n') {
            result += QString(std::min(run, 2), u'm');
            afterHour = false;
        } else if (c == u's') {
            result += QString(std::min(run, 2), u's');
            afterHour = false;
        } else if (c == u'z') {
            result += QString(std::min(run, 3), u'z');
        } else if (c.isLetter()) {
            // Other letters are quoted so that Qt does not read them as its own pattern letters.
            result += u'\'' + format.mid(i, run) + u'\'';
        } else {
            result += format.mid(i, run);
        }
        i += run;
    }
    return result;
}

} // namespace

QString formatDateTime(const QString &format, const QDateTime &value)
{
    if (!value.isValid())
        return {};
    if (format.isEmpty())
        return defaultDateTimeText(value);
    // Month and day names are the user's: Brazilian Portuguese.
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(value, toQtDateFormat(format));
}

QString defaultDateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    QString text = formatDateTime(formatSettings().shortDateFormat, value);
    // The time is added only when it is not midnight, so a date-only value shows just the date.
    if (value.time() != QTime(0, 0))
        text += u' ' + formatDateTime(formatSettings().longTimeFormat, value);
    return text;
}

QDateTime parseDate(const QString &text, const QString &format)
{
    const QString pattern = (format.isEmpty() ? formatSettings().shortDateFormat : format).toLower();
    // The order of day, month and year comes from the format; the separators typed may vary.
    QList<QChar> order;
    for (const QChar c : pattern) {
        // Only the first of each letter counts, so 'dd/mm/yyyy' gives the order d, m, y; a format
        // lacking one of the three makes every parse fail.
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order << c;
    }
    if (order.size() != 3)
        return {};
    const QString trimmed = text.trimmed();
    const int space = trimmed.indexOf(u' ');
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    const QString timePart = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    // Any non-digit separates, so '5/3/24', '5-3-24' and '5.3.24' each give three parts; a doubled
    // separator leaves an empty part, which then fails toInt.
    const QStringList parts = datePart.split(QRegularExpression(QStringLiteral("[^0-9]")));
    if (parts.size() != 3)
        return {};
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int number = parts.at(i).toInt(&ok);
        if (!ok || parts.at(i).size() > 4)
            return {};
        if (order.at(i) == u'd')
            day = number;
        else if (order.at(i) == u'm')
            month = number;
        else
            year = parts.at(i).size() <= 2 ? (number < 50 ? 2000 + number : 1900 + number) : number;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        // Seconds are tried first, then hours and minutes alone; any other time text fails the
        // whole parse instead of being dropped.
        time = QTime::fromString(timePart, u"h:m:s");
        if (!time.isValid())
            time = QTime::fromString(timePart, u"h:m");
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

} // namespace tavro::db
