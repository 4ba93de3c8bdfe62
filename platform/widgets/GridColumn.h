#pragma once

#include <QString>

#include <optional>

namespace tavro::widgets {

enum class SummaryKind { None, Count, Sum, Min, Max, Average };

// A column of a grid or of a grid pack view, bound to a field of the data set. The
// listing generator reads these as the user sees them.
struct GridColumn
{
    QString name; // the component name ("cxGrid1DBTableView1DATA")
    QString fieldName;
    QString title; // the caption in the title row
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    // The cells' alignment; unset: as the field's type says (numbers right).
    std::optional<Qt::Alignment> alignment;
    int width = 64; // screen units, 96 per inch
    bool visible = true;
    bool readOnly = false;
    int band = -1; // banded views: the index of the band that holds it
    SummaryKind footerKind = SummaryKind::None;
    QString footerFormat; // a display format with its literal text ("Total:,0")
    // A check box column stores checkedValue or uncheckedValue.
    bool checkBox = false;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
};

// A band of a banded view: a caption over the columns it holds.
struct GridBand
{
    QString caption;
    Qt::Alignment headerAlignment = Qt::AlignHCenter;
    bool visible = true;
};

} // namespace tavro::widgets
