#pragma once

#include "framework/ListingReportPage.h"

// The standard page of the plain-grid listings: A4 portrait, the company logo and a title
// in the page header, the product line, the moment of issue and the page number in the
// page footer, and two empty bands a listing fills with its columns. Positions are in
// screen units. Nothing is printed when the data set has no rows.
class TF_Relatorio_Default : public ListingReportPage
{
    Q_OBJECT

public:
    explicit TF_Relatorio_Default(QObject *owner = nullptr);
    ~TF_Relatorio_Default() override;

    // The preview and a saved file are named after what is listed.
    int Preview(QWidget *parent = nullptr) override;

    tavro::report::ShapeElement *QRShape1 = nullptr;
    tavro::report::ShapeElement *QRShape2 = nullptr;

protected:
    void F_Relatorio_DefaultBeforePrint();
};
