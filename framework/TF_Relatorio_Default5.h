#pragma once

#include "framework/ListingReportPage.h"

// The standard page of the listings of the grid pack's views: A4 portrait, the company
// logo and a title in the page header, the product line, the moment of issue and the
// page number in the page footer, and two empty bands a listing fills with its columns.
// Positions are in screen units. An empty data set still prints the page.
class TF_Relatorio_Default5 : public ListingReportPage
{
    Q_OBJECT

public:
    explicit TF_Relatorio_Default5(QObject *owner = nullptr);
    ~TF_Relatorio_Default5() override;

    tavro::report::ShapeElement *QRShape2 = nullptr;
    tavro::report::ShapeElement *ShapeRodape = nullptr;

protected:
    void QuickRepBeforePrint();
    void QRBand2BeforePrint();
};
