#pragma once

#include "platform/widgets/DataBound.h"

#include <QWidget>

namespace tavro::widgets {

// Binds every data-aware control inside root, however deep, to source. Controls of a dialog
// that root owns belong to that dialog's window and keep their own source.
inline void bindDataControls(QWidget *root, db::DataSource *source)
{
    const auto controls = root->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->window() != root->window())
            continue;
        if (auto *bound = dynamic_cast<DataBound *>(control))
            bound->setDataSource(source);
    }
}

} // namespace tavro::widgets
