#pragma once

#include <QPointer>
#include <QWidget>

namespace tavro::widgets {

class CxGridDBTableView;

// The grid pack's grid control: the container that shows one view and, under it, the
// view's footer when the view asks for one.
class CxGrid : public QWidget
{
    Q_OBJECT

public:
    explicit CxGrid(QWidget *parent = nullptr);

    CxGridDBTableView *view() const { return m_view; }
    // Takes the view (and its footer) into the grid.
    void setView(CxGridDBTableView *view);

private:
    QPointer<CxGridDBTableView> m_view;
};

} // namespace tavro::widgets
