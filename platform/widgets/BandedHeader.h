#pragma once

#include <QHeaderView>

namespace tavro::widgets {

class CxGridDBBandedTableView;

// The header of a banded view: a row of band captions, each over the columns of its
// band, above the column titles. A click on a band caption is no title click.
class BandedHeader : public QHeaderView
{
    Q_OBJECT

public:
    BandedHeader();

    int bandHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The view the header belongs to, once it is installed.
    CxGridDBBandedTableView *view() const;

    bool m_pressOnBand = false;
};

} // namespace tavro::widgets
