/*
 * Paints a grid's footer row: for each shown column with non-empty footer text, the text is drawn
 * in a cell lined up under that column's header section. The constructor hooks the model and
 * header signals so the row repaints whenever values, widths, column order or horizontal scrolling
 * change; painting reads the current section geometry each time rather than keeping any of its
 * own.
 */
#include "platform/widgets/GridFooter.h"

#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/GridModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace tavro::widgets {

GridFooter::GridFooter(CxGridDBTableView *view)
    : QWidget(nullptr)
    , m_view(view)
{
    // Only the height is fixed; the width follows whatever layout holds the footer.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Each change only schedules a repaint, since paintEvent recomputes every position from the
    // header.
    auto repaint = [this] { update(); };
    GridModel *model = view->gridModel();
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize GridFooter::sizeHint() const
{
    // One line of text plus 8 px of padding; the width of 0 is left to the layout.
    return {0, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(palette().color(QPalette::ButtonText));
    // sectionViewportPosition already accounts for horizontal scrolling and moved sections, so
    // adding it to the offset gives the column's x in the footer.
    const QHeaderView *header = m_view->horizontalHeader();
    // The rows area starts after the view's frame.
    const int offset = m_view->viewport()->mapTo(m_view, QPoint(0, 0)).x()
                       + m_view->mapTo(window(), QPoint(0, 0)).x()
                       - mapTo(window(), QPoint(0, 0)).x();
    // Columns are visited by logical index; their on-screen order comes from the header positions.
    for (int column = 0; column < m_view->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = m_view->footerText(column);
        if (text.isEmpty())
            continue;
        const QRect cell(offset + header->sectionViewportPosition(column),
                         0,
                         header->sectionSize(column),
                         height());
        // A 4 px inset on each side keeps text off the column borders; vertical centring is always
        // added to the column's own horizontal alignment.
        painter.drawText(cell.adjusted(4, 0, -4, 0),
                         int(m_view->cellAlignment(column) | Qt::AlignVCenter),
                         text);
    }
}

} // namespace tavro::widgets
