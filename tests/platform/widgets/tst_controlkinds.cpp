/*
 * Checks how widgets are classified and which children count as a widget's designed controls. The
 * data-driven test builds each widget through a factory and compares three answers: exactKind,
 * kindOf and isTextEditKind. The second test builds a panel holding tabs, two radio groups, a memo
 * and a toolbar. It then checks what childControls reports for the panel and for each of them.
 */
#include "platform/widgets/ControlKinds.h"
#include "platform/widgets/CxDBCalcEdit.h"
#include "platform/widgets/CxDBDateEdit.h"
#include "platform/widgets/CxDBMaskEdit.h"
#include "platform/widgets/CxDBMemo.h"
#include "platform/widgets/CxDBRadioGroup.h"
#include "platform/widgets/CxDateEdit.h"
#include "platform/widgets/CxRadioGroup.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBDateEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBRadioGroup.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/RadioGroup.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

using namespace tavro::widgets;
using namespace Qt::StringLiterals;

// Registers ControlKind as a metatype so it can serve as a QTest column type and a QFETCH target.
Q_DECLARE_METATYPE(tavro::widgets::ControlKind)

// A form's own edit class, derived from a kind of this layer.
class CodeEdit : public DBEdit
{};

using Factory = std::function<QWidget *()>;
// Rows hold a factory rather than a widget, so each row's widget is built in the test body and
// owned there.
Q_DECLARE_METATYPE(Factory)

class TestControlKinds : public QObject
{
    Q_OBJECT

private slots:
    void kindsAreToldApart_data()
    {
        // The factory that builds the widget under test.
        QTest::addColumn<Factory>("create");
        // What exactKind must answer, the kind of the widget's own class only.
        QTest::addColumn<ControlKind>("exact");
        // What kindOf must answer, which may come from a base class.
        QTest::addColumn<ControlKind>("kind");
        // What isTextEditKind must answer.
        QTest::addColumn<bool>("textEdit");
        using K = ControlKind;
        // Adds one row in column order: factory, exact kind, kind, text-edit flag.
        const auto row = [](const char *name, Factory f, K exact, K kind, bool text) {
            QTest::newRow(name) << f << exact << kind << text;
        };
        row(
            "edit", [] { return new Edit; }, K::Edit, K::Edit, true);
        row(
            "data-aware edit", [] { return new DBEdit; }, K::DBEdit, K::DBEdit, true);
        // CodeEdit is not itself a known kind, so exactKind gives Other, while kindOf finds its
        // DBEdit base; this row is where the two columns differ.
        row(
            "derived edit", [] { return new CodeEdit; }, K::Other, K::DBEdit, true);
        row(
            "memo", [] { return new Memo; }, K::Memo, K::Memo, true);
        row(
            "data-aware memo", [] { return new DBMemo; }, K::DBMemo, K::DBMemo, true);
        // The layer's own data-aware date edit counts as a text edit, unlike the grid pack date
        // edits that follow.
        row(
            "data-aware date edit",
            [] { return new DBDateEdit; },
            K::DBDateEdit,
            K::DBDateEdit,
            true);
        // Every grid pack control, date, calculator, masked and memo alike, is expected not to be
        // a text-edit kind.
        row(
            "grid pack date edit",
            [] { return new CxDateEdit; },
            K::CxDateEdit,
            K::CxDateEdit,
            false);
        row(
            "grid pack data-aware date edit",
            [] { return new CxDBDateEdit; },
            K::CxDBDateEdit,
            K::CxDBDateEdit,
            false);
        row(
            "grid pack calculator edit",
            [] { return new CxDBCalcEdit; },
            K::CxDBCalcEdit,
            K::CxDBCalcEdit,
            false);
        row(
            "grid pack masked edit",
            [] { return new CxDBMaskEdit; },
            K::CxDBMaskEdit,
            K::CxDBMaskEdit,
            false);
        row(
            "grid pack memo", [] { return new CxDBMemo; }, K::CxDBMemo, K::CxDBMemo, false);
        row(
            "lookup combo",
            [] { return new DBLookupComboBox; },
            K::DBLookupComboBox,
            K::DBLookupComboBox,
            false);
        row(
            "combo", [] { return new DBComboBox; }, K::DBComboBox, K::DBComboBox, false);
        row(
            "check box", [] { return new DBCheckBox; }, K::DBCheckBox, K::DBCheckBox, false);
        row(
            "radio group", [] { return new RadioGroup; }, K::RadioGroup, K::RadioGroup, false);
        row(
            "data-aware radio group",
            [] { return new DBRadioGroup; },
            K::DBRadioGroup,
            K::DBRadioGroup,
            false);
        row(
            "grid pack radio group",
            [] { return new CxRadioGroup; },
            K::CxRadioGroup,
            K::CxRadioGroup,
            false);
        row(
            "grid pack data-aware radio group",
            [] { return new CxDBRadioGroup; },
            K::CxDBRadioGroup,
            K::CxDBRadioGroup,
            false);
        // A bare QLineEdit is a line edit but none of this layer's kinds, so all three answers are
        // Other or false.
        row(
            "Qt line edit", [] { return new QLineEdit; }, K::Other, K::Other, false);
    }

    void kindsAreToldApart()
    {
        QFETCH(Factory, create);
        QFETCH(ControlKind, exact);
        QFETCH(ControlKind, kind);
        QFETCH(bool, textEdit);
        // The widget has no parent, so the unique_ptr deletes it at the end of each row.
        std::unique_ptr<QWidget> widget(create());
        QCOMPARE(exactKind(widget.get()), exact);
        QCOMPARE(kindOf(widget.get()), kind);
        QCOMPARE(isTextEditKind(widget.get()), textEdit);
    }

    void childControlsAreTheDesignedOnes()
    {
        // The panel is on the stack and, through the layout, ends up owning every widget created
        // below.
        QWidget panel;
        auto *layout = new QVBoxLayout(&panel);
        auto *tabs = new QTabWidget;
        auto *page1 = new QWidget;
        auto *page2 = new QWidget;
        tabs->addTab(page1, u"Dados"_s);
        tabs->addTab(page2, u"Fiscal"_s);
        auto *group = new RadioGroup;
        group->setItems({u"Sim"_s, u"Não"_s});
        auto *packGroup = new CxDBRadioGroup;
        packGroup->setItems({u"Sim"_s, u"Não"_s});
        auto *memo = new DBMemo;
        auto *toolBar = new QToolBar;
        toolBar->addAction(u"&Novo"_s);
        toolBar->addAction(u"&Grava"_s);
        // The order of addWidget here is the order childControls is expected to return.
        for (QWidget *w : std::initializer_list<QWidget *>{tabs, group, packGroup, memo, toolBar})
            layout->addWidget(w);

        // The layout is not a widget and does not appear; only the five controls do, in insertion
        // order.
        QCOMPARE(childControls(&panel), (QList<QWidget *>{tabs, group, packGroup, memo, toolBar}));
        // A tab widget reports its pages, in tab order.
        QCOMPARE(childControls(tabs), (QList<QWidget *>{page1, page2}));
        // A plain RadioGroup reports its buttons in item order.
        QCOMPARE(childControls(group), (QList<QWidget *>{group->button(0), group->button(1)}));
        // The grid pack group has the same two items yet reports no child controls.
        QVERIFY(childControls(packGroup).isEmpty());
        QVERIFY(childControls(memo).isEmpty());
        // Only the count is compared, since the toolbar creates the widgets for its two actions
        // itself.
        QCOMPARE(childControls(toolBar).size(), 2);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every slot.
QTEST_MAIN(TestControlKinds)
#include "tst_controlkinds.moc"
