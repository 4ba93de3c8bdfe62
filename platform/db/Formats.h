#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro::db {

// The module's formatting settings: Brazilian separators and the short date format
// "dd/mm/yyyy" set when the module loads.
struct FormatSettings
{
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

FormatSettings &formatSettings();

// A number written with a display format such as "##0.00", "###,###,##0.00" or
// "#,0.0000": '0' is a digit always written, '#' one written when significant, ','
// anywhere in the integer part asks for thousand separators, '.' places the decimal
// separator. Sections after ';' (negative, zero) are honoured when present.
QString formatFloat(const QString &format, double value);

// Reads a number written with the module's separators: an optional sign, the integer
// digits (either without separators or in groups of three parted by the thousand
// separator), then optionally the decimal separator and decimals. Blanks around it are
// ignored. Nothing when the text is not such a number ("1.5" is none in the Brazilian
// format: "." only parts groups of three).
std::optional<double> parseFloat(const QString &text);

// A date written with a format such as "dd/mm/yyyy" or "dd/mm/yyyy hh:nn:ss"
// (m is month, n is minute, as the suite writes them).
QString formatDateTime(const QString &format, const QDateTime &value);
// Reads a date typed in the short date format; invalid QDateTime when it is not one.
QDateTime parseDate(const QString &text, const QString &format = QString());

// The default text of a date: the short date, followed by the time when it is not midnight.
QString defaultDateTimeText(const QDateTime &value);

} // namespace tavro::db
