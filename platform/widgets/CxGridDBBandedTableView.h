#pragma once

#include "platform/widgets/CxGridDBTableView.h"

namespace tavro::widgets {

// The grid pack's banded table view: a table view whose columns sit in bands, each
// band captioned over its columns (GridColumn::band gives a column's band).
class CxGridDBBandedTableView : public CxGridDBTableView
{
    Q_OBJECT

public:
    explicit CxGridDBBandedTableView(QWidget *parent = nullptr);

    const QList<GridBand> &bands() const { return m_bands; }
    void setBands(const QList<GridBand> &bands);

private:
    QList<GridBand> m_bands;
};

} // namespace tavro::widgets
