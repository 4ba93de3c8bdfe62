#pragma once

#include <QWidget>

namespace tavro::widgets {

class CxGridDBTableView;

// The footer row of a grid pack view: each column's summary under its column, in the
// column's cell alignment, following widths and horizontal scrolling.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit GridFooter(CxGridDBTableView *view);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CxGridDBTableView *m_view;
};

} // namespace tavro::widgets
