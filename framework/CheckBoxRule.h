#pragma once

#include <functional>

class QObject;

namespace tavro::db {
class Query;
}
namespace tavro::widgets {
class DBCheckBox;
}

// Hangs a rule on a data-aware check box. The rule runs at every change of the box's
// state, whether the user clicked it or its column changed under it (the list moving to
// another row while its record form is hidden), and is told whether it may write to the
// row: only while the box's data set is being edited or inserted, so that merely browsing
// rows never changes them. Its errors reach the user through the exception guard.
void onCheckBoxChange(tavro::widgets::DBCheckBox *box,
                      QObject *context,
                      std::function<void(bool checked, bool editing)> rule);
