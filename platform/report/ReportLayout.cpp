/*
 * Turns a Report into a Document of primitives positioned in points from the paper's top-left
 * corner. m_y is a cursor that moves down the page, and m_limit is the lowest point the body may
 * reach, which lies above the footer. beginPage resets both and places the heading bands. pass
 * places one detail band per row and then the summary, calling ensureRoom before each. ensureRoom
 * may end the page and begin another. place draws a band at m_y and then advances m_y by the
 * band's height. All state is rebuilt on every pass, which lets run lay the report out a second
 * time once the page count is known.
 */
#include "platform/report/ReportLayout.h"

#include "platform/report/Report.h"
#include "platform/report/RowSource.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace tavro::report {

namespace {
// Rounding of unit conversions must not push a band that fits exactly onto the next page.
constexpr qreal Tolerance = 0.01;

// The band types searched for a page-of-total element.
constexpr BandType AllBands[] = {BandType::Title,
                                 BandType::PageHeader,
                                 BandType::ColumnHeader,
                                 BandType::Detail,
                                 BandType::Summary,
                                 BandType::PageFooter};

// Screen pixels, which pictures are measured in, are 3/4 of a point.
constexpr qreal PointsPerScreenPixel = 0.75;
} // namespace

ReportLayout::ReportLayout(const Report &report)
    : m_report(report)
{}

// Converts a length from the report's unit into points.
qreal ReportLayout::pt(qreal value) const
{
    return toPoints(value, m_report.unit());
}

Document ReportLayout::run()
{
    // Fixed once, before the passes, so every date and time element shows the same moment on every
    // page and in both passes.
    m_printed = m_report.printDateTime().isValid() ? m_report.printDateTime()
                                                   : QDateTime::currentDateTime();
    // In the first pass the page count passed on to page-of-total elements is 0.
    Document document = pass(0);
    // "Page X of Y" needs the count, which is known only once the pages exist. The count
    // itself does not move any band, so a second pass gives the same pages.
    if (usesPageCount() && !document.pages.empty())
        document = pass(int(document.pages.size()));
    return document;
}

bool ReportLayout::usesPageCount() const
{
    for (BandType type : AllBands) {
        const Band *band = m_report.band(type);
        if (!band)
            continue;
        for (const auto &element : band->elements()) {
            // Invisible page-of-total elements are ignored, so they do not trigger a second pass.
            const auto *data = dynamic_cast<const SystemData *>(element.get());
            if (data && element->isVisible() && data->dataKind() == SystemDataKind::PageOfTotal)
                return true;
        }
    }
    return false;
}

Document ReportLayout::pass(int pageCount)
{
    // Everything is reset because run may call pass twice on the same object.
    m_document = Document();
    m_document.pageSize = m_report.pageSize();
    m_document.orientation = m_report.orientation();
    m_document.paperSize = m_report.paperSize();
    m_document.title = m_report.title();
    m_document.documentName = m_report.documentName();
    m_document.printed = m_printed;
    m_pageCount = pageCount;
    // Bands start at the left margin. The width comes back from the report in its own unit and is
    // converted to points again.
    m_bandLeft = millimetresToPoints(m_report.margins().left());
    m_bandWidth = pt(m_report.bandWidth());

    const RowSource *rows = m_report.rowSource();
    m_rowCount = rows ? rows->rowCount() : 0;
    // -1 means there is no current row.
    m_currentRow = m_rowCount > 0 ? 0 : -1;
    // With no rows and printIfEmpty off, the document has no pages. With printIfEmpty on, one page
    // still gets its headers, the summary and the footer.
    if (m_rowCount == 0 && !m_report.printIfEmpty())
        return std::move(m_document);

    beginPage();
    if (const Band *detail = m_report.band(BandType::Detail)) {
        for (int row = 0; row < m_rowCount; ++row) {
            // The current row is set before ensureRoom. A footer placed on a page break, and the
            // headers of the new page, therefore show the row that opens the new page.
            m_currentRow = row;
            const qreal height = measure(*detail, row);
            ensureRoom(height);
            place(*detail, row, height);
            // Once a detail row is on the page, later bands that do not fit are moved to a new
            // page.
            m_pageHasBody = true;
        }
    }
    if (const Band *summary = m_report.band(BandType::Summary)) {
        const qreal height = measure(*summary, -1);
        ensureRoom(height);
        place(*summary, -1, height);
    }
    // endPage is told this is the last page, so the footer here depends on printOnLastPage.
    endPage(true);
    return std::move(m_document);
}

void ReportLayout::beginPage()
{
    // Page numbers start at 1 and are always the page's index plus one.
    m_document.pages.emplace_back();
    page().number = int(m_document.pages.size());
    m_pageHasBody = false;
    m_y = millimetresToPoints(m_report.margins().top());
    // Room for the footer's designed height is kept free below m_limit. The footer is not measured
    // for stretching text, so it always takes exactly that height.
    m_limit = m_document.paperSize.height() - millimetresToPoints(m_report.margins().bottom());
    if (const Band *footer = m_report.band(BandType::PageFooter))
        m_limit -= pt(footer->height());

    const Band *header = m_report.band(BandType::PageHeader);
    // The header goes on the first page only when printOnFirstPage is set. On later pages it
    // always prints.
    if (header && (page().number > 1 || header->printOnFirstPage()))
        place(*header, -1, measure(*header, -1));
    const Band *title = m_report.band(BandType::Title);
    if (title && page().number == 1) {
        place(*title, -1, measure(*title, -1));
        // The title counts as body. A band that does not fit after the title therefore moves to
        // page 2 instead of being forced onto page 1.
        m_pageHasBody = true;
    }
    // The column header is repeated at the top of every page, below the page header and the title.
    if (const Band *columns = m_report.band(BandType::ColumnHeader))
        place(*columns, -1, measure(*columns, -1));
}

void ReportLayout::endPage(bool last)
{
    const Band *footer = m_report.band(BandType::PageFooter);
    // On pages before the last the footer always prints. On the last page it prints only with
    // printOnLastPage.
    if (!footer || (last && !footer->printOnLastPage()))
        return;
    // The footer goes in the room beginPage kept for it, however far down the body reached.
    m_y = m_limit;
    place(*footer, -1, pt(footer->height()));
}

void ReportLayout::ensureRoom(qreal height)
{
    // Bands are never split, so a band that does not fit moves whole. On a page that holds only
    // headers so far, the band is placed even if it runs past m_limit, so an oversized band cannot
    // keep opening new pages. For example, with m_y at 700 and m_limit at 780, a band of 80.005
    // still fits because of the 0.01 tolerance.
    if (m_pageHasBody && m_y + height > m_limit + Tolerance) {
        endPage(false);
        beginPage();
    }
}

QFont ReportLayout::fontOf(const Band &band, const TextElement &element) const
{
    // The element's own font is used first, then the band's, then the report's default.
    if (element.font())
        return *element.font();
    return band.font() ? *band.font() : m_report.font();
}

QString ReportLayout::textOf(const TextElement &element, int row) const
{
    switch (element.kind()) {
    case ElementKind::Label:
        return static_cast<const Label &>(element).text();
    case ElementKind::DataField: {
        const auto &field = static_cast<const DataField &>(element);
        const RowSource *rows = m_report.rowSource();
        // Bands outside the detail band pass -1 and show the current row. With no source, or a row
        // out of range, displayText receives an empty QVariant.
        const int at = row >= 0 ? row : m_currentRow;
        const QVariant value = rows && at >= 0 && at < m_rowCount
                                   ? rows->value(at, field.fieldName())
                                   : QVariant();
        return field.displayText(value);
    }
    case ElementKind::SystemData: {
        // The number is that of the page being built, or 1 before any page exists.
        const int number = m_document.pages.empty() ? 1 : m_document.pages.back().number;
        return static_cast<const SystemData &>(element).displayText(m_document.printed,
                                                                    number,
                                                                    m_pageCount);
    }
    default:
        return {};
    }
}

qreal ReportLayout::measure(const Band &band, int row) const
{
    // The height starts at the designed height. Only visible stretching text can grow it, and
    // nothing shrinks it. For example, a 20 pt band with an element at top 5 pt that wraps to 3
    // lines of 12 pt spacing becomes 5 + 36 = 41 pt, provided the element's own height is no more
    // than 36.
    qreal height = pt(band.height());
    for (const auto &element : band.elements()) {
        const auto *text = dynamic_cast<const TextElement *>(element.get());
        if (!text || !text->isVisible() || !text->stretch())
            continue;
        const QFont font = fontOf(band, *text);
        const qsizetype lines = TextMeasure::wrap(font, textOf(*text, row), pt(text->width())).size();
        const qreal needed = std::max(pt(text->height()), lines * TextMeasure::lineSpacing(font));
        height = std::max(height, pt(text->top()) + needed);
    }
    return height;
}

QRectF ReportLayout::rectOf(const Element &element, qreal bandTop) const
{
    return QRectF(m_bandLeft + pt(element.left()),
                  bandTop + pt(element.top()),
                  pt(element.width()),
                  pt(element.height()));
}

void ReportLayout::place(const Band &band, int row, qreal height)
{
    // The band spans the full printable width at the cursor, with the height it was measured at.
    const QRectF rect(m_bandLeft, m_y, m_bandWidth, height);
    page().bands.push_back({band.type(), row, rect});
    // The background is pushed first so that the elements are drawn over it.
    if (band.background().isValid())
        page().primitives.push_back(RectPrimitive{rect, band.background(), {}, 0, false});

    for (const auto &element : band.elements()) {
        if (!element->isVisible())
            continue;
        switch (element->kind()) {
        case ElementKind::Label:
        case ElementKind::DataField:
        case ElementKind::SystemData:
            placeText(band, static_cast<const TextElement &>(*element), row, m_y);
            break;
        case ElementKind::Image:
            placeImage(static_cast<const ImageElement &>(*element), m_y);
            break;
        case ElementKind::Shape:
            placeShape(static_cast<const ShapeElement &>(*element), m_y);
            break;
        }
    }
    // The frame is pushed after the elements so that it is drawn over them. m_y advances only
    // after that.
    placeFrame(band, rect);
    m_y += height;
}

void ReportLayout::placeText(const Band &band, const TextElement &element, int row, qreal bandTop)
{
    const QFont font = fontOf(band, element);
    const QString text = textOf(element, row);
    QRectF rect = rectOf(element, bandTop);
    // A height of zero or less falls back to one line of the font.
    if (rect.height() <= 0)
        rect.setHeight(TextMeasure::lineHeight(font));

    const Qt::Alignment horizontal = element.alignment() & Qt::AlignHorizontal_Mask;
    // For example, a right-aligned element with left 100 and width 50, whose text is 30 wide,
    // becomes 120 to 150. Centred, it becomes 110 to 140. Left-aligned, it becomes 100 to 130.
    if (element.autoSize() && !element.stretch()) {
        // The edge the alignment names stays put while the width follows the text.
        const qreal width = TextMeasure::width(font, text);
        if (horizontal & Qt::AlignRight)
            rect.setLeft(rect.right() - width);
        else if (horizontal & Qt::AlignHCenter)
            rect.setLeft(rect.center().x() - width / 2);
        rect.setWidth(width);
    }
    // The element's own left is ignored, and the rectangle is set against the band's edge that the
    // alignment names.
    if (element.alignToBand()) {
        if (horizontal & Qt::AlignRight)
            rect.moveLeft(m_bandLeft + m_bandWidth - rect.width());
        else if (horizontal & Qt::AlignHCenter)
            rect.moveLeft(m_bandLeft + (m_bandWidth - rect.width()) / 2);
        else
            rect.moveLeft(m_bandLeft);
    }

    // Without stretching, the whole text is one line in a rectangle of the full height. With
    // stretching, each wrapped line gets one line spacing, and the rectangle grows to hold all the
    // lines.
    QStringList lines{text};
    qreal spacing = rect.height();
    if (element.stretch()) {
        lines = TextMeasure::wrap(font, text, rect.width());
        spacing = TextMeasure::lineSpacing(font);
        rect.setHeight(std::max(rect.height(), lines.size() * spacing));
    }
    // The background covers the rectangle as it stands after autosizing and stretching.
    if (element.background().isValid())
        page().primitives.push_back(RectPrimitive{rect, element.background(), {}, 0, false});

    // Only fixed text, which is neither autosized nor stretching, is clipped. Autosized text
    // already has the width of its text.
    const bool clip = !element.autoSize() && !element.stretch();
    // An element of no width is not sized at all: its text is kept whole.
    const bool elide = clip && rect.width() > 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but still takes its spacing, because i keeps counting.
        if (lines.at(i).isEmpty())
            continue;
        TextPrimitive primitive;
        primitive.rect = element.stretch()
                             ? QRectF(rect.left(), rect.top() + i * spacing, rect.width(), spacing)
                             : rect;
        // A fixed-width cell too narrow for its text says so with "…" rather than
        // losing half a character at its edge.
        primitive.text = elide ? TextMeasure::elide(font, lines.at(i), rect.width()) : lines.at(i);
        primitive.font = font;
        primitive.alignment = horizontal | Qt::AlignTop;
        primitive.color = element.color();
        primitive.clip = clip;
        primitive.elementName = element.name();
        page().primitives.push_back(std::move(primitive));
    }
}

void ReportLayout::placeImage(const ImageElement &element, qreal bandTop)
{
    const QImage image = element.image();
    // A null image places nothing.
    if (image.isNull())
        return;
    const QRectF frame = rectOf(element, bandTop);
    ImagePrimitive primitive{frame, image, {}};
    switch (element.scaling()) {
    case ImageScaling::Stretch:
        break;
    case ImageScaling::KeepAspect: {
        // The image is scaled to the largest size with its own aspect ratio that fits the frame,
        // then centred. For example, a 200 × 100 image in a 100 × 100 frame becomes 100 × 50,
        // placed 25 below the frame's top.
        const QSizeF size = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        primitive.rect = QRectF(QPointF(), size);
        primitive.rect.moveCenter(frame.center());
        break;
    }
    case ImageScaling::None:
        // Pixels are taken as screen pixels, so an image 200 px wide becomes 150 pt. The image is
        // cut at the frame only when it spills over.
        primitive.rect = QRectF(frame.topLeft(), QSizeF(image.size()) * PointsPerScreenPixel);
        if (!frame.contains(primitive.rect))
            primitive.clip = frame;
        break;
    }
    page().primitives.push_back(std::move(primitive));
}

void ReportLayout::placeShape(const ShapeElement &element, qreal bandTop)
{
    const QRectF rect = rectOf(element, bandTop);
    // Pen widths stay in points here and are mapped by the painter when drawn.
    const auto line = [&](QPointF from, QPointF to) {
        page().primitives.push_back(
            LinePrimitive{QLineF(from, to), element.penWidth(), element.penColor()});
    };
    switch (element.shape()) {
    case ShapeKind::HorizontalLine: {
        // The line runs through the vertical centre of the rectangle, across its full width.
        const qreal y = rect.center().y();
        line({rect.left(), y}, {rect.right(), y});
        break;
    }
    case ShapeKind::VerticalLine: {
        const qreal x = rect.center().x();
        line({x, rect.top()}, {x, rect.bottom()});
        break;
    }
    case ShapeKind::Rectangle:
    case ShapeKind::Ellipse:
        page().primitives.push_back(RectPrimitive{rect,
                                                  element.fill(),
                                                  element.penColor(),
                                                  element.penWidth(),
                                                  element.shape() == ShapeKind::Ellipse});
        break;
    case ShapeKind::TopAndBottom:
        // Two lines are drawn on the rectangle's top and bottom edges, without sides.
        line(rect.topLeft(), rect.topRight());
        line(rect.bottomLeft(), rect.bottomRight());
        break;
    case ShapeKind::LeftAndRight:
        line(rect.topLeft(), rect.bottomLeft());
        line(rect.topRight(), rect.bottomRight());
        break;
    }
}

void ReportLayout::placeFrame(const Band &band, const QRectF &rect)
{
    // Frame lines are always black. Only their width comes from the band.
    const FrameEdges edges = band.frame();
    const auto line = [&](QPointF from, QPointF to) {
        page().primitives.push_back(
            LinePrimitive{QLineF(from, to), band.framePenWidth(), Qt::black});
    };
    // Each edge flag adds one line independently, so corners where two edges meet get two
    // overlapping line ends.
    if (edges & FrameEdge::Top)
        line(rect.topLeft(), rect.topRight());
    if (edges & FrameEdge::Bottom)
        line(rect.bottomLeft(), rect.bottomRight());
    if (edges & FrameEdge::Left)
        line(rect.topLeft(), rect.bottomLeft());
    if (edges & FrameEdge::Right)
        line(rect.topRight(), rect.bottomRight());
}

} // namespace tavro::report
