/*
 * Colours the text of grid rows: white on a selected row, red on a row the inactive callback
 * reports, black otherwise, with the selection background taken from selectedBackground.
 */
#include "lookup/ReportRowDelegate.h"

ReportRowDelegate::ReportRowDelegate(InactiveRow inactive, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_inactive(std::move(inactive))
{}

QColor ReportRowDelegate::textColor(int row, bool selected) const
{
    if (selected)
        return Qt::white;
    // With no inactive callback every unselected row is black.
    return m_inactive && m_inactive(row) ? QColor(Qt::red) : QColor(Qt::black);
}

void ReportRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state & QStyle::State_Selected;
    option->palette.setColor(QPalette::Highlight, selectedBackground());
    option->palette.setColor(QPalette::HighlightedText, textColor(index.row(), true));
    // HighlightedText is always the selected white, while Text follows the row's real selection
    // state.
    option->palette.setColor(QPalette::Text, textColor(index.row(), selected));
}
