#include "company/TF_EmpresaDetalhe.h"

#include "ui_TF_EmpresaDetalhe.h"

#include "platform/db/Query.h"
#include "platform/widgets/DBEdit.h"

#include <QLayout>

TF_EmpresaDetalhe::TF_EmpresaDetalhe(QWidget *owner)
    : TF_DetailGrid2(owner)
    , m_detail(std::make_unique<Ui::TF_EmpresaDetalhe>())
{
    setObjectName(QStringLiteral("F_EmpresaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes da Empresa"));
    auto *panel = new QWidget;
    m_detail->setupUi(panel);
    clientArea()->layout()->addWidget(panel);
}

TF_EmpresaDetalhe::~TF_EmpresaDetalhe() = default;

void TF_EmpresaDetalhe::setCompanySource(tavro::db::DataSource *source)
{
    const auto edits = findChildren<tavro::widgets::DBEdit *>();
    for (tavro::widgets::DBEdit *edit : edits)
        edit->setDataSource(source);
}

void TF_EmpresaDetalhe::FormShow()
{
    FirstTabField = m_detail->E_CODIGO_EMPRESA;
    m_detail->E_CODIGO_EMPRESA->setReadOnly(
        MainTable && MainTable->state() == tavro::db::DataSetState::Edit);
    TF_DetailGrid2::FormShow();
}
