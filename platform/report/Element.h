#pragma once

#include "platform/report/ReportExport.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tavro::report {

enum class ElementKind { Label, DataField, SystemData, Image, Shape };

// A printable element of a band. Geometry is in the report's unit, relative to the band's
// top-left corner. Everything may change after creation, up to the moment of layout.
class TAVRO_REPORT_EXPORT Element
{
public:
    virtual ~Element();
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    virtual ElementKind kind() const = 0;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    qreal left() const { return m_left; }
    qreal top() const { return m_top; }
    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    qreal right() const { return m_left + m_width; }
    void setLeft(qreal left) { m_left = left; }
    void setTop(qreal top) { m_top = top; }
    void setWidth(qreal width) { m_width = width; }
    void setHeight(qreal height) { m_height = height; }
    void setGeometry(qreal left, qreal top, qreal width, qreal height);
    void moveBy(qreal dx, qreal dy = 0);

    // A hidden element is kept in its band but not printed.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Free for the report's owner, e.g. to remember that a picture was already loaded.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Element() = default;

private:
    QString m_name;
    qreal m_left = 0;
    qreal m_top = 0;
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_visible = true;
    int m_tag = 0;
};

// Text printed from the element's top edge, aligned horizontally inside its width.
class TAVRO_REPORT_EXPORT TextElement : public Element
{
public:
    // Without a font of its own the element takes its band's font, then the report's.
    std::optional<QFont> font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void resetFont() { m_font.reset(); }

    // Horizontal alignment only: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // The element's left is ignored: it sits at the band's left edge, right edge or centre,
    // following its alignment, so it follows the band when the page turns.
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }

    // The width follows the text; the edge the alignment names stays where it is.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

    // Memo behaviour: the text wraps inside the width and its band grows to show all of it.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // An invalid colour (the default) leaves the background transparent.
    QColor background() const { return m_background; }
    void setBackground(const QColor &color) { m_background = color; }

protected:
    TextElement() = default;

private:
    std::optional<QFont> m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignToBand = false;
    bool m_autoSize = false;
    bool m_stretch = false;
    QColor m_color = Qt::black;
    QColor m_background;
};

class TAVRO_REPORT_EXPORT Label : public TextElement
{
public:
    explicit Label(const QString &text = {});
    ElementKind kind() const override { return ElementKind::Label; }

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    QString m_text;
};

// The value of a named field of the current row.
class TAVRO_REPORT_EXPORT DataField : public TextElement
{
public:
    using Formatter = std::function<QString(const QVariant &)>;

    explicit DataField(const QString &fieldName = {});
    ElementKind kind() const override { return ElementKind::DataField; }

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName) { m_fieldName = fieldName; }

    // Replaces the default conversion of a value into its printed text.
    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }
    QString displayText(const QVariant &value) const;

    // Null as empty text, dates as dd/MM/yyyy, date-times as dd/MM/yyyy HH:mm:ss (the date
    // alone at midnight), floating numbers with a decimal comma and up to 15 digits.
    static QString defaultText(const QVariant &value);

private:
    QString m_fieldName;
    Formatter m_formatter;
};

enum class SystemDataKind {
    DateTime, // date and time of printing
    Date,
    Time,
    PageNumber,
    PageOfTotal, // page number and page count
};

class TAVRO_REPORT_EXPORT SystemData : public TextElement
{
public:
    explicit SystemData(SystemDataKind dataKind = SystemDataKind::PageNumber);
    ElementKind kind() const override { return ElementKind::SystemData; }

    SystemDataKind dataKind() const { return m_dataKind; }
    void setDataKind(SystemDataKind dataKind);

    // Printed in front of the value.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // A QDateTime format for the date and time kinds; for the page kinds a pattern where
    // %1 is the page number and %2 the page count.
    QString format() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }
    static QString defaultFormat(SystemDataKind dataKind);

    QString displayText(const QDateTime &printed, int page, int pageCount) const;

private:
    SystemDataKind m_dataKind;
    QString m_text;
    QString m_format;
};

enum class ImageScaling {
    Stretch,    // fills the element's rectangle
    KeepAspect, // as large as fits, centred
    None,       // the picture's own size at 96 pixels per inch, from the top-left corner
};

class TAVRO_REPORT_EXPORT ImageElement : public Element
{
public:
    ImageElement() = default;
    ElementKind kind() const override { return ElementKind::Image; }

    // A null image prints nothing.
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }

    ImageScaling scaling() const { return m_scaling; }
    void setScaling(ImageScaling scaling) { m_scaling = scaling; }

private:
    QImage m_image;
    ImageScaling m_scaling = ImageScaling::Stretch;
};

enum class ShapeKind {
    HorizontalLine, // across the vertical middle of the rectangle
    VerticalLine,   // down the horizontal middle
    Rectangle,
    Ellipse,
    TopAndBottom,
    LeftAndRight,
};

class TAVRO_REPORT_EXPORT ShapeElement : public Element
{
public:
    explicit ShapeElement(ShapeKind shape = ShapeKind::HorizontalLine);
    ElementKind kind() const override { return ElementKind::Shape; }

    ShapeKind shape() const { return m_shape; }
    void setShape(ShapeKind shape) { m_shape = shape; }

    // Line weight in points.
    qreal penWidth() const { return m_penWidth; }
    void setPenWidth(qreal points) { m_penWidth = points; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    // Fill of rectangles and ellipses; invalid (the default) leaves them empty.
    QColor fill() const { return m_fill; }
    void setFill(const QColor &color) { m_fill = color; }

private:
    ShapeKind m_shape;
    qreal m_penWidth = 0.75;
    QColor m_penColor = Qt::black;
    QColor m_fill;
};

} // namespace tavro::report
