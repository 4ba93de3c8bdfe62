/*
 * Sets up the fixed OK/Cancel dialog in its constructor: loads the designed UI, sets the window
 * flags and a fixed size, puts both buttons on the strip at one size, routes their clicks to the
 * virtual handlers and sends every key press to FormKeyPress through a KeyPreview.
 */
#include "framework/TFilter.h"

#include "ui_TFilter.h"

#include "platform/ui/EnterAdvance.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/KeyPreview.h"

#include <QToolButton>

using tavro::ui::guarded;

namespace {

constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 25;

} // namespace

TFilter::TFilter(QWidget *owner)
    : TF_Global_Form5(owner)
    , m_ui(std::make_unique<Ui::TFilter>())
{
    setObjectName(QStringLiteral("Filter"));
    m_ui->setupUi(this);
    // A single border: the client area keeps its size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Equal minimum and maximum sizes, so the user cannot resize the dialog.
    setFixedSize(356, 148);
    for (QToolButton *button : {m_ui->B_OK, m_ui->B_Cancela}) {
        // The strip takes the width; the height is fixed separately, so both buttons are 76 by 25.
        addToolButton(button, kButtonWidth);
        button->setFixedHeight(kButtonHeight);
    }
    connect(m_ui->B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
    connect(m_ui->B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));
    new tavro::ui::KeyPreview(this, [this](QKeyEvent *event) { return FormKeyPress(event); });
}

TFilter::~TFilter() = default;

QToolButton *TFilter::B_OK() const
{
    return m_ui->B_OK;
}

QToolButton *TFilter::B_Cancela() const
{
    return m_ui->B_Cancela;
}

void TFilter::B_OKClick()
{
    close();
}

void TFilter::B_CancelaClick()
{
    close();
}

bool TFilter::FormKeyPress(QKeyEvent *Key)
{
    // Same Enter behaviour as the record forms, so an override that calls this first keeps it.
    return tavro::ui::applyEnterAdvance(this, Key, tavro::ui::EnterVariant::RecordForm);
}
