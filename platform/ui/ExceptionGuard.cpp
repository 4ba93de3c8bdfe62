#include "ExceptionGuard.h"

#include "MessageService.h"
#include "platform/db/Errors.h"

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
    static const ExceptionSink sink = [](const QString &message) {
        MessageService::error(message);
    };
    return sink;
}

bool isAbort(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const tavro::Abort &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void setExceptionSink(ExceptionSink sink)
{
    installedSink() = std::move(sink);
}

const ExceptionSink &exceptionSink()
{
    return installedSink() ? installedSink() : defaultSink();
}

QString exceptionMessage(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const tavro::Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

void reportException(const std::exception_ptr &error)
{
    if (!error || isAbort(error))
        return;
    const QString message = exceptionMessage(error);
    try {
        // A copy: the sink may replace itself while it runs.
        const ExceptionSink sink = exceptionSink();
        sink(message);
    } catch (...) {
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
