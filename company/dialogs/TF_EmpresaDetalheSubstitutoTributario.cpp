/*
 * Edits one tax substitute row of a detail grid, with all controls bound to the given data source.
 * DBEdit1 holds the state code, with a lookup on Tavro_Mat.Estado whose name goes to DESCRICAO_UF.
 * DBEdit2 holds the Inscrição Estadual. Leaving DBEdit2 runs verificaInscricaoEstadual, which
 * checks the number against the row's state only when the configuration asks for it.
 */
#include "company/dialogs/TF_EmpresaDetalheSubstitutoTributario.h"

#include "ui_TF_EmpresaDetalheSubstitutoTributario.h"

#include "lookup/CodeFieldLookup.h"
#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Refusal.h"

#include <QLayout>
#include <QStyle>

TF_EmpresaDetalheSubstitutoTributario::TF_EmpresaDetalheSubstitutoTributario(
    QWidget *owner, tavro::db::DataSource *source)
    : TF_DetailGrid2(owner)
    , m_form(std::make_unique<Ui::TF_EmpresaDetalheSubstitutoTributario>())
{
    setObjectName(QStringLiteral("F_EmpresaDetalheSubstitutoTributario"));
    setWindowTitle(QStringLiteral("Detalhe Substituto Tributário"));
    auto *panel = new QWidget;
    m_form->setupUi(panel);
    clientArea()->layout()->addWidget(panel);
    m_form->b_uf->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_form->DBEdit1->setDataSource(source);
    m_form->DBText1->setDataSource(source);
    m_form->DBEdit2->setDataSource(source);

    // A state that does not exist leaves the name empty; the row is kept as typed.
    const auto states = [] {
        return QStringLiteral("Select uf \"Código\", Nome \"Descrição\" from Tavro_Mat.Estado");
    };
    // The lookup fills DESCRICAO_UF with the Nome of the state whose UF matches the typed code.
    new CodeFieldLookup(m_form->DBEdit1,
                        m_form->b_uf,
                        CodeLookup{states, 1, 2},
                        CodeDescription{QStringLiteral("TAVRO_MAT.Estado"),
                                        QStringLiteral("Nome"),
                                        QStringLiteral("UF"),
                                        {},
                                        QStringLiteral("DESCRICAO_UF"),
                                        false});
    // Leaving the number field checks it at once, before the row is stored.
    m_form->DBEdit2->setExitHandler([this] { DBEdit2Exit(); });
    // The outer size of 423 x 218 less the frame of the window.
    resize(415, 184);
}

TF_EmpresaDetalheSubstitutoTributario::~TF_EmpresaDetalheSubstitutoTributario() = default;

void TF_EmpresaDetalheSubstitutoTributario::FormShow()
{
    FirstTabField = m_form->DBEdit1;
    TF_DetailGrid2::FormShow();
}

void TF_EmpresaDetalheSubstitutoTributario::DBEdit2Exit()
{
    verificaInscricaoEstadual();
}

void TF_EmpresaDetalheSubstitutoTributario::verificaInscricaoEstadual()
{
    // Only a configured value of 1 turns the check on; a missing value or any other number skips
    // it.
    const QVariant flag = GetConfiguracao(QStringLiteral("validar_inscricao_estadual"));
    if (flag.isNull() || flag.toInt() != 1)
        return;
    const tavro::db::DataSource *source = m_form->DBEdit2->dataSource();
    const tavro::db::Query *row = source ? source->dataSet() : nullptr;
    if (!row || !row->isActive())
        return;
    // Number and state come from the current row, so the check sees what the bound fields hold
    // rather than the edit's text.
    const QString number = row->fieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).asString();
    const QString uf = row->fieldByName(QStringLiteral("UF")).asString();
    // Only a result of exactly 1 is refused; any other value from the checker lets the number
    // stand.
    if (ValidaInscricaoEstadual(number, uf) != 1)
        return;
    tavro::ui::refuse(QStringLiteral("A Inscrição Estadual não é válida !"),
                      tavro::ui::MessageIcon::Error,
                      nullptr,
                      m_form->DBEdit2);
}
