#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QHeaderView;
class QWidget;

namespace tavro::ui {

// Where and how large the user left a window, and how a grid's columns were, kept per
// user in the settings file under "windows/<key>/..." and brought back the next time
// the window opens.
class WindowMemory
{
public:
    // A saved frame is used only when enough of it (its top-left part, where the title
    // bar is) lies on one of the screens' available areas; otherwise the window keeps
    // its default place and size. Pure, so the rule can be tested without screens.
    static bool isReachable(const QRect &frame, const QList<QRect> &screens);

    // Puts the window where it was saved; false (the window untouched) when nothing is
    // saved or the saved place is off every screen.
    static bool restoreGeometry(QWidget *window, const QString &key);
    static void saveGeometry(const QWidget *window, const QString &key);

    // Column widths, order and sort indicator of a grid's header.
    static bool restoreHeader(QHeaderView *header, const QString &key);
    static void saveHeader(const QHeaderView *header, const QString &key);

    // A plain value of the window (for example the page last shown).
    static QString value(const QString &key, const QString &name);
    static void setValue(const QString &key, const QString &name, const QString &value);
};

} // namespace tavro::ui
