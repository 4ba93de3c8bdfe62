#pragma once

#include <QList>
#include <QString>

#include <array>

namespace tavro::report {
class Band;
class Element;
class Report;
} // namespace tavro::report

// One column of a generated listing, as the grid it comes from shows it.
struct ListingColumn
{
    QString title;
    QString fieldName;
    int width = 0; // screen units
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Where a listing's columns go on its report page.
struct ListingPage
{
    tavro::report::Report *report = nullptr;
    tavro::report::Band *columnHeader = nullptr;
    tavro::report::Band *detail = nullptr;
    qreal headerTop = 0; // top of the titles in the column header band
    qreal detailTop = 0; // top of the values in the detail band
    // The footer's issue date and page number, which follow the wider landscape page.
    std::array<tavro::report::Element *, 4> footerRight{};
};

// Places the columns from left to right, each 10 units after the rightmost element kept
// so far: a title in the column header band and a value under it in the detail band.
// The first column that does not fit on a portrait page turns it to landscape; a column
// that does not fit even then is left out, and the next one may still fit.
void addListingColumns(const ListingPage &page, const QList<ListingColumn> &columns);
