/*
 * Keeps one process-wide exception sink. The installed sink wins when it is set; otherwise the
 * default shows the message through MessageService::error. reportException turns the exception
 * into text for that sink, and runGuarded catches whatever a call throws and reports it.
 */
#include "platform/ui/ExceptionGuard.h"

#include "platform/core/BoundaryGuard.h"
#include "platform/ui/MessageService.h"

#include <QtGlobal>

namespace tavro::ui {

namespace {

ExceptionSink &installedSink()
{
    static ExceptionSink sink;
    return sink;
}

const ExceptionSink &defaultSink()
{
    static const ExceptionSink sink = [](const QString &message) { MessageService::error(message); };
    return sink;
}

} // namespace

void setExceptionSink(ExceptionSink sink)
{
    installedSink() = std::move(sink);
}

const ExceptionSink &exceptionSink()
{
    // An empty std::function tests false, so setting an empty sink brings back the default.
    return installedSink() ? installedSink() : defaultSink();
}

void reportException(const std::exception_ptr &error)
{
    // A null pointer and the abort report nothing.
    if (!error || tavro::isAbort(error))
        return;
    const QString message = tavro::errorText(error);
    try {
        // A copy: the sink may replace itself while it runs.
        const ExceptionSink sink = exceptionSink();
        sink(message);
    } catch (...) {
        // A sink that throws only leaves the message in Qt's warning log.
        qWarning("tavro: the error window failed while showing: %s", qUtf8Printable(message));
    }
}

bool runGuarded(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

} // namespace tavro::ui
