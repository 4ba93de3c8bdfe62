/*
 * Converts report units to points and back through one factor per unit: 72/25.4 ≈ 2.835 points per
 * millimetre, and 72/96 = 0.75 points per screen unit.
 */
#include "platform/report/Units.h"

namespace tavro::report {

namespace {
constexpr qreal PointsPerInch = 72.0;
constexpr qreal MillimetresPerInch = 25.4;
constexpr qreal ScreenUnitsPerInch = 96.0;

qreal pointsPerUnit(Unit unit)
{
    // Any unit other than Millimetres takes the screen factor, so 96 screen units give 72 points.
    return unit == Unit::Millimetres ? PointsPerInch / MillimetresPerInch
                                     : PointsPerInch / ScreenUnitsPerInch;
}
} // namespace

qreal toPoints(qreal value, Unit unit)
{
    return value * pointsPerUnit(unit);
}

qreal fromPoints(qreal points, Unit unit)
{
    return points / pointsPerUnit(unit);
}

qreal millimetresToPoints(qreal mm)
{
    return toPoints(mm, Unit::Millimetres);
}

} // namespace tavro::report
