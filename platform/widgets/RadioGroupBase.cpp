/*
 * Keeps one radio button per caption in an exclusive button group and a grid layout, rebuilt
 * whenever the items or column count change. m_index is the single source of the chosen item:
 * showIndex copies it onto the buttons, and clicks pass through buttonClicked, which may refuse
 * them, before setItemIndex stores and announces the change.
 */
#include "platform/widgets/RadioGroupBase.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace tavro::widgets::detail {

RadioGroupBase::RadioGroupBase(QWidget *parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
    , ExitHandling(this)
{
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroupBase::buttonClicked);
}

void RadioGroupBase::setItems(const QStringList &captions)
{
    m_items = captions;
    rebuild();
    // A choice beyond the new items becomes -1 and is announced; otherwise the same index is
    // checked again on the new buttons.
    if (m_index >= m_items.size())
        setItemIndex(-1);
    else
        showIndex();
}

void RadioGroupBase::setColumns(int columns)
{
    // At least one column, so the row count in rebuild never divides by zero.
    m_columns = std::max(1, columns);
    rebuild();
    showIndex();
}

QRadioButton *RadioGroupBase::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void RadioGroupBase::setItemIndex(int index)
{
    // Any out-of-range index means none chosen.
    if (index < -1 || index >= m_items.size())
        index = -1;
    // Unchanged choices emit nothing.
    if (index == m_index)
        return;
    m_index = index;
    showIndex();
    emit itemIndexChanged(index);
}

bool RadioGroupBase::userChose(int)
{
    return true;
}

void RadioGroupBase::buttonClicked(int index)
{
    if (index == m_index)
        return;
    if (m_readOnly || !userChose(index)) {
        // The group already checked the clicked button; this puts the check back on the current
        // choice.
        showIndex();
        return;
    }
    setItemIndex(index);
}

void RadioGroupBase::showIndex()
{
    // An exclusive group cannot show "none chosen" by itself.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(m_group->id(b) == m_index);
    // Exclusive again so clicks behave as radio buttons.
    m_group->setExclusive(true);
}

namespace {

// Buttons made after the form's later controls (a designer form sets the items last, with
// its texts) would come last in the Tab order: they go back to where the group stands.
void keepInTabOrder(QWidget *group, const QList<QAbstractButton *> &buttons)
{
    // Walks back to the nearest Tab-focusable widget before the group; none found, a wrap to the
    // group itself, or one inside the group leaves the order as it is.
    QWidget *before = group->previousInFocusChain();
    while (before && before != group && (before->focusPolicy() & Qt::TabFocus) == 0)
        before = before->previousInFocusChain();
    if (!before || before == group || group->isAncestorOf(before))
        return;
    for (QAbstractButton *b : buttons) {
        // Chains each button after the previous, so the buttons follow that widget in item order.
        QWidget::setTabOrder(before, b);
        before = b;
    }
}

} // namespace

void RadioGroupBase::rebuild()
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    const int count = int(m_items.size());
    // Rows are the item count divided by columns, rounded up. Example: 5 items in 2 columns gives
    // 3 rows; items 0 to 2 fill column 0 and items 3 and 4 column 1.
    const int rows = (count + m_columns - 1) / m_columns;
    for (int i = 0; i < count; ++i) {
        auto *b = new QRadioButton(m_items.at(i), this);
        m_group->addButton(b, i);
        m_exit->watch(b);
        // With no items rows is 0 and the loop does not run; the guard only avoids dividing by it.
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    keepInTabOrder(this, m_group->buttons());
}

} // namespace tavro::widgets::detail
