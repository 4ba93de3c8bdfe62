#pragma once

#include "platform/report/Page.h"

#include <QFont>

namespace tavro::report {

class Band;
class Element;
class ImageElement;
class Report;
class ShapeElement;
class TextElement;

// Lays a report out into pages: page header, title on the first page, column header, one
// detail band per row (taller when stretching text needs it), summary after the last row,
// page footer at the bottom of the printable area. A band that does not fit goes whole to
// the next page, unless the page holds nothing but headers yet.
class ReportLayout
{
public:
    explicit ReportLayout(const Report &report);
    Document run();

private:
    Document pass(int pageCount);
    bool usesPageCount() const;

    void beginPage();
    void endPage(bool last);
    void ensureRoom(qreal height);
    void place(const Band &band, int row, qreal height);

    // Band height in points for the row, grown for stretching text.
    qreal measure(const Band &band, int row) const;
    QFont fontOf(const Band &band, const TextElement &element) const;
    QString textOf(const TextElement &element, int row) const;
    QRectF rectOf(const Element &element, qreal bandTop) const;

    void placeText(const Band &band, const TextElement &element, int row, qreal bandTop);
    void placeImage(const ImageElement &element, qreal bandTop);
    void placeShape(const ShapeElement &element, qreal bandTop);
    void placeFrame(const Band &band, const QRectF &rect);

    Page &page() { return m_document.pages.back(); }
    qreal pt(qreal value) const;

    const Report &m_report;
    Document m_document;
    QDateTime m_printed;
    int m_pageCount = 0;
    int m_rowCount = 0;
    int m_currentRow = -1;
    qreal m_y = 0;
    qreal m_limit = 0;
    bool m_pageHasBody = false;
    qreal m_bandLeft = 0;
    qreal m_bandWidth = 0;
};

} // namespace tavro::report
