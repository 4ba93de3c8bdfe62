#pragma once

#include "platform/widgets/DataGrid.h"

namespace tavro::widgets {

class GridFooter;

// The grid pack's table view over a data source: columns with header alignment, an
// optional footer with a summary per column (a row count "Total:,0"), columns fitted
// to the width of the view, cell or whole-row selection. There is no grouping panel.
// The footer sits under the view inside its CxGrid.
class CxGridDBTableView : public DataGrid
{
    Q_OBJECT

public:
    explicit CxGridDBTableView(QWidget *parent = nullptr);
    ~CxGridDBTableView() override;

    bool isFooterVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    // The footer text under a column ("Total:12"); empty without a summary.
    QString footerText(int column) const;
    GridFooter *footer() const;

    // Columns share the view's width in proportion to their widths; the widths kept in
    // the columns stay as designed (a listing prints those).
    bool columnAutoWidth() const { return m_autoWidth; }
    void setColumnAutoWidth(bool on);

    // All column headers at once.
    void setHeaderAlignment(Qt::Alignment alignment);

signals:
    void footerVisibilityChanged(bool visible);

protected:
    CxGridDBTableView(QWidget *parent, QHeaderView *header);

    void applyColumns() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();

    QPointer<GridFooter> m_footer; // laid out by the CxGrid, owned here
    bool m_footerVisible = false;
    bool m_autoWidth = false;
};

} // namespace tavro::widgets
