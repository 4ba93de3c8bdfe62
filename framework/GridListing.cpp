/*
 * ImprimeListagem picks the first grid given and passes it to previewListing. The template
 * parameter chooses the listing form: TF_Listagem for the plain grid, TF_Listagem5 for either
 * table view. previewListing checks that there are rows, builds the listing from the grid, titles
 * it and previews it.
 */
#include "framework/GridListing.h"

#include "framework/TF_Listagem.h"
#include "framework/TF_Listagem5.h"

#include "platform/db/Query.h"
#include "platform/report/Element.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/CxGridDBBandedTableView.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/DBGrid.h"

#include <memory>

namespace {
template<typename Listing, typename Grid>
void previewListing(Grid *grid, const QString &caption, QWidget *parent)
{
    // A press that shows nothing would look like a button that does not work.
    tavro::db::Query *rows = grid->dataSet();
    // A missing data set, a closed one and an empty one all count as having no rows.
    if (!rows || !rows->isActive() || rows->isEmpty()) {
        tavro::ui::MessageService::information(QStringLiteral("Não há registros para imprimir."));
        return;
    }
    // The listing lives for this one press of the button.
    const auto listing = std::make_unique<Listing>();
    // The listing is built from the grid before its title is set and its preview shown; unique_ptr
    // destroys it when this function returns or throws.
    listing->CriaRelatorio(grid);
    listing->QRLabel1->setText(QStringLiteral("Listagem ") + caption);
    listing->Preview(parent);
}
} // namespace

bool ImprimeListagem(tavro::widgets::DBGrid *Grid,
                     tavro::widgets::CxGridDBTableView *cxGridTV,
                     tavro::widgets::CxGridDBBandedTableView *cxGridBandTV,
                     const QString &caption,
                     QWidget *parent)
{
    if (Grid)
        previewListing<TF_Listagem>(Grid, caption, parent);
    else if (cxGridTV)
        previewListing<TF_Listagem5>(cxGridTV, caption, parent);
    else if (cxGridBandTV)
        previewListing<TF_Listagem5>(cxGridBandTV, caption, parent);
    else
        return false;
    return true;
}
