/*
 * Tests for SetControlesEditaveis, which sets a whole form's editability, and SetControleEditavel,
 * which sets one control's. The form test builds a form with a page of data-aware controls, a
 * derived edit, a panel holding one button and a loose button. It checks what each kind becomes
 * when made read-only and again when made editable. Edits and memos turn read-only, check boxes
 * and buttons are disabled, and the radio group gets a readOnly property. The other tests call the
 * single-control routine on a grid-pack memo and on a plain edit.
 */
#include "module/core/DataRoutines.h"

#include "platform/widgets/CxDBMemo.h"
#include "platform/widgets/CxDBRadioGroup.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Memo.h"

#include <QPushButton>
#include <QTest>

using namespace tavro::widgets;

namespace {

// A form's own edit, derived from the data-aware one.
class CodeEdit : public DBEdit
{
public:
    using DBEdit::DBEdit;
};

} // namespace

class TestControlEditability : public QObject
{
    Q_OBJECT

private slots:
    // The page holding several controls is changed, while the panel with one button and the
    // CodeEdit subclass are left alone.
    void walksTheContainer()
    {
        QWidget form;
        auto *page = new QWidget(&form);
        auto *edit = new DBEdit(page);
        auto *memo = new Memo(page);
        auto *cxMemo = new CxDBMemo(page);
        auto *check = new DBCheckBox(page);
        auto *radio = new CxDBRadioGroup(page);
        auto *derived = new CodeEdit(page);
        auto *single = new QWidget(&form); // a panel holding one button
        auto *lonely = new QPushButton(single);
        auto *button = new QPushButton(&form);
        cxMemo->setEnabled(false);

        // When made read-only, an edit stays enabled but drops to ClickFocus, so tabbing skips it
        // while a click can still select text.
        SetControlesEditaveis(&form, false);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->focusPolicy(), Qt::ClickFocus);
        QVERIFY(edit->isEnabled());
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->focusPolicy(), Qt::StrongFocus); // memos keep their tab stop
        QVERIFY(!cxMemo->isReadOnly()); // the grid pack's memo is not one the walk changes
        QVERIFY(!check->isEnabled());
        QVERIFY(radio->property("readOnly").toBool());
        QVERIFY(radio->isEnabled());
        QVERIFY(!button->isEnabled());
        QVERIFY(lonely->isEnabled());    // not walked into
        QVERIFY(!derived->isReadOnly()); // a derived kind is left as it is

        // Making the form editable again restores StrongFocus and a white base, and re-enables the
        // check box and the buttons that the first pass disabled.
        SetControlesEditaveis(&form, true);
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(check->isEnabled());
        QVERIFY(!radio->property("readOnly").toBool());
        QVERIFY(button->isEnabled());
    }

    // The form walk skips this memo, but the single-control call still toggles its read-only
    // state. It does not enable it or give it back a tab stop.
    void gridPackMemoKeepsEnabledAndTabStop()
    {
        CxDBMemo memo;
        memo.setEnabled(false);
        memo.setFocusPolicy(Qt::NoFocus);
        SetControleEditavel(&memo, false);
        QVERIFY(memo.isReadOnly());
        SetControleEditavel(&memo, true);
        QVERIFY(!memo.isReadOnly());
        QVERIFY(!memo.isEnabled());
        QCOMPARE(memo.focusPolicy(), Qt::NoFocus);
    }

    // Here, making the edit editable also enables it, while making it read-only leaves it enabled.
    void singleControl()
    {
        Edit edit;
        edit.setEnabled(false);
        SetControleEditavel(&edit, true);
        QVERIFY(edit.isEnabled());
        QVERIFY(!edit.isReadOnly());
        SetControleEditavel(&edit, false);
        QVERIFY(edit.isReadOnly());
        QVERIFY(edit.isEnabled());
    }
};

QTEST_MAIN(TestControlEditability)
#include "tst_controleditability.moc"
