/*
 * Places a listing's columns side by side: a bold title in the column header band and, under it, a
 * data field with the same left and width in the detail band. A column too wide for a portrait
 * page turns the page to landscape; a column still too wide is then removed from both bands.
 */
#include "framework/ListingColumns.h"

#include "platform/report/Report.h"

namespace {
constexpr qreal ColumnGap = 10;
// How far the footer's right-hand texts move when the page turns to landscape.
constexpr qreal LandscapeShift = 328;

qreal nextLeft(const tavro::report::Band &band)
{
    // An empty band's rightmost edge is its left edge.
    return (band.elements().empty() ? 0 : band.contentRight()) + ColumnGap;
}
} // namespace

void addListingColumns(const ListingPage &page, const QList<ListingColumn> &columns)
{
    using namespace tavro::report;
    Report &report = *page.report;
    Band &header = *page.columnHeader;
    Band &detail = *page.detail;

    QFont titleFont = header.font().value_or(report.font());
    titleFont.setBold(true);

    for (const ListingColumn &column : columns) {
        // With the gap of 10, an empty header puts the first title at 10, and a kept title ending
        // at 150 puts the next one at 160.
        Label &title = header.addLabel(column.title, nextLeft(header), page.headerTop, column.width);
        title.setFont(titleFont);
        title.setAlignment(column.titleAlignment);

        DataField &value = detail.addDataField(column.fieldName,
                                               title.left(),
                                               page.detailTop,
                                               title.width());
        value.setAlignment(column.alignment);

        if (value.right() > detail.width() && report.orientation() == QPageLayout::Portrait) {
            report.setOrientation(QPageLayout::Landscape);
            for (Element *element : page.footerRight) {
                if (element)
                    element->moveBy(LandscapeShift);
            }
        }
        // This is checked again after the turn to landscape; removing the pair lets the next
        // column start where this one did.
        if (value.right() > detail.width()) {
            header.remove(&title);
            detail.remove(&value);
        }
    }
}
