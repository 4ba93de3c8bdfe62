#pragma once

#include "platform/report/Page.h"
#include "platform/report/ReportExport.h"

#include <functional>

class QPainter;

namespace tavro::report {

// Paints laid-out pages. It decides nothing about where things go: it maps points to the
// device's pixels and draws. Fonts keep their point sizes, which the device resolves.
class TAVRO_REPORT_EXPORT PagePainter
{
public:
    // The painter's origin must be the paper's top-left corner.
    static void paint(QPainter &painter, const Page &page);
    // One page of the device per page of the document; the painter is already active.
    static void paint(QPainter &painter,
                      const Document &document,
                      const std::function<bool()> &newPage);
};

} // namespace tavro::report
