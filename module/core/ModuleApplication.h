#pragma once

#include "platform/db/Formats.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QApplication;

// The module's own application object: it owns every form and the data module created
// by the module, and its window handle is the parent of the module's windows. The
// module lives inside the host's QApplication when there is one and creates its own
// otherwise. It is never destroyed by static destruction: what it holds is ended
// explicitly, while Qt is still there (by LibExit, or when the host's application goes).
class ModuleApplication
{
public:
    static ModuleApplication &instance();

    // Takes the host's QApplication, or creates one of the module's own when the host has
    // none, and remembers the shared formats the module is about to change. Refuses, with
    // an error, a host application without widgets and a call off the thread that owns the
    // host's application: both would end in an abort inside Qt.
    void begin();
    // Gives the host back what begin() and the module changed: the shared formats; the
    // owner window, unless it still holds a window of the module (a non-modal company
    // window outlives LibExit); and the application object the module created itself,
    // once no window of the module is left. True when nothing of the module is left.
    bool end();
    // Destroys the owner with every window it still holds (a new load starts while
    // windows of an old one remain).
    void destroyWindows();
    // The application object is being destroyed, whoever destroys it: the owner and its
    // windows go while it is still there, and the formats go back to the host's.
    void applicationGoing();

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
    ~ModuleApplication() = delete;

    QWidget *m_owner = nullptr;
    QApplication *m_ownApplication = nullptr;
    std::optional<tavro::db::FormatSettings> m_hostFormats;
};
