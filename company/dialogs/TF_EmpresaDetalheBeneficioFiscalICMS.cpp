/*
 * Edits one ICMS fiscal benefit row of a detail grid. The constructor binds the CST code, its
 * description, the benefit code and the operation group to the given data source, and attaches a
 * code lookup to the CST edit. Leaving the CST edit fills DESCRICAO from the tax situation table.
 * A click on an operation item writes its caption into OPERACAO_DESCRICAO. Both act only while
 * MainTable is editing. verificaCST is the check that a CST is present, and it refuses the row
 * otherwise.
 */
#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscalICMS.h"

#include "ui_TF_EmpresaDetalheBeneficioFiscalICMS.h"

#include "lookup/CodeFieldLookup.h"
#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Refusal.h"

#include <QLayout>
#include <QRadioButton>
#include <QStyle>

TF_EmpresaDetalheBeneficioFiscalICMS::TF_EmpresaDetalheBeneficioFiscalICMS(
    QWidget *owner, tavro::db::DataSource *source)
    : TF_DetailGrid2(owner)
    , m_form(std::make_unique<Ui::TF_EmpresaDetalheBeneficioFiscalICMS>())
{
    setObjectName(QStringLiteral("F_EmpresaDetalheBeneficioFiscalICMS"));
    setWindowTitle(QStringLiteral("Detalhe Benefício Fiscal ICMS"));
    auto *panel = new QWidget;
    m_form->setupUi(panel);
    clientArea()->layout()->addWidget(panel);
    m_form->b_CST->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_form->edtCSTICMS->setDataSource(source);
    m_form->edtDescricaoCSTICMS->setDataSource(source);
    m_form->edtCodigoBeneficio->setDataSource(source);
    m_form->RG_Operacao->setDataSource(source);

    // The lookup lists the tax situations sorted by description, and its description part is left
    // empty: edtCSTICMSExit, set as the exit steps, writes DESCRICAO itself.
    auto *cst
        = new CodeFieldLookup(m_form->edtCSTICMS,
                              m_form->b_CST,
                              CodeLookup{[] {
                                             return QStringLiteral(
                                                 "SELECT /*PRG #1757*/ Descricao \"Descrição\","
                                                 " Codigo_situacao_tributaria \"Código\"   FROM"
                                                 " TAVRO_FIS.Situacao_Tributaria  ORDER BY"
                                                 " Descricao ");
                                         },
                                         2,
                                         1},
                              CodeDescription{});
    cst->setExitSteps([this] { edtCSTICMSExit(); });
    // The click of an item comes before the group takes it: the handler is told the item.
    for (int i = 0; i < m_form->RG_Operacao->items().size(); ++i) {
        // Each button captures its own index, so the handler gets the position of the clicked item
        // in items().
        connect(m_form->RG_Operacao->button(i),
                &QAbstractButton::clicked,
                this,
                tavro::ui::guarded([this, i] { RG_OperacaoClick(i); }));
    }
    // The outer size of 551 x 284 less the frame of the window.
    resize(543, 250);
}

TF_EmpresaDetalheBeneficioFiscalICMS::~TF_EmpresaDetalheBeneficioFiscalICMS() = default;

void TF_EmpresaDetalheBeneficioFiscalICMS::FormShow()
{
    // Set before the base FormShow runs, so the first field is already in place by then.
    FirstTabField = m_form->edtCSTICMS;
    TF_DetailGrid2::FormShow();
    // A row that is only being viewed keeps its operation: a click would start editing it.
    m_form->RG_Operacao->setReadOnly(!(MainTable && MainTable->isEditing()));
}

void TF_EmpresaDetalheBeneficioFiscalICMS::edtCSTICMSExit()
{
    if (!(MainTable && MainTable->isEditing()))
        return;
    // The code is read from the row's CODIGO_SITUACAO_TRIBUTARIA field, while only the edit's text
    // decides whether it is empty; an emptied edit clears the description instead of looking up a
    // blank code.
    tavro::db::Field &description = MainTable->fieldByName(QStringLiteral("DESCRICAO"));
    if (m_form->edtCSTICMS->text().isEmpty()) {
        description.clear();
        return;
    }
    const QString code = MainTable->fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"))
                             .asString();
    description.setAsString(GetValorCampo(QStringLiteral("Tavro_fis.Situacao_tributaria"),
                                          QStringLiteral("descricao"),
                                          QStringLiteral("codigo_situacao_tributaria"),
                                          QString(),
                                          code)
                                .toString());
}

void TF_EmpresaDetalheBeneficioFiscalICMS::RG_OperacaoClick(int index)
{
    if (!(MainTable && MainTable->isEditing()))
        return;
    // The caption of the clicked item, not its index, is stored: index 1 writes items().at(1).
    MainTable->fieldByName(QStringLiteral("OPERACAO_DESCRICAO"))
        .setAsString(m_form->RG_Operacao->items().at(index));
}

void TF_EmpresaDetalheBeneficioFiscalICMS::verificaCST()
{
    const tavro::db::DataSource *source = m_form->edtCSTICMS->dataSource();
    const tavro::db::Query *row = source ? source->dataSet() : nullptr;
    // Returns without a message when there is no open row or when the code holds anything but
    // blanks; a code of "  " trims to empty and is refused.
    if (!row || !row->isActive()
        || !row->fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"))
                .asString()
                .trimmed()
                .isEmpty())
        return;
    tavro::ui::refuse(QStringLiteral("Informe o CST ICMS!"),
                      tavro::ui::MessageIcon::Warning,
                      nullptr,
                      m_form->edtCSTICMS);
}
