#include "framework/TF_Single_Form5.h"

#include "ui_TF_Single_Form5.h"

#include "platform/ui/EnterAdvance.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/KeyPreview.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

using tavro::ui::guarded;

TF_Single_Form5::TF_Single_Form5(QWidget *owner)
    : TF_Global_Form5(owner)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Ui::TF_Single_Form5 ui;
    ui.setupUi(this);
    B_Sair = ui.B_Sair;
    PopupMenu3 = ui.PopupMenu3;
    Sair1 = ui.Sair1;

    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    addToolButton(B_Sair);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint &position) {
                PopupMenu3->popup(mapToGlobal(position));
            }));
    connect(B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));
    connect(Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    new tavro::ui::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::FormCreate()
{
    TF_Global_Form5::FormCreate();
    QCoreApplication::processEvents();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *Key)
{
    return tavro::ui::applyEnterAdvance(this, Key, tavro::ui::EnterVariant::RecordForm);
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}
