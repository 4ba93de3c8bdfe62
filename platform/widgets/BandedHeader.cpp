/*
 * Extends a horizontal header with a band row on top. sizeHint adds bandHeight, paintSection draws
 * each column title below that row, and paintEvent then paints one caption for each visible band
 * across its columns. Bands and the links from columns to bands come from the parent
 * CxGridDBBandedTableView, found through view; without it only the column titles are drawn. Mouse
 * presses in the band row are swallowed together with their release.
 */
#include "platform/widgets/BandedHeader.h"

#include "platform/widgets/CxGridDBBandedTableView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <climits>

namespace tavro::widgets {

BandedHeader::BandedHeader()
    : QHeaderView(Qt::Horizontal)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

int BandedHeader::bandHeight() const
{
    return fontMetrics().height() + 8;
}

QSize BandedHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + bandHeight());
    return size;
}

void BandedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Moving each title down by bandHeight leaves the top row free for paintEvent.
    QHeaderView::paintSection(painter, rect.adjusted(0, bandHeight(), 0, 0), logicalIndex);
}

CxGridDBBandedTableView *BandedHeader::view() const
{
    return qobject_cast<CxGridDBBandedTableView *>(parentWidget());
}

void BandedHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    const CxGridDBBandedTableView *grid = view();
    if (!grid)
        return;
    QPainter painter(viewport());
    const QList<GridBand> &bands = grid->bands();
    for (int b = 0; b < bands.size(); ++b) {
        if (!bands.at(b).visible)
            continue;
        int left = INT_MAX;
        int right = INT_MIN;
        // Column c is taken as header section c. Example: if band 0 holds sections spanning 0..80
        // and 80..200, its caption runs from 0 to 200.
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->column(c).band != b || isSectionHidden(c))
                continue;
            left = std::min(left, sectionViewportPosition(c));
            right = std::max(right, sectionViewportPosition(c) + sectionSize(c));
        }
        // A band with no visible column keeps left at INT_MAX and right at INT_MIN, and is
        // skipped.
        if (left >= right)
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, 0, right - left, bandHeight());
        option.section = b;
        option.text = bands.at(b).caption;
        option.textAlignment = bands.at(b).headerAlignment | Qt::AlignVCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

void BandedHeader::mousePressEvent(QMouseEvent *event)
{
    // Swallowed so the band row never starts a sort, a selection or a resize; the flag lets the
    // matching release be swallowed too.
    m_pressOnBand = event->position().y() < bandHeight();
    if (m_pressOnBand) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void BandedHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressOnBand) {
        m_pressOnBand = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace tavro::widgets
