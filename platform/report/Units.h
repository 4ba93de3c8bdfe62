#pragma once

#include "platform/report/ReportExport.h"

#include <QtGlobal>

namespace tavro::report {

// The unit in which a report gives band heights and element geometry.
// Margins are always millimetres; line weights are always points.
enum class Unit {
    Millimetres,
    ScreenUnits, // screen pixels at 96 per inch
};

// Laid-out pages are in points (1/72 inch), origin at the paper's top-left corner.
TAVRO_REPORT_EXPORT qreal toPoints(qreal value, Unit unit);
TAVRO_REPORT_EXPORT qreal fromPoints(qreal points, Unit unit);
TAVRO_REPORT_EXPORT qreal millimetresToPoints(qreal mm);

} // namespace tavro::report
