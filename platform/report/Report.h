#pragma once

#include "platform/report/Band.h"
#include "platform/report/Page.h"
#include "platform/report/ReportExport.h"
#include "platform/report/Units.h"

#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace tavro::report {

class RowSource;

// A banded report definition: the page, the bands with their elements, and the rows.
// layout() turns it into pages of primitives; the output functions paint those.
class TAVRO_REPORT_EXPORT Report
{
public:
    explicit Report(Unit unit = Unit::Millimetres);
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    Unit unit() const { return m_unit; }

    // A4 portrait with margins of 10 mm unless told otherwise.
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &pageSize) { m_pageSize = pageSize; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    // In millimetres, whatever the report's unit.
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &millimetres) { m_margins = millimetres; }

    // Paper size after orientation, in points.
    QSizeF paperSize() const;
    // The printable width and height, in the report's unit.
    qreal bandWidth() const;
    qreal printableHeight() const;

    // The font of elements whose band and element set none. Arial 10 pt by default.
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // A report has at most one band of each type; adding a type again returns the band
    // already there with the new height.
    Band &addBand(BandType type, qreal height);
    Band *band(BandType type) const;
    void removeBand(BandType type);
    // The first element of that name in any band.
    Element *findElement(const QString &name) const;

    // Not owned; it must outlive every layout. Without one the report has no rows.
    const RowSource *rowSource() const { return m_rowSource; }
    void setRowSource(const RowSource *rows) { m_rowSource = rows; }

    // Without rows, pages are produced only when this is on (off by default).
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }

    // Preview window title and PDF document title.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // The name of the printed document and of the PDF file proposed for it; the title
    // when empty.
    QString documentName() const { return m_documentName; }
    void setDocumentName(const QString &name) { m_documentName = name; }

    // The moment printed by date and time elements; the time of layout when not set.
    QDateTime printDateTime() const { return m_printDateTime; }
    void setPrintDateTime(const QDateTime &moment) { m_printDateTime = moment; }

    // Runs at the start of every layout, before any band is placed: the place to load
    // pictures or fill labels that depend on the moment of printing.
    using BeforePrint = std::function<void(Report &)>;
    void setBeforePrint(BeforePrint handler) { m_beforePrint = std::move(handler); }

    Document layout();

private:
    Unit m_unit;
    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
    QFont m_font;
    std::map<BandType, std::unique_ptr<Band>> m_bands;
    const RowSource *m_rowSource = nullptr;
    bool m_printIfEmpty = false;
    QString m_title;
    QString m_documentName;
    QDateTime m_printDateTime;
    BeforePrint m_beforePrint;
};

} // namespace tavro::report
