/*
 * Sorts widgets into this layer's control kinds and lists a container's controls the way a form
 * designer would. find walks one fixed class list with a test policy: Exactly compares the dynamic
 * type, while Derived also accepts subclasses, so exactKind and kindOf share the same list.
 * childControls lists the designer-visible children of known containers and stops at widgets whose
 * children are their own parts.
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
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBRadioGroup.h"
#include "platform/widgets/DBText.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <typeinfo>

namespace tavro::widgets {

namespace {

// Two tests for one class T: exact identity of the dynamic type through typeid, or any class
// deriving from T through dynamic_cast.
template<typename T>
struct Kind
{
    // typeid on the dereferenced object yields its dynamic type, so a form's subclass of T fails
    // this test; o must not be null, which find checks first.
    static bool exactly(const QObject *o) { return typeid(*o) == typeid(T); }
    static bool derived(const QObject *o) { return dynamic_cast<const T *>(o) != nullptr; }
};

// Most derived first, so that kindOf finds the closest class.
template<typename Test>
ControlKind find(const QObject *o)
{
    using K = ControlKind;
    if (!o)
        return K::Other;
    // With Derived, an object matches the first class in this list that it derives from: a form's
    // class deriving from DBEdit returns DBEdit at once, while with Exactly it fails every test
    // and gives Other.
    if (Test::template check<DBEdit>(o))
        return K::DBEdit;
    if (Test::template check<Edit>(o))
        return K::Edit;
    if (Test::template check<DBMemo>(o))
        return K::DBMemo;
    if (Test::template check<Memo>(o))
        return K::Memo;
    if (Test::template check<DBDateEdit>(o))
        return K::DBDateEdit;
    if (Test::template check<DBCheckBox>(o))
        return K::DBCheckBox;
    if (Test::template check<DBComboBox>(o))
        return K::DBComboBox;
    if (Test::template check<DBLookupComboBox>(o))
        return K::DBLookupComboBox;
    if (Test::template check<RadioGroup>(o))
        return K::RadioGroup;
    if (Test::template check<DBRadioGroup>(o))
        return K::DBRadioGroup;
    if (Test::template check<DBImage>(o))
        return K::DBImage;
    if (Test::template check<DBText>(o))
        return K::DBText;
    if (Test::template check<CxDateEdit>(o))
        return K::CxDateEdit;
    if (Test::template check<CxDBDateEdit>(o))
        return K::CxDBDateEdit;
    if (Test::template check<CxDBCalcEdit>(o))
        return K::CxDBCalcEdit;
    if (Test::template check<CxDBMaskEdit>(o))
        return K::CxDBMaskEdit;
    if (Test::template check<CxDBMemo>(o))
        return K::CxDBMemo;
    if (Test::template check<CxRadioGroup>(o))
        return K::CxRadioGroup;
    if (Test::template check<CxDBRadioGroup>(o))
        return K::CxDBRadioGroup;
    return K::Other;
}

// Policy for find: only an object whose dynamic class is T.
struct Exactly
{
    template<typename T>
    static bool check(const QObject *o)
    {
        return Kind<T>::exactly(o);
    }
};

// Policy for find: T or any class derived from it.
struct Derived
{
    template<typename T>
    static bool check(const QObject *o)
    {
        return Kind<T>::derived(o);
    }
};

// Widgets whose children are parts of themselves, not controls.
bool isAtomic(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTabBar *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const CxRadioGroup *>(w) || qobject_cast<const CxDBRadioGroup *>(w);
}

} // namespace

ControlKind exactKind(const QObject *object)
{
    return find<Exactly>(object);
}

ControlKind kindOf(const QObject *object)
{
    return find<Derived>(object);
}

bool isTextEditKind(const QObject *object)
{
    switch (kindOf(object)) {
    case ControlKind::Edit:
    case ControlKind::DBEdit:
    case ControlKind::Memo:
    case ControlKind::DBMemo:
    case ControlKind::DBDateEdit:
        return true;
    default:
        return false;
    }
}

QList<QWidget *> childControls(const QWidget *container)
{
    QList<QWidget *> controls;
    if (!container)
        return controls;
    // A page control gives its pages in index order; its tab bar and inner stack are not listed.
    if (auto *tabs = qobject_cast<const QTabWidget *>(container)) {
        for (int i = 0; i < tabs->count(); ++i)
            controls << tabs->widget(i);
        return controls;
    }
    if (auto *stack = qobject_cast<const QStackedWidget *>(container)) {
        for (int i = 0; i < stack->count(); ++i)
            controls << stack->widget(i);
        return controls;
    }
    // A scroll area gives only its content widget, not its viewport or scroll bars, and nothing
    // when it has no content.
    if (auto *scroll = qobject_cast<const QScrollArea *>(container)) {
        if (scroll->widget())
            controls << scroll->widget();
        return controls;
    }
    // A splitter's handles are skipped; only its panes are listed.
    if (auto *splitter = qobject_cast<const QSplitter *>(container)) {
        for (int i = 0; i < splitter->count(); ++i)
            controls << splitter->widget(i);
        return controls;
    }
    if (auto *toolBar = qobject_cast<const QToolBar *>(container)) {
        // Its buttons, without the extension button and layout parts it holds.
        for (QAction *action : toolBar->actions()) {
            if (QWidget *w = toolBar->widgetForAction(action))
                controls << w;
        }
        return controls;
    }
    // Checked after the containers above because a QScrollArea is itself a QAbstractScrollArea and
    // would otherwise count as atomic.
    if (isAtomic(container))
        return controls;
    // Any other widget lists its direct child widgets in child order; a child that is a window,
    // such as a dialog parented here, is its own form and not a control.
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow())
            controls << w;
    }
    return controls;
}

} // namespace tavro::widgets
