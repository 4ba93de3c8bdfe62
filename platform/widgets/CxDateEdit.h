#pragma once

#include "platform/widgets/LineEditBase.h"

#include <QDateTime>

namespace tavro::widgets {

// The grid pack's date edit, bound to nothing: a date typed as dd/mm/yyyy, or none.
class CxDateEdit : public detail::LineEditBase
{
    Q_OBJECT

public:
    explicit CxDateEdit(QWidget *parent = nullptr);

    // Invalid when the edit is empty; throws tavro::Error when it holds no date.
    QDateTime date() const;
    void setDate(const QDateTime &date);
};

} // namespace tavro::widgets
