/*
 * Stacks one table view over its footer in a vertical layout with no margins or spacing; the
 * footer's visibility follows the view's signal.
 */
#include "platform/widgets/CxGrid.h"

#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/GridFooter.h"

#include <QVBoxLayout>

namespace tavro::widgets {

CxGrid::CxGrid(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void CxGrid::setView(CxGridDBTableView *view)
{
    // The old view and its footer leave the layout but are not deleted here.
    if (m_view) {
        disconnect(m_view, nullptr, this, nullptr);
        layout()->removeWidget(m_view);
        layout()->removeWidget(m_view->footer());
    }
    m_view = view;
    if (!view)
        return;
    layout()->addWidget(view);
    layout()->addWidget(view->footer());
    // Brings the footer in line with the view's current setting, because the signal fires only
    // when the setting changes.
    view->footer()->setVisible(view->isFooterVisible());
    connect(view, &CxGridDBTableView::footerVisibilityChanged, view->footer(), &QWidget::setVisible);
}

} // namespace tavro::widgets
