#pragma once

#include <QDialog>

#include <memory>

class QFrame;
class QToolBar;
class QToolButton;

namespace Ui {
class TF_Global_Form5;
}

// The plain toolbar form every framework window opens with: the white strip at the top
// (a spacer, the tool bar and a bottom line) and, under it, the client area. Derived
// forms hand their flat buttons to the strip and put filling controls into the client
// area; controls placed by position sit on the form itself, below the strip.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *owner);
    ~TF_Global_Form5() override;

    // The creation handlers. The creator calls this once the form is constructed; a
    // derived form runs its base's handler first.
    virtual void FormCreate();

    QFrame *Panel_ToolBar() const;
    QFrame *Panel_TopToolBar() const;
    QToolBar *ToolBar1() const;
    QFrame *Bevel_Panel() const;
    QWidget *clientArea() const;

    // Appends a flat tool button to the strip: bold navy text, 26 high, never taking the
    // focus (the Enter rule walks the data controls only). A width of 0 fits the caption.
    void addToolButton(QToolButton *button, int width = 0);
    void addToolDivider();

    static constexpr int toolButtonHeight = 26;

private:
    std::unique_ptr<Ui::TF_Global_Form5> m_ui;
};
