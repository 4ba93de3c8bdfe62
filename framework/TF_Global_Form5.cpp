/*
 * Sets up the base toolbar dialog. The constructor applies the window font before building the
 * designed layout, then attaches the window placement, focus-in-sight and read-only-look helpers
 * as children of the dialog, which owns them. Derived forms pass their buttons to addToolButton,
 * which styles each one and appends it to ToolBar1.
 */
#include "framework/TF_Global_Form5.h"

#include "ui_TF_Global_Form5.h"

#include "framework/WindowPlacement.h"
#include "module/core/DesignFonts.h"
#include "platform/ui/FocusInSight.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QToolBar>
#include <QToolButton>

TF_Global_Form5::TF_Global_Form5(QWidget *owner)
    : QDialog(owner)
    , m_ui(std::make_unique<Ui::TF_Global_Form5>())
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setFont(FonteJanelas());
    m_ui->setupUi(this);
    new WindowPlacement(this);
    new tavro::ui::FocusInSight(this);
    new tavro::ui::ReadOnlyLook(this);
}

TF_Global_Form5::~TF_Global_Form5() = default;

QFrame *TF_Global_Form5::Panel_ToolBar() const
{
    return m_ui->Panel_ToolBar;
}

QFrame *TF_Global_Form5::Panel_TopToolBar() const
{
    return m_ui->Panel_TopToolBar;
}

QToolBar *TF_Global_Form5::ToolBar1() const
{
    return m_ui->ToolBar1;
}

QFrame *TF_Global_Form5::Bevel_Panel() const
{
    return m_ui->Bevel_Panel;
}

QWidget *TF_Global_Form5::clientArea() const
{
    return m_ui->ClientArea;
}

// Empty in the base, so a derived handler that calls it first adds nothing before its own work.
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
    // A width of 0 or less leaves the width to the button's own size.
    if (width > 0)
        button->setFixedWidth(width);
    m_ui->ToolBar1->addWidget(button);
}

void TF_Global_Form5::addToolDivider()
{
    m_ui->ToolBar1->addSeparator();
}
