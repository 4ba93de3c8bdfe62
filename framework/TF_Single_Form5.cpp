/*
 * Sets up the simplest framework window in its constructor: loads the designed UI, puts B_Sair on
 * the button strip and wires the right-click popup, the button and the Sair1 menu item. A
 * KeyPreview sends every key press to the virtual FormKeyPress, so a derived form's override sees
 * the keys first. Sair1 clicks the button, so an override of B_SairClick governs both ways of
 * closing.
 */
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
    , m_ui(std::make_unique<Ui::TF_Single_Form5>())
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // No maximize hint is among the flags, so the title bar offers only minimize and close.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);

    m_ui->B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    addToolButton(m_ui->B_Sair);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, guarded([this](const QPoint &position) {
                // The signal gives a position in the form's own coordinates, and the menu needs a
                // screen position.
                m_ui->PopupMenu3->popup(mapToGlobal(position));
            }));
    connect(m_ui->B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));
    connect(m_ui->Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    new tavro::ui::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
}

TF_Single_Form5::~TF_Single_Form5() = default;

QToolButton *TF_Single_Form5::B_Sair() const
{
    return m_ui->B_Sair;
}

QAction *TF_Single_Form5::Sair1() const
{
    return m_ui->Sair1;
}

void TF_Single_Form5::FormCreate()
{
    TF_Global_Form5::FormCreate();
    // Handles the events queued so far before control returns to a derived FormCreate.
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
    // The click goes through the button's clicked signal, so the menu item ends in the same,
    // possibly overridden, B_SairClick.
    m_ui->B_Sair->click();
}
