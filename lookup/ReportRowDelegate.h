#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

// Draws the report lookup's rows: the selected row white on dark blue, the others in black,
// or in red when the row is inactive.
class ReportRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Tells whether a row (of the view's model) is to be drawn as inactive.
    using InactiveRow = std::function<bool(int row)>;

    ReportRowDelegate(InactiveRow inactive, QObject *parent);

    static QColor selectedBackground() { return QColor(10, 36, 106); }
    QColor textColor(int row, bool selected) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    InactiveRow m_inactive;
};
