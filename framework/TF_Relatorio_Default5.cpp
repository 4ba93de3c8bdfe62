/*
 * Builds the page in the constructor by adding four bands to the base page's report and keeping
 * each element in a member a derived listing can reach. It differs from the plain-grid page in a
 * taller header, a fixed report title set once to "Visualização", a page number aligned right to
 * the band, and no Preview override, so the title label is not copied into the report title. The
 * single report hook runs QuickRepBeforePrint and then QRBand2BeforePrint, and each calls
 * CarregaLogotipo.
 */
#include "framework/TF_Relatorio_Default5.h"

using namespace tavro::report;

namespace {
const QColor Silver(0xc0, 0xc0, 0xc0);
// One top for every footer text, 9 units down in the 33-unit band.
constexpr qreal FooterTextTop = 9;
} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *owner)
    : ListingReportPage(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    m_report.setPrintIfEmpty(true);
    m_report.setTitle(QStringLiteral("Visualização"));

    // The height of 66 fits all three elements: the image at top 2 with height 61 ends at 63, the
    // title at 40 with height 22 ends at 62, and the line at 61 with height 5 ends at 66.
    QRBand2 = &m_report.addBand(BandType::PageHeader, 66);
    QRImage1 = &QRBand2->addImage(4, 2, 145, 61);
    QRImage1->setName(QStringLiteral("QRImage1"));
    QRImage1->setScaling(ImageScaling::Stretch);
    QRLabel1 = &QRBand2->addLabel(QStringLiteral("Listagem"), 570, 40, 146, 22);
    QRLabel1->setName(QStringLiteral("QRLabel1"));
    QRLabel1->setFont(QFont(QStringLiteral("Arial"), 14));
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAutoSize(true);
    QRShape2 = &QRBand2->addShape(ShapeKind::HorizontalLine, 0, 61, 718, 5);
    QRShape2->setName(QStringLiteral("QRShape2"));
    QRShape2->setVisible(false);

    QRBand4 = &m_report.addBand(BandType::PageFooter, 33);
    QRBand4->setFrame(FrameEdge::Top);
    // The top frame edge already separates the footer; this line at the same place stays hidden
    // unless a listing shows it.
    ShapeRodape = &QRBand4->addShape(ShapeKind::HorizontalLine, 0, 0, 718, 5);
    ShapeRodape->setName(QStringLiteral("ShapeRodape"));
    ShapeRodape->setVisible(false);
    QRLabel4 = &QRBand4->addLabel(QStringLiteral(" TAVRO - Sistemas Corporativos"),
                                  0,
                                  FooterTextTop,
                                  194);
    QRLabel4->setName(QStringLiteral("QRLabel4"));
    QRLabel4->setAutoSize(true);
    // "Emissão:" ends at 393 + 55 = 448, and the date starts at 451 with a width of 120.
    QRLabel5 = &QRBand4->addLabel(QStringLiteral("Emissão:"), 393, FooterTextTop, 55);
    QRLabel5->setName(QStringLiteral("QRLabel5"));
    QRLabel5->setAutoSize(true);
    QRSysData1 = &QRBand4->addSystemData(SystemDataKind::DateTime, 451, FooterTextTop, 120);
    QRSysData1->setName(QStringLiteral("QRSysData1"));
    QRSysData1->setAutoSize(true);
    QRLabel6 = &QRBand4->addLabel(QStringLiteral("Página:"), 624, FooterTextTop, 48);
    QRLabel6->setName(QStringLiteral("QRLabel6"));
    QRLabel6->setAutoSize(true);
    // It ends at 680 + 38 = 718, the band's right edge, and its right alignment keeps the number
    // flush with that edge whatever its digit count.
    QRSysData2 = &QRBand4->addSystemData(SystemDataKind::PageNumber, 680, FooterTextTop, 38);
    QRSysData2->setName(QStringLiteral("QRSysData2"));
    QRSysData2->setAlignment(Qt::AlignRight);
    QRSysData2->setAlignToBand(true);
    QRSysData2->setAutoSize(true);

    ColumnHeaderBand1 = &m_report.addBand(BandType::ColumnHeader, 20);
    ColumnHeaderBand1->setBackground(Silver);
    DetailBand1 = &m_report.addBand(BandType::Detail, 17);
    DetailBand1->setBackground(Qt::white);

    // No separate hook is installed on QRBand2, so its handler is run from here, after the
    // report's own handler, and CarregaLogotipo is called twice for each printing.
    m_report.setBeforePrint([this](Report &) {
        QuickRepBeforePrint();
        QRBand2BeforePrint();
    });
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    CarregaLogotipo();
}

// The page header asks too, in case the report's own event did not load the logo.
void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    CarregaLogotipo();
}
