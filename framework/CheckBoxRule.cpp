#include "framework/CheckBoxRule.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/DBCheckBox.h"

// Connects the box's toggled signal to the rule through the exception guard, with context bounding
// the connection's lifetime. The editing flag is looked up again at each toggle, and it is false
// when the box has no data source or its data source has no data set.
void onCheckBoxChange(tavro::widgets::DBCheckBox *box,
                      QObject *context,
                      std::function<void(bool checked, bool editing)> rule)
{
    QObject::connect(box,
                     &QCheckBox::toggled,
                     context,
                     tavro::ui::guarded([box, rule = std::move(rule)](bool checked) {
                         const tavro::db::DataSource *source = box->dataSource();
                         const tavro::db::Query *row = source ? source->dataSet() : nullptr;
                         rule(checked, row && row->isEditing());
                     }));
}
