#include "framework/TF_Global_Form5.h"

#include "ui_TF_Global_Form5.h"

#include <QToolBar>
#include <QToolButton>

TF_Global_Form5::TF_Global_Form5(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    Ui::TF_Global_Form5 ui;
    ui.setupUi(this);
    Panel_ToolBar = ui.Panel_ToolBar;
    Panel_TopToolBar = ui.Panel_TopToolBar;
    ToolBar1 = ui.ToolBar1;
    Bevel_Panel = ui.Bevel_Panel;
    m_clientArea = ui.ClientArea;
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::FormCreate() {}

void TF_Global_Form5::addToolButton(QToolButton *button, int width)
{
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    button->setPalette(palette);
    button->setFixedHeight(toolButtonHeight);
    if (width > 0)
        button->setFixedWidth(width);
    ToolBar1->addWidget(button);
}

void TF_Global_Form5::addToolDivider()
{
    ToolBar1->addSeparator();
}
