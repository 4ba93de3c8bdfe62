#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// The module's own application object: it owns every form and the data module created
// by the module, and its window handle is the parent of the module's windows. The
// module lives inside the host's Qt application when there is one and creates its own
// otherwise.
class ModuleApplication
{
public:
    static ModuleApplication &instance();

    // Makes sure a QApplication exists (the host's, or one of the module's own).
    static void ensureQtApplication();

    // The hidden window that owns the module's forms; created on first use.
    QWidget *owner();
    // Creates the native window handle of the owner.
    void createHandle();
    bool hasHandle() const;

    // The computer's local time, replaceable for tests.
    static QDateTime localNow();
    static void setLocalClock(std::function<QDateTime()> clock);

private:
    ModuleApplication() = default;
    ~ModuleApplication();
    std::unique_ptr<QWidget> m_owner;
};
