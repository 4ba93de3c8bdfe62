/*
 * Table view with a banded header; setBands stores the bands and repaints the header's viewport so
 * the header is drawn again.
 */
#include "platform/widgets/CxGridDBBandedTableView.h"

#include "platform/widgets/BandedHeader.h"

namespace tavro::widgets {

CxGridDBBandedTableView::CxGridDBBandedTableView(QWidget *parent)
    : CxGridDBTableView(parent, new BandedHeader)
{}

void CxGridDBBandedTableView::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    horizontalHeader()->viewport()->update();
}

} // namespace tavro::widgets
