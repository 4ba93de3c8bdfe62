#pragma once

#include "platform/report/Element.h"
#include "platform/report/ReportExport.h"

#include <QColor>
#include <QFont>

#include <memory>
#include <optional>
#include <vector>

namespace tavro::report {

class Report;

enum class BandType {
    Title,        // once, on the first page, under the page header
    PageHeader,   // top of every page
    ColumnHeader, // under the page header (and title) of every page
    Detail,       // once per row
    Summary,      // once, after the last row
    PageFooter,   // bottom of every page
};

enum class FrameEdge {
    Top = 0x1,
    Bottom = 0x2,
    Left = 0x4,
    Right = 0x8,
};
Q_DECLARE_FLAGS(FrameEdges, FrameEdge)
Q_DECLARE_OPERATORS_FOR_FLAGS(FrameEdges)

// A horizontal strip of the page, as wide as the printable width, holding elements.
// The band owns its elements; references to them stay valid until they are removed.
class TAVRO_REPORT_EXPORT Band
{
public:
    Band(Report &report, BandType type, qreal height);
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandType type() const { return m_type; }
    Report &report() const { return m_report; }

    // In the report's unit. A detail or summary band grows past it for stretching text.
    qreal height() const { return m_height; }
    void setHeight(qreal height) { m_height = height; }
    // The printable width of the page in the report's unit: it widens in landscape.
    qreal width() const;

    std::optional<QFont> font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    // An invalid colour (the default) leaves the band transparent.
    QColor background() const { return m_background; }
    void setBackground(const QColor &color) { m_background = color; }
    // Lines drawn along the band's edges; the weight is in points.
    FrameEdges frame() const { return m_frame; }
    void setFrame(FrameEdges edges, qreal penWidth = 0.75);
    qreal framePenWidth() const { return m_framePenWidth; }

    // Page header on the first page and page footer on the last; both on by default.
    bool printOnFirstPage() const { return m_printOnFirstPage; }
    void setPrintOnFirstPage(bool on) { m_printOnFirstPage = on; }
    bool printOnLastPage() const { return m_printOnLastPage; }
    void setPrintOnLastPage(bool on) { m_printOnLastPage = on; }

    // Geometry in the report's unit, relative to the band's top-left corner.
    // A zero height for a text element means one line of its font.
    Label &addLabel(const QString &text, qreal left, qreal top, qreal width = 0, qreal height = 0);
    DataField &addDataField(
        const QString &fieldName, qreal left, qreal top, qreal width, qreal height = 0);
    SystemData &addSystemData(
        SystemDataKind kind, qreal left, qreal top, qreal width = 0, qreal height = 0);
    ImageElement &addImage(qreal left, qreal top, qreal width, qreal height);
    ShapeElement &addShape(ShapeKind shape, qreal left, qreal top, qreal width, qreal height);
    // Takes an element built elsewhere.
    Element &add(std::unique_ptr<Element> element);

    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    Element *element(const QString &name) const;
    // Deletes the element; false when it does not belong to this band.
    bool remove(const Element *element);

    // The right edge of the rightmost element, visible or not; 0 for an empty band.
    // Elements added at run time are placed from it.
    qreal contentRight() const;

private:
    template<typename T>
    T &place(std::unique_ptr<T> element, qreal left, qreal top, qreal width, qreal height);

    Report &m_report;
    BandType m_type;
    qreal m_height;
    std::optional<QFont> m_font;
    QColor m_background;
    FrameEdges m_frame;
    qreal m_framePenWidth = 0.75;
    bool m_printOnFirstPage = true;
    bool m_printOnLastPage = true;
    std::vector<std::unique_ptr<Element>> m_elements;
};

} // namespace tavro::report
