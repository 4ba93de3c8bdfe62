#include "framework/CheckBoxRule.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/DBCheckBox.h"

bool isEditing(const tavro::db::Query *dataSet)
{
    return dataSet
           && (dataSet->state() == tavro::db::DataSetState::Edit
               || dataSet->state() == tavro::db::DataSetState::Insert);
}

void onCheckBoxChange(tavro::widgets::DBCheckBox *box, QObject *context,
                      std::function<void(bool checked, bool editing)> rule)
{
    QObject::connect(box, &QCheckBox::toggled, context,
                     tavro::ui::guarded([box, rule = std::move(rule)](bool checked) {
                         const tavro::db::DataSource *source = box->dataSource();
                         rule(checked, isEditing(source ? source->dataSet() : nullptr));
                     }));
}
