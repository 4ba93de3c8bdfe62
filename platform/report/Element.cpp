/*
 * Implements the element types: geometry on the base, alignment cleanup for text, and the
 * conversion of row values and print-time data into text. DataField uses its formatter when one is
 * set, and otherwise fixed date patterns and a decimal-comma number format. SystemData keeps a
 * format tied to its kind and fills in page numbers by replacing %1 and %2.
 */
#include "platform/report/Element.h"

#include <QLocale>

namespace tavro::report {

Element::~Element() = default;

void Element::setGeometry(qreal left, qreal top, qreal width, qreal height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void Element::moveBy(qreal dx, qreal dy)
{
    m_left += dx;
    m_top += dy;
}

void TextElement::setAlignment(Qt::Alignment alignment)
{
    // Vertical flags are masked away: AlignRight|AlignVCenter keeps AlignRight, while AlignVCenter
    // alone leaves nothing and falls back to AlignLeft.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    if (!m_alignment)
        m_alignment = Qt::AlignLeft;
}

Label::Label(const QString &text)
    : m_text(text)
{}

DataField::DataField(const QString &fieldName)
    : m_fieldName(fieldName)
{}

QString DataField::displayText(const QVariant &value) const
{
    return m_formatter ? m_formatter(value) : defaultText(value);
}

QString DataField::defaultText(const QVariant &value)
{
    // Invalid and null values both print as empty text, before any dispatch on type.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // A date-time at exactly midnight is treated as a bare date and prints without its time.
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // The Brazilian Portuguese locale gives the decimal comma, and group separators are turned
        // off; 'g' with 15 significant digits drops trailing zeros, so 1234.5 prints as "1234,5".
        QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        brazil.setNumberOptions(QLocale::OmitGroupSeparator);
        return brazil.toString(value.toDouble(), 'g', 15);
    }
    default:
        // Any other type, integers included, uses QVariant's own text conversion.
        return value.toString();
    }
}

SystemData::SystemData(SystemDataKind dataKind)
    : m_dataKind(dataKind)
    , m_format(defaultFormat(dataKind))
{}

void SystemData::setDataKind(SystemDataKind dataKind)
{
    // The format follows the new kind only while it is still the old kind's default, so a custom
    // format survives a change of kind; going from Date to Time swaps "dd/MM/yyyy" for "HH:mm:ss".
    if (m_format == defaultFormat(m_dataKind))
        m_format = defaultFormat(dataKind);
    m_dataKind = dataKind;
}

QString SystemData::defaultFormat(SystemDataKind dataKind)
{
    switch (dataKind) {
    case SystemDataKind::DateTime:
        return QStringLiteral("dd/MM/yyyy HH:mm:ss");
    case SystemDataKind::Date:
        return QStringLiteral("dd/MM/yyyy");
    case SystemDataKind::Time:
        return QStringLiteral("HH:mm:ss");
    case SystemDataKind::PageNumber:
        return QStringLiteral("%1");
    case SystemDataKind::PageOfTotal:
        return QStringLiteral("%1 de %2");
    }
    // Reached only for a value outside the enumerators, which gets an empty format.
    return {};
}

QString SystemData::displayText(const QDateTime &printed, int page, int pageCount) const
{
    QString value;
    switch (m_dataKind) {
    case SystemDataKind::DateTime:
        value = printed.toString(m_format);
        break;
    case SystemDataKind::Date:
        value = printed.date().toString(m_format);
        break;
    case SystemDataKind::Time:
        value = printed.time().toString(m_format);
        break;
    case SystemDataKind::PageNumber:
        // Plain replacement works on a copy of the format: every %1 is replaced, and a pattern
        // without %1 prints unchanged.
        value = QString(m_format).replace(QLatin1String("%1"), QString::number(page));
        break;
    case SystemDataKind::PageOfTotal:
        // With the default pattern, page 3 of 10 gives "3 de 10".
        value = QString(m_format)
                    .replace(QLatin1String("%1"), QString::number(page))
                    .replace(QLatin1String("%2"), QString::number(pageCount));
        break;
    }
    // The prefix comes first: text "Page " followed by the value "3 de 10" prints "Page 3 de 10".
    return m_text + value;
}

ShapeElement::ShapeElement(ShapeKind shape)
    : m_shape(shape)
{}

} // namespace tavro::report
