/*
 * Builds the whole page in the constructor by adding four bands to the base page's report and
 * keeping a pointer to each element in a member, so a derived listing can change a text, show a
 * hidden line or put its columns in ColumnHeaderBand1 and DetailBand1. The report's before-print
 * hook runs F_Relatorio_DefaultBeforePrint, which calls CarregaLogotipo, so the image is filled at
 * print time and not at construction. Preview copies the title label into the report title before
 * handing over to the base page.
 */
#include "framework/TF_Relatorio_Default.h"

using namespace tavro::report;

namespace {
const QColor Silver(0xc0, 0xc0, 0xc0);
// One top for every text of the footer, so the labels and both system data fields sit on one line,
// 10 units down in the 34-unit band.
constexpr qreal FooterTextTop = 10;
} // namespace

TF_Relatorio_Default::TF_Relatorio_Default(QObject *owner)
    : ListingReportPage(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Default"));
    m_report.setPrintIfEmpty(false);

    // The 49-unit height fits both elements below: the image at top 2 with height 41 ends at 43,
    // and the line at 44 with height 5 ends at 49.
    QRBand2 = &m_report.addBand(BandType::PageHeader, 49);
    QRImage1 = &QRBand2->addImage(2, 2, 146, 41);
    QRImage1->setName(QStringLiteral("QRImage1"));
    QRImage1->setScaling(ImageScaling::Stretch);
    // Its right edge is at 570 + 146 = 716, two units short of the 718-unit width of both lines.
    QRLabel1 = &QRBand2->addLabel(QStringLiteral("Listagem"), 570, 20, 146, 23);
    QRLabel1->setName(QStringLiteral("QRLabel1"));
    QRLabel1->setFont(QFont(QStringLiteral("Tahoma"), 14));
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAutoSize(true);
    QRShape1 = &QRBand2->addShape(ShapeKind::HorizontalLine, 0, 44, 718, 5);
    QRShape1->setName(QStringLiteral("QRShape1"));
    // Kept hidden but public, so a listing may show it.
    QRShape1->setVisible(false);

    QRBand4 = &m_report.addBand(BandType::PageFooter, 34);
    // The top frame edge separates the footer from the body; QRShape2 lies at the same place and
    // stays hidden unless a listing shows it.
    QRBand4->setFrame(FrameEdge::Top);
    QRShape2 = &QRBand4->addShape(ShapeKind::HorizontalLine, 0, 0, 718, 5);
    QRShape2->setName(QStringLiteral("QRShape2"));
    QRShape2->setVisible(false);
    QRLabel4 = &QRBand4->addLabel(QStringLiteral("TAVRO - Sistemas Corporativos"),
                                  -2,
                                  FooterTextTop,
                                  190);
    QRLabel4->setName(QStringLiteral("QRLabel4"));
    QRLabel4->setAutoSize(true);
    // "Emissão:" ends at 435 + 55 = 490, leaving 6 units before the date at 496.
    QRLabel5 = &QRBand4->addLabel(QStringLiteral("Emissão:"), 435, FooterTextTop, 55);
    QRLabel5->setName(QStringLiteral("QRLabel5"));
    QRLabel5->setAutoSize(true);
    QRSysData1 = &QRBand4->addSystemData(SystemDataKind::DateTime, 496, FooterTextTop, 120);
    QRSysData1->setName(QStringLiteral("QRSysData1"));
    QRSysData1->setAutoSize(true);
    QRLabel6 = &QRBand4->addLabel(QStringLiteral("Página:"), 624, FooterTextTop, 48);
    QRLabel6->setName(QStringLiteral("QRLabel6"));
    QRLabel6->setAutoSize(true);
    // The page number ends at 676 + 42 = 718, the band's right edge.
    QRSysData2 = &QRBand4->addSystemData(SystemDataKind::PageNumber, 676, FooterTextTop, 42);
    QRSysData2->setName(QStringLiteral("QRSysData2"));

    ColumnHeaderBand1 = &m_report.addBand(BandType::ColumnHeader, 18);
    ColumnHeaderBand1->setBackground(Silver);
    DetailBand1 = &m_report.addBand(BandType::Detail, 14);
    DetailBand1->setBackground(Qt::white);
    DetailBand1->setFont(QFont(QStringLiteral("Arial"), 9));

    // The hook runs before each printing, so CarregaLogotipo is called then.
    m_report.setBeforePrint([this](Report &) { F_Relatorio_DefaultBeforePrint(); });
}

TF_Relatorio_Default::~TF_Relatorio_Default() = default;

int TF_Relatorio_Default::Preview(QWidget *parent)
{
    // Read at each call, so a title a listing sets in QRLabel1 after construction still reaches
    // the preview.
    m_report.setTitle(QRLabel1->text());
    return ListingReportPage::Preview(parent);
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint()
{
    CarregaLogotipo();
}
