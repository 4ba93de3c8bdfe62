/*
 * Table view that adds a footer and proportional column fitting to the data grid. Footer text
 * comes from the grid model. The footer widget is created hidden here and placed by a CxGrid. When
 * auto width is on, columns are refitted after every column change and every resize.
 */
#include "platform/widgets/CxGridDBTableView.h"

#include "platform/widgets/GridFooter.h"
#include "platform/widgets/GridModel.h"

#include <QHeaderView>
#include <QScrollBar>

namespace tavro::widgets {

CxGridDBTableView::CxGridDBTableView(QWidget *parent)
    : CxGridDBTableView(parent, nullptr)
{}

CxGridDBTableView::CxGridDBTableView(QWidget *parent, QHeaderView *header)
    : DataGrid(parent, header)
    , m_footer(new GridFooter(this))
{
    // Stays hidden until a CxGrid applies the view's setting, which starts off.
    m_footer->hide();
}

CxGridDBTableView::~CxGridDBTableView()
{
    // The QPointer is null if the footer was already deleted elsewhere, and deleting null does
    // nothing.
    delete m_footer.data();
}

GridFooter *CxGridDBTableView::footer() const
{
    return m_footer;
}

void CxGridDBTableView::setFooterVisible(bool visible)
{
    if (visible == m_footerVisible)
        return;
    m_footerVisible = visible;
    emit footerVisibilityChanged(visible);
}

QString CxGridDBTableView::footerText(int column) const
{
    return gridModel()->footerText(column);
}

void CxGridDBTableView::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    // With the columns fitted to the viewport, a horizontal scroll bar is never needed.
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    applyColumns();
}

void CxGridDBTableView::setHeaderAlignment(Qt::Alignment alignment)
{
    QList<GridColumn> all = columns();
    for (GridColumn &c : all)
        c.titleAlignment = alignment;
    setColumns(all);
}

void CxGridDBTableView::applyColumns()
{
    DataGrid::applyColumns();
    if (m_autoWidth)
        fitColumns();
    m_footer->update();
}

void CxGridDBTableView::resizeEvent(QResizeEvent *event)
{
    DataGrid::resizeEvent(event);
    if (m_autoWidth)
        fitColumns();
}

void CxGridDBTableView::fitColumns()
{
    const QList<GridColumn> &all = columns();
    int designed = 0;
    int lastVisible = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).visible) {
            // Widths under 1 count as 1, so each visible column gets a share.
            designed += std::max(1, all.at(i).width);
            lastVisible = i;
        }
    }
    const int available = viewport()->width();
    if (designed <= 0 || available <= 0)
        return;
    int used = 0;
    for (int i = 0; i < all.size(); ++i) {
        if (!all.at(i).visible)
            continue;
        // The last visible column takes what rounding left over.
        const int width = i == lastVisible ? available - used
                                           : std::max(1, all.at(i).width) * available / designed;
        horizontalHeader()->resizeSection(i, std::max(1, width));
        used += width;
    }
}

} // namespace tavro::widgets
