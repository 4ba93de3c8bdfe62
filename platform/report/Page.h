#pragma once

#include "platform/report/ReportExport.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

namespace tavro::report {

enum class BandType;

// Laid-out pages: everything in points, origin at the paper's top-left corner.

// One line of text, drawn from the rectangle's top edge with the given alignment.
struct TextPrimitive
{
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    bool clip = false;   // cut at the rectangle, as a fixed-width element is
    QString elementName; // the element it came from
};

struct LinePrimitive
{
    QLineF line;
    qreal width = 0.75;
    QColor color = Qt::black;
};

// A filled and/or outlined rectangle or ellipse; an invalid colour draws nothing.
struct RectPrimitive
{
    QRectF rect;
    QColor fill;
    QColor penColor;
    qreal penWidth = 0;
    bool ellipse = false;
};

struct ImagePrimitive
{
    QRectF rect;
    QImage image;
    QRectF clip; // empty when the image is not cut
};

using Primitive = std::variant<TextPrimitive, LinePrimitive, RectPrimitive, ImagePrimitive>;

// Where a band was printed on a page; row is -1 outside the detail band.
struct BandPlacement
{
    BandType type;
    int row = -1;
    QRectF rect;
};

struct TAVRO_REPORT_EXPORT Page
{
    int number = 0; // 1-based
    std::vector<Primitive> primitives;
    std::vector<BandPlacement> bands;

    std::vector<const TextPrimitive *> texts() const;
    // The first text whose string equals text, or nullptr.
    const TextPrimitive *findText(const QString &text) const;
    // The texts printed for the element of that name.
    std::vector<const TextPrimitive *> textsOf(const QString &elementName) const;
    std::vector<const BandPlacement *> bandsOf(BandType type) const;
};

struct TAVRO_REPORT_EXPORT Document
{
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF paperSize; // points, after orientation
    QString title;
    QString documentName; // the title when empty
    QDateTime printed;
    std::vector<Page> pages;

    QPageLayout pageLayout() const;
    // What the printed document and a saved file are named after.
    QString name() const { return documentName.isEmpty() ? title : documentName; }
};

} // namespace tavro::report
