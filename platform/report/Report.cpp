/*
 * Holds a report definition: page geometry in millimetres and points, a default font, at most one
 * band per type kept in a map ordered by type, and the row source and print hooks. Sizes are given
 * back to callers in the report's own unit. layout runs the before-print handler, then builds a
 * fresh ReportLayout over the report.
 */
#include "platform/report/Report.h"

#include "platform/report/ReportLayout.h"

namespace tavro::report {

Report::Report(Unit unit)
    : m_unit(unit)
    , m_pageSize(QPageSize::A4)
    , m_margins(10, 10, 10, 10)
    , m_font(QStringLiteral("Arial"), 10)
{}

Report::~Report() = default;

QSizeF Report::paperSize() const
{
    // The size is read in millimetres whatever unit the QPageSize holds. A4 (210 × 297 mm) gives
    // about 595 × 842 points, with width and height swapped for landscape.
    const QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    const QSizeF points(millimetresToPoints(mm.width()), millimetresToPoints(mm.height()));
    return m_orientation == QPageLayout::Landscape ? points.transposed() : points;
}

qreal Report::bandWidth() const
{
    // Margins are in millimetres and are converted before they are subtracted. A4 portrait with 10
    // mm margins leaves about 190 mm in a millimetre report.
    const qreal points = paperSize().width()
                         - millimetresToPoints(m_margins.left() + m_margins.right());
    return fromPoints(points, m_unit);
}

qreal Report::printableHeight() const
{
    const qreal points = paperSize().height()
                         - millimetresToPoints(m_margins.top() + m_margins.bottom());
    return fromPoints(points, m_unit);
}

Band &Report::addBand(BandType type, qreal height)
{
    // operator[] creates an empty slot for a new type. An existing band keeps its object and its
    // elements, so references to it stay valid.
    auto &slot = m_bands[type];
    if (slot)
        slot->setHeight(height);
    else
        slot = std::make_unique<Band>(*this, type, height);
    return *slot;
}

Band *Report::band(BandType type) const
{
    const auto found = m_bands.find(type);
    return found == m_bands.end() ? nullptr : found->second.get();
}

void Report::removeBand(BandType type)
{
    // The band and its elements are destroyed. Band pointers or references obtained earlier no
    // longer refer to a live band.
    m_bands.erase(type);
}

Element *Report::findElement(const QString &name) const
{
    // The map iterates in BandType order, so "first" means first in the band with the lowest type.
    for (const auto &[type, band] : m_bands) {
        if (Element *element = band->element(name))
            return element;
    }
    return nullptr;
}

Document Report::layout()
{
    // The handler receives the report mutably and can change it before this layout reads it.
    if (m_beforePrint)
        m_beforePrint(*this);
    return ReportLayout(*this).run();
}

} // namespace tavro::report
